/*
 * Parses "--sweep NAME=FROM:TO:STEP" into a TSweep and handles the printf-style frame counter in
 * output names. ParseSweep splits the text at the first '=' and the next two ':' and reads each
 * number as fields do. It then derives the frame count. FindCounter finds the first "%<digits>d"
 * and steps over "%%"; SweepOutputProblem and FrameFileName both use it, so the counter one checks
 * is the one the other expands.
 */
#include "export/sweeps/sweep.h"

#include <charconv>
#include <string>
#include <limits>

#include "core/draw_params.h"
#include "core/errors.h"
#include "export/params/param_file.h"

namespace pexolar {

namespace {

// A number in any form a field takes ("15", " -3", "$2D", "0x10").
std::optional<int64_t> WholeNumber(const std::string& text) {
  // Only a failed conversion becomes nothing; any other exception from TextToInteger passes
  // through.
  try {
    return TextToInteger(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// Where the counter is: the position of "%" and the length of "%03d".
std::optional<std::pair<size_t, size_t>> FindCounter(const std::string& name) {
  // Scans left to right, stepping over each "%%" whole, so "%%03d" holds no counter; a '%' not
  // followed by digits and 'd' ("%s", "%5x") is passed over and the scan goes on.
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') continue;
    if (i + 1 < name.size() && name[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9') ++j;
    // For "f-%03d.png", i is 2 and j stops at the 'd' at 5, giving the pair (2, 4).
    if (j < name.size() && name[j] == 'd') return std::make_pair(i, j - i + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string TSweep::Name() const {
  switch (angle) {
    case TSweptAngle::Yaw: return "yaw-deg";
    case TSweptAngle::Roll: return "roll-deg";
    // Reached only when no angle is swept, so param indexes the field table.
    default: return kDrawParamFields[param].optionName;
  }
}

std::optional<TSweep> ParseSweep(const std::string& sweepText, std::string& why) {
  const size_t eq = sweepText.find('=');
  // Colons are searched for only after the '=', so the name cannot hold them; colon2 stays npos
  // when there is no first colon.
  const size_t colon1 = sweepText.find(':', eq == std::string::npos ? 0 : eq);
  const size_t colon2 = colon1 == std::string::npos ? colon1 : sweepText.find(':', colon1 + 1);
  if (eq == std::string::npos || colon2 == std::string::npos) {
    why = std::string("'").append(sweepText).append("' is not NAME=FROM:TO:STEP");
    return std::nullopt;
  }
  const std::string name = sweepText.substr(0, eq);
  const TSweptAngle angle =
      name == "yaw-deg" ? TSweptAngle::Yaw : name == "roll-deg" ? TSweptAngle::Roll : TSweptAngle::None;
  // An angle sweep needs no field, so it gets index 0 just to pass the check below.
  const std::optional<size_t> param = angle == TSweptAngle::None ? ParamIndexOf(name) : std::optional<size_t>{0};
  if (!param) {
    why = std::string("'").append(sweepText, 0, eq).append("' is not a parameter's name (as in elevation-deg=0:90:15)");
    return std::nullopt;
  }
  const std::optional<int64_t> from = WholeNumber(sweepText.substr(eq + 1, colon1 - eq - 1));
  const std::optional<int64_t> to = WholeNumber(sweepText.substr(colon1 + 1, colon2 - colon1 - 1));
  const std::optional<int64_t> step = WholeNumber(sweepText.substr(colon2 + 1));
  if (!from || !to || !step) {
    why = "FROM, TO and STEP must be whole numbers from -2147483648 to 2147483647";
    return std::nullopt;
  }
  if (*step == 0) {
    why = "the step must not be 0";
    return std::nullopt;
  }
  // A range of zero passes with any nonzero step and gives one frame.
  if ((*to - *from) != 0 && ((*to - *from) > 0) != (*step > 0)) {
    why = "a step of " + std::to_string(*step) + " never gets from " + std::to_string(*from) + " to " + std::to_string(*to);
    return std::nullopt;
  }
  // Division truncates toward zero: 0:90:15 gives 90/15+1 = 7 frames, and 0:100:15 gives 100/15+1
  // = 7 too, the last value being 90, short of TO.
  const int64_t frames = (*to - *from) / *step + 1;
  if (frames > kMaxSweepFrames) {
    why = std::to_string(frames) + " frames are more than " + std::to_string(kMaxSweepFrames);
    return std::nullopt;
  }
  return TSweep{*param, angle, *from, *step, frames, *to};
}

std::optional<std::string> SweepOutputProblem(const std::string& output, TImageFormat format) {
  if (const std::optional<std::pair<size_t, size_t>> counter = FindCounter(output)) {
    // A second counter is looked for only in the text after the first one ends.
    if (FindCounter(output.substr(counter->first + counter->second)))
      return "the name holds two frame counters; keep one (write %% for a percent sign)";
    const std::string flags = output.substr(counter->first + 1, counter->second - 2);  // "03" of "%03d"
    // Leading zeros are flags, not width: "03" leaves "3", "000" leaves nothing. Checking the
    // length first keeps stoi away from digit runs too long for an int.
    const std::string width = flags.substr(std::min(flags.size(), flags.find_first_not_of('0')));
    if (width.size() > 3 || (!width.empty() && std::stoi(width) > kLongestFileName))
      return "a counter " + (width.size() > 9 ? width.substr(0, 9) + "…" : width) + " digits wide does not fit in a file name (" +
             std::to_string(kLongestFileName) + " bytes)";
    return std::nullopt;
  }
  // Without a counter the frames form one animation, allowed only when the format is GIF.
  if (format == TImageFormat::Gif) return std::nullopt;
  return "name the frames with a counter such as frame-%03d.png, or write one .gif";
}

bool HasFrameCounter(const std::string& fileName) { return FindCounter(fileName).has_value(); }

std::string FrameFileName(const std::string& pattern, int64_t frame) {
  std::string name;
  const std::optional<std::pair<size_t, size_t>> counter = FindCounter(pattern);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (counter && i == counter->first) {
      const std::string flags = pattern.substr(i + 1, counter->second - 2);  // "03" of "%03d"
      // Width is read from the flags, so "03" gives 3; flags too large to read or above 4096 are
      // capped at 4096.
      size_t width = 0;  // capped: a name wider than a file name fails when written anyway
      if (!flags.empty() &&
          (std::from_chars(flags.data(), flags.data() + flags.size(), width).ec != std::errc() || width > 4096))
        width = 4096;
      const std::string digits = std::to_string(frame);
      // Frame 7 under "%03d" becomes "007", under "%3d" "  7"; digits longer than the width are
      // kept whole.
      if (digits.size() < width) name.append(width - digits.size(), !flags.empty() && flags[0] == '0' ? '0' : ' ');
      name += digits;
      // Skips the rest of the counter; the loop's increment passes its last character.
      i += counter->second - 1;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      name += '%';
      ++i;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

}  // namespace pexolar
