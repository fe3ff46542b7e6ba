#include "cli/render_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <ostream>

#include "cli/argument_scan.h"
#include "cli/stimulus_command.h"
#include "cli/terminal_text.h"
#include "core/draw_params.h"
#include "core/errors.h"
#include "export/figures/figure_file.h"
#include "export/params/figure_options.h"
#include "export/figures/figure_params.h"
#include "export/formats/image_format.h"
#include "export/params/lessons.h"
#include "export/params/param_file.h"
#include "export/formats/picture_info.h"
#include "export/formats/picture_params.h"
#include "export/params/program_version.h"
#include "export/sweeps/name_template.h"
#include "export/sweeps/row_range.h"
#include "export/sweeps/stimulus_request.h"
#include "export/sweeps/sweep.h"
#include "export/sweeps/sweep_writer.h"
#include "export/formats/geometry_description.h"
#include "export/params/write_target.h"
#include "render/canvas.h"
#include "render/fast_pass.h"
#include "render/ghost.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"
#include "render/picture_session.h"
#include "render/plane_geometry.h"
#include "render/readout_text.h"
#include "render/watched_job.h"

namespace pexolar {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStandardOutput = "-";
constexpr int kMaxFrameMs = 655350;  // the longest delay a GIF can store

constexpr const char* kHelpFooter =
    "\nThe format follows the output's name: .png, .svg, .pdf or .gif (any case); every other\n"
    "name gets a 24-bit BMP. PNG, SVG, PDF and GIF record the 18 parameters, so that\n"
    "--params can draw the picture again.\n"
    "\nExit status:\n"
    "  0    the picture was written\n"
    "  1    the pass or the writing failed; the message says why\n"
    "  2    the command line or a parameter file was wrong; nothing was drawn\n"
    "  130  stopped by Ctrl-C or a signal; nothing was written\n"
    "\nExamples:\n"
    "  pexolar-render --elevation-deg 30 --slant1-number 2 --slant1-slope-den 2 -o elevation-30.png\n"
    "  pexolar-render --plane-distance -50 -o - > behind.bmp\n"
    "  pexolar-render --params lesson.txt --sweep elevation-deg=0:90:15 -o sweep.gif\n";

// A sweep that stopped early and has said so: only the exit status is left.
struct ESweepStopped {};

// Everything the command line asked for, once it is understood.
struct TRequest {
  TParamTexts texts = DefaultParamTexts();
  std::string output;  // empty when only parameters are written
  TImageFormat format = TImageFormat::Bmp;
  std::optional<TSweep> sweep;
  int frameMs = 100;
  std::optional<int> pngLevel;        // zlib's level of PNG files
  std::string writeParams;
  bool describe = false;              // print the geometry as JSON
  std::optional<std::array<int, 2>> at;  // print the readout of this pixel (column, row)
  unsigned overlay = OverlayNone;     // parts of the geometry drawn over the picture
  std::optional<TParamTexts> ghost;   // an earlier picture's parameters, drawn light underneath
  TGazeTurn ghostTurn{};               // and the turn it was drawn in
  TRoomWalls ghostWalls{};             // and its room's faces
  // A room's face numbers given as options, applied over a file's or preset's.
  struct TFaceOption {
    TRoomFace face;
    int32_t TFaceLines::*member;
    int32_t value;
  };
  std::vector<TFaceOption> faceOptions;
  TFigureOptions figure;              // how the picture is drawn (plain unless a figure option is given)
  TPictureLayout layout;              // the picture's projection
  bool formatGiven = false;           // --format, which every frame of a table takes
  std::string conditions;             // a table whose rows are frames
  std::optional<TNameTemplate> frameNames;   // the names of a table's frames
  std::optional<TNameTemplate> paramsNames;  // the names of a table's parameter files
  std::string manifest;               // the manifest of a table's frames
  TRowSelection rows;                 // the rows of the table drawn
  bool stopOnError = false;           // a table's run stops at the first frame that fails
};

// Column and row from "X,Y", each 0 to 499.
std::optional<std::array<int, 2>> ParsePixel(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::array<int, 2> pixel{};
  for (int i = 0; i < 2; ++i) {
    const std::string part = i == 0 ? text.substr(0, comma) : text.substr(comma + 1);
    const auto result = std::from_chars(part.data(), part.data() + part.size(), pixel[static_cast<size_t>(i)]);
    if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() ||
        pixel[static_cast<size_t>(i)] < 0 || pixel[static_cast<size_t>(i)] >= 500)
      return std::nullopt;
  }
  return pixel;
}

// Runs the pass on a worker while this thread watches for an interrupt and
// keeps the progress line up to date.
void DrawWatched(TCanvas& canvas, const TReadDrawParams& read, const TPictureLayout& layout, std::ostream& err,
                 const TRenderTerminal& terminal) {
  constexpr std::chrono::milliseconds kLook{100};  // how often the line and the interrupt are looked at
  TPassControl control;
  int shown = -1;
  std::future<void> pass = RunWatchedJob(
      control, [&] { RunFastDrawingPass(canvas, read, &control, layout); }, kLook, [&](const TJobOver& passOver) {
        do {
          if (terminal.interrupted && *terminal.interrupted) control.cancelRequested = true;
          const int percent = static_cast<int>(control.fractionDone * 100);
          if (terminal.showProgress && percent != shown) {
            err << "\rdrawing " << percent << "%" << std::flush;
            shown = percent;
          }
        } while (!passOver(kLook));
      });
  if (shown >= 0) err << "\r             \r" << std::flush;
  pass.get();  // rethrows the pass's error
}

TOptionKind KindOf(const CLI::App& app, const std::string& name) {
  const CLI::Option* option = app.get_option_no_throw(name);
  if (!option) return TOptionKind::Unknown;
  return option->get_expected_min() == 0 ? TOptionKind::Flag : TOptionKind::WithValue;
}

std::vector<std::string> LongNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

// The long name of an option as typed in any of its forms ("-o" is "--output").
std::string LongName(const CLI::App& app, const std::string& typed) {
  const CLI::Option* option = app.get_option_no_throw(typed);
  return option && !option->get_lnames().empty() ? "--" + option->get_lnames().front() : typed;
}

// The last value given for an option, if any.
const TScannedOption* LastGiven(const CLI::App& app, const TScannedArgs& scanned, const std::string& longName) {
  const TScannedOption* last = nullptr;
  for (const TScannedOption& option : scanned.options) {
    if (LongName(app, option.name) == longName) last = &option;
  }
  return last;
}

bool WasNamed(const CLI::App& app, const TScannedArgs& scanned, const std::string& longName) {
  return std::any_of(scanned.namesSeen.begin(), scanned.namesSeen.end(),
                     [&](const std::string& name) { return LongName(app, name) == longName; });
}

bool IsFigureOption(const std::string& longName) {
  return std::find(kFigureValueOptions.begin(), kFigureValueOptions.end(), longName) != kFigureValueOptions.end() ||
         std::find(kFigureFlags.begin(), kFigureFlags.end(), longName) != kFigureFlags.end();
}

// The figure options in the order given (the last of each wins, colours
// add up), and whether the format can take them.
void ReadFigureOptions(const CLI::App& app, const TScannedArgs& scanned, TRequest& request,
                       std::vector<std::string>& problems) {
  for (const TScannedOption& option : scanned.options) {
    const std::string longName = LongName(app, option.name);
    if (!IsFigureOption(longName)) continue;
    std::string why;
    if (!ApplyFigureArg(request.figure, {longName, option.value}, why)) problems.push_back(why);
  }
  // Each replaces the other in a table's row or over a file's options; given together here, neither wins.
  if (WasNamed(app, scanned, "--size") && WasNamed(app, scanned, "--px-per-deg"))
    problems.push_back("--size and --px-per-deg both set the size; give one");
  if (request.figure.IsPlain()) return;
  request.figure.projection = request.layout.projection;  // which a field of view must fit
  if (const std::optional<std::string> problem = FigureFormatProblem(request.figure, request.format))
    problems.push_back(*problem);
  if (WasNamed(app, scanned, "--ghost")) problems.push_back("--ghost lies under the plain picture, not a figure");
}

// Understands the options of a conditions table, and refuses them without one.
void ReadStimulusOptions(const CLI::App& app, const TScannedArgs& scanned, TRequest& request,
                         std::vector<std::string>& problems) {
  const TScannedOption* conditions = LastGiven(app, scanned, "--conditions");
  request.stopOnError = WasNamed(app, scanned, "--stop-on-error");
  if (!conditions) {
    for (const char* option : {"--manifest", "--rows", "--shard", "--stop-on-error"})
      if (WasNamed(app, scanned, option)) problems.push_back(std::string(option) + " is for the frames of a --conditions table");
    return;
  }
  if (conditions->value->empty()) problems.push_back("--conditions needs a file name");
  request.conditions = *conditions->value;
  const char* const table = "a --conditions table";
  if (WasNamed(app, scanned, "--sweep")) problems.push_back("--conditions and --sweep both make frames; give one");
  if (request.overlay != OverlayNone) problems.push_back(std::string("--overlay draws over one picture, not ") + table);
  if (WasNamed(app, scanned, "--ghost")) problems.push_back(std::string("--ghost lies under one picture, not ") + table);
  if (WasNamed(app, scanned, "--frame-ms"))
    problems.push_back(std::string("--frame-ms is for an animated GIF; ") + table + " writes a file per row");
  std::string why;
  if (request.output == kStandardOutput) {
    problems.push_back(std::string("-o -: ") + table + " writes a file per row; name them as in -o 'stim-{row}.png'");
  } else if (!request.output.empty() && !(request.frameNames = TNameTemplate::Parse(request.output, why))) {
    problems.push_back("-o: " + why);
  }
  if (!request.writeParams.empty() && !(request.paramsNames = TNameTemplate::Parse(request.writeParams, why)))
    problems.push_back("--write-params: " + why);
  if (const TScannedOption* manifest = LastGiven(app, scanned, "--manifest")) {
    if (const std::optional<std::string> problem = ManifestNameProblem(*manifest->value)) {
      problems.push_back("--manifest: " + *problem);
    } else {
      request.manifest = *manifest->value;
    }
  }
  const TScannedOption* rows = LastGiven(app, scanned, "--rows");
  const TScannedOption* shard = LastGiven(app, scanned, "--shard");
  if (rows && shard) {
    problems.push_back("--rows and --shard both choose the rows to draw; give one");
  } else if (rows || shard) {
    const std::optional<TRowSelection> chosen = rows ? ParseRows(*rows->value, why) : ParseShard(*shard->value, why);
    if (chosen) request.rows = *chosen;
    else problems.push_back((rows ? "--rows: " : "--shard: ") + why);
  }
}

// What a turned gaze cannot be asked for yet (a table's frames, whose
// manifest does not record the turn); nothing for a straight one.
std::vector<std::string> TurnedGazeProblems(const TRequest& request) {
  std::vector<std::string> problems;
  const bool sweptAngle = request.sweep && request.sweep->angle != TSweptAngle::None;
  if (request.layout.turn.IsStraight() && !sweptAngle) return problems;
  if (!request.conditions.empty())
    problems.push_back("--conditions: the geometry a table's manifest holds of a turned gaze is not worked out yet; "
                       "leave out --yaw-deg and --roll-deg");
  return problems;
}

// Understands --yaw-deg and --roll-deg, each a whole number of degrees read
// as a field's text is; what a turned gaze cannot be asked for yet is refused.
void ReadGazeTurn(const CLI::App& app, const TScannedArgs& scanned, TRequest& request,
                  std::vector<std::string>& problems) {
  for (const auto& [name, degrees] : {std::pair{"--yaw-deg", &TGazeTurn::yawDeg}, std::pair{"--roll-deg", &TGazeTurn::rollDeg}}) {
    const TScannedOption* given = LastGiven(app, scanned, name);
    if (!given) continue;
    try {
      request.layout.turn.*degrees = TextToInteger(*given->value);
    } catch (const EConvertError&) {
      problems.push_back(std::string(name) + ": '" + *given->value + "' is not a whole number of degrees");
    }
  }
  const std::vector<std::string> turnProblems = TurnedGazeProblems(request);
  problems.insert(problems.end(), turnProblems.begin(), turnProblems.end());
}

// Understands the faces' numbers (--ceiling-distance and the like), each a
// whole number read as a field's text is, kept to be laid over the faces a
// file or preset gives.
void ReadFaceOptions(const CLI::App& app, const TScannedArgs& scanned, TRequest& request,
                     std::vector<std::string>& problems) {
  for (const TScannedOption& option : scanned.options) {
    const std::string name = LongName(app, option.name);
    if (name.rfind("--", 0) != 0) continue;
    const std::optional<TFaceNumberRef> named = FaceNumberNamed(std::string_view(name).substr(2));
    if (!named) continue;
    try {
      request.faceOptions.push_back({named->face, named->number->member, TextToInteger(*option.value)});
    } catch (const EConvertError&) {
      problems.push_back(name + ": '" + *option.value + "' is not a whole number");
    }
  }
}

// The faces given as options over those of a file or preset: a face named
// by one option takes the defaults for the numbers not given.
void ApplyFaceOptions(TRequest& request) {
  for (const TRequest::TFaceOption& option : request.faceOptions) {
    std::optional<TFaceLines>& face = request.layout.walls.Of(option.face);
    if (!face) face.emplace();
    (*face).*option.member = option.value;
  }
}

// Understands the output, format, sweep and frame options; their problems
// are added to problems.
void ReadOutputOptions(const CLI::App& app, const TScannedArgs& scanned, TRequest& request,
                       std::vector<std::string>& problems) {
  const TScannedOption* output = LastGiven(app, scanned, "--output");
  const TScannedOption* writeParams = LastGiven(app, scanned, "--write-params");
  if (writeParams) request.writeParams = *writeParams->value;
  request.describe = WasNamed(app, scanned, "--describe");
  if (const TScannedOption* at = LastGiven(app, scanned, "--at")) {
    request.at = ParsePixel(*at->value);
    if (!request.at) problems.push_back("--at: '" + *at->value + "' is not a pixel X,Y with X and Y from 0 to 499");
  }
  if (const TScannedOption* projection = LastGiven(app, scanned, "--projection")) {
    if (const std::optional<TProjection> chosen = ProjectionFromName(*projection->value)) {
      request.layout.projection = *chosen;
    } else {
      std::string names;
      for (const TProjection p : kProjections) names.append(names.empty() ? "" : ", ").append(ProjectionName(p));
      problems.push_back("--projection: '" + *projection->value + "' is not one of " + names);
    }
  }
  if (const TScannedOption* overlay = LastGiven(app, scanned, "--overlay")) {
    std::string why;
    if (const std::optional<unsigned> parts = ParseOverlayParts(*overlay->value, why)) request.overlay = *parts;
    else problems.push_back("--overlay: " + why);
  }
  if (const TScannedOption* preset = LastGiven(app, scanned, "--preset")) {
    if (!LessonTexts(*preset->value)) {
      std::string names;
      for (const TLesson& lesson : Lessons()) names.append(names.empty() ? "" : ", ").append(lesson.name);
      problems.push_back("--preset: '" + *preset->value + "' is not a lesson (" + names + ")");
    } else if (WasNamed(app, scanned, "--params")) {
      problems.push_back("--preset and --params both give every parameter; choose one");
    }
  }
  const bool printsText = request.describe || WasNamed(app, scanned, "--at");
  if (!output) {
    // Missing its value: already reported. Only parameters to write, or text to print: nothing to draw.
    if (!WasNamed(app, scanned, "--output") && !writeParams && !printsText) {
      problems.push_back("--output is required: name a file, or - for standard output");
    }
  } else if (output->value->empty()) {
    problems.push_back(output->name + " needs a file name");
  } else if (*output->value == kStandardOutput && printsText) {
    problems.push_back("-o - and " + std::string(request.describe ? "--describe" : "--at") +
                       " would both write to standard output; name a file with -o");
  } else if ((*output->value)[0] == '-' && *output->value != kStandardOutput) {
    problems.push_back(output->name + ": '" + *output->value +
                       "' looks like an option, not a file name (write ./" + *output->value + " to mean a file)");
  } else {
    request.output = *output->value;
  }
  if (writeParams && writeParams->value->empty()) problems.push_back("--write-params needs a file name");


  if (const TScannedOption* format = LastGiven(app, scanned, "--format")) {
    if (const std::optional<TImageFormat> chosen = FormatFromName(*format->value)) {
      request.format = *chosen;
      request.formatGiven = true;
    } else {
      problems.push_back("--format: '" + *format->value + "' is not one of bmp, png, svg, pdf, gif");
    }
  } else {
    request.format = FormatForFileName(request.output);
  }
  if (const TScannedOption* frameMs = LastGiven(app, scanned, "--frame-ms")) {
    const std::string& text = *frameMs->value;
    const bool digits = !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && std::stoi(text) >= 1 && std::stoi(text) <= kMaxFrameMs) {
      request.frameMs = std::stoi(text);
    } else {
      problems.push_back("--frame-ms: '" + text + "' is not a whole number of milliseconds from 1 to 655350");
    }
  }
  if (const TScannedOption* level = LastGiven(app, scanned, "--png-level")) {
    const std::string& text = *level->value;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') request.pngLevel = text[0] - '0';
    else problems.push_back("--png-level: '" + text + "' is not a compression level from 0 to 9");
    if (!request.output.empty() && request.format != TImageFormat::Png)
      problems.push_back("--png-level: only a PNG is compressed with a level");
  }
  ReadFigureOptions(app, scanned, request, problems);
  ReadStimulusOptions(app, scanned, request, problems);
  const auto sweeps = std::count_if(scanned.options.begin(), scanned.options.end(),
                                    [&](const TScannedOption& o) { return LongName(app, o.name) == "--sweep"; });
  if (sweeps > 1) problems.push_back("--sweep is given " + std::to_string(sweeps) + " times; a sweep varies one parameter");
  if (sweeps > 0 && WasNamed(app, scanned, "--ghost")) problems.push_back("--ghost lies under one picture, not a --sweep");
  if (const TScannedOption* sweep = LastGiven(app, scanned, "--sweep"); sweep && sweeps == 1) {
    std::string why;
    request.sweep = ParseSweep(*sweep->value, why);
    if (!request.sweep) {
      problems.push_back("--sweep: " + why);
    } else if (!WasNamed(app, scanned, "--output")) {
      // Only parameters to write: a sweep would be dropped without a word.
      if (writeParams) problems.push_back("--sweep needs --output");
    } else if (const std::optional<std::string> problem = SweepOutputProblem(request.output, request.format);
               problem && !request.output.empty()) {
      problems.push_back("--sweep: " + *problem);
    }
  }
}

// True when the parameter file would be written over the picture, or over
// one of a sweep's frames, through any name. A table's names are checked
// row by row as it is read.
bool WriteParamsHitsOutput(const TRequest& request) {
  if (request.writeParams.empty() || request.output.empty() || request.output == kStandardOutput ||
      !request.conditions.empty())
    return false;
  if (!request.sweep) return NamesSameFile(request.writeParams, request.output);
  const int64_t frames = HasFrameCounter(request.output) ? request.sweep->frames : 1;
  if (HasFrameCounter(request.writeParams)) {
    // A parameter file per frame: none may be any frame's picture.
    std::set<std::string> pictures;
    for (int64_t frame = 0; frame < frames; ++frame)
      pictures.insert(fs::path(FrameFileName(request.output, frame)).lexically_normal().string());
    for (int64_t frame = 0; frame < request.sweep->frames; ++frame) {
      const std::string params = FrameFileName(request.writeParams, frame);
      if (pictures.count(fs::path(params).lexically_normal().string()) ||
          NamesSameFile(params, FrameFileName(request.output, std::min(frame, frames - 1))))
        return true;
    }
    return false;
  }
  for (int64_t frame = 0; frame < frames; ++frame)
    if (NamesSameFile(request.writeParams, FrameFileName(request.output, frame))) return true;
  return false;
}

// The figure options a file recorded, under those given here. A recorded
// option the output's format cannot take is passed over (a page size stays
// with the PDF it came from).
void ReadRecordedFigure(const CLI::App& app, const TScannedArgs& scanned, const std::string& fileName, TRequest& request,
                        const std::atomic<bool>* stop) {
  const std::vector<TFigureArg> recorded = LoadFigureArgs(fileName, stop);
  if (recorded.empty()) return;
  TFigureOptions figure;
  figure.projection = request.layout.projection;  // which a field of view must fit
  std::string why;
  for (const TFigureArg& arg : recorded) {
    const TFigureOptions before = figure;
    // A value no option takes (a caption that is not text, say) is refused
    // here, before anything is drawn, as it is on the command line.
    if (!ApplyFigureArg(figure, arg, why)) throw EParamsError(fileName + ": its figure options: " + why);
    if (FigureFormatProblem(figure, request.format)) figure = before;
  }
  for (const TScannedOption& option : scanned.options) {
    const std::string longName = LongName(app, option.name);
    if (IsFigureOption(longName)) ApplyFigureArg(figure, {longName, option.value}, why);
  }
  if (const std::optional<std::string> problem = FigureFormatProblem(figure, request.format))
    throw EParamsError(fileName + ": its figure options with those given: " + *problem);
  request.figure = figure;
}

// The field texts and the turn: the defaults, then a parameter file or
// picture, then the options on the command line in the order given.
void ReadParamTexts(const CLI::App& app, const TScannedArgs& scanned, TRequest& request, const TRenderTerminal& terminal) {
  if (const TScannedOption* params = LastGiven(app, scanned, "--params")) {
    const TParamFile file = LoadParamFile(*params->value, terminal.interrupted);
    request.texts = file.texts;
    // The file's turn, each angle unless the command line gives it.
    if (!LastGiven(app, scanned, "--yaw-deg")) request.layout.turn.yawDeg = file.turn.yawDeg;
    if (!LastGiven(app, scanned, "--roll-deg")) request.layout.turn.rollDeg = file.turn.rollDeg;
    request.layout.walls = file.walls;
    ReadRecordedFigure(app, scanned, *params->value, request, terminal.interrupted);
  }
  if (const TScannedOption* preset = LastGiven(app, scanned, "--preset")) {
    const TParamFile lesson = *LessonFile(*preset->value);
    request.texts = lesson.texts;
    if (!LastGiven(app, scanned, "--yaw-deg")) request.layout.turn.yawDeg = lesson.turn.yawDeg;
    if (!LastGiven(app, scanned, "--roll-deg")) request.layout.turn.rollDeg = lesson.turn.rollDeg;
    request.layout.walls = lesson.walls;
  }
  if (const TScannedOption* ghost = LastGiven(app, scanned, "--ghost")) {
    const TParamFile file = LoadParamFile(*ghost->value, terminal.interrupted);
    request.ghost = file.texts;
    request.ghostTurn = file.turn;
    request.ghostWalls = file.walls;
  }
  for (const TScannedOption& option : scanned.options) {
    const std::string longName = LongName(app, option.name);
    if (const std::optional<size_t> param = ParamIndexOf(longName.substr(2))) request.texts[*param] = *option.value;
  }
}

// Writes a finished file: standard output for "-", else the named target.
void WriteOutput(const std::string& outputFile, const std::vector<uint8_t>& bytes, std::ostream& out,
                 const TRenderTerminal& terminal) {
  // A stop that came while the picture was encoded: nothing is written.
  if (terminal.interrupted && *terminal.interrupted) throw EPassCancelled();
  if (outputFile != kStandardOutput) return WriteTarget(outputFile, bytes, terminal.interrupted);
  if (terminal.outputFd >= 0) return WriteToDescriptor(terminal.outputFd, bytes);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw EWriteError("standard output refused the picture");
}

// Draws the request's picture into the session, watched; a stop or the
// pass's error is thrown once the session has taken it.
void DrawSession(TPictureSession& session, const TParamTexts& texts, const TPictureLayout& layout, std::ostream& err,
                 const TRenderTerminal& terminal) {
  session.Draw(texts, layout, [&](TCanvas& canvas, const TReadDrawParams& read) {
    DrawWatched(canvas, read, layout, err, terminal);
  });
  session.RethrowError();
  if (session.End() == TPassEnd::Cancelled || (terminal.interrupted && *terminal.interrupted)) throw EPassCancelled();
}

// The layout of the picture under a figure (whose dots the overlay's labels
// keep clear of), and of the plain picture: the request's, in the figure's
// field of view.
TPictureLayout LayoutUnderFigure(const TRequest& request) {
  TPictureLayout layout = request.layout;
  layout.fieldDeg = request.figure.fieldDeg.value_or(0);
  return layout;
}

void RenderOne(const TRequest& request, std::ostream& out, std::ostream& err, const TRenderTerminal& terminal) {
  TPictureSession session;
  DrawSession(session, request.texts, LayoutUnderFigure(request), err, terminal);
  std::optional<TCanvas> withGhost;  // a copy only when a ghost lies under the picture
  if (request.ghost) {
    TPictureSession ghost;
    TPictureLayout ghostLayout = request.layout;  // the earlier picture in its own turn
    ghostLayout.turn = request.ghostTurn;
    ghostLayout.walls = request.ghostWalls;
    DrawSession(ghost, *request.ghost, ghostLayout, err, terminal);
    withGhost = session.Canvas();
    LayGhostUnder(*withGhost, ghost.Canvas());
  }
  const TCanvas& picture = withGhost ? *withGhost : session.Canvas();
  TPictureInfo info{request.texts};
  info.turn = request.layout.turn;
  info.walls = request.layout.walls;
  info.stop = terminal.interrupted;
  info.pngLevel = request.pngLevel;
  const std::optional<TPictureOverlay> overlay = session.Overlay(request.overlay);
  if (overlay) info.overlay = &*overlay;
  if (!request.figure.IsPlain()) {
    TFigureOptions figure = request.figure;
    figure.projection = request.layout.projection;  // the figure follows the picture's projection and turn
    figure.turn = request.layout.turn;
    figure.walls = request.layout.walls;
    const std::vector<uint8_t> bytes = EncodeFigure(request.format, ConvertParamTexts(request.texts), figure, info,
                                                    std::nullopt, terminal.interrupted);
    return WriteOutput(request.output, bytes, out, terminal);
  }
  WriteOutput(request.output, EncodePicture(request.format, picture, info), out, terminal);
}

// What the readout says about one pixel of the picture the parameters draw.
void PrintReadout(const TRequest& request, std::ostream& out, std::ostream& err, const TRenderTerminal& terminal) {
  TPictureSession session;
  DrawSession(session, request.texts, request.layout, err, terminal);
  const auto [column, row] = *request.at;
  out << session.ReadoutAt(column, row) << "\n" << std::flush;
  if (!out) throw EWriteError("standard output refused the readout");
}

void RenderSweep(const TRequest& request, std::ostream& out, std::ostream& err, const TRenderTerminal& terminal) {
  bool progressShown = false;
  TSweepJob job;
  job.sweep = *request.sweep;
  job.texts = request.texts;
  job.output = request.output;
  job.format = request.format;
  job.frameMs = request.frameMs;
  job.pngLevel = request.pngLevel;
  job.figure = request.figure;
  job.figure.projection = request.layout.projection;
  job.figure.turn = request.layout.turn;
  job.figure.walls = request.layout.walls;
  job.layout = LayoutUnderFigure(request);
  job.overlay = request.overlay;
  int64_t written = 0;  // frames taken so far: with a counter, each is a complete file
  job.progress = [&](int64_t done) {
    written = done;
    if (!terminal.showProgress) return;
    err << "\rframe " << done << " of " << job.sweep.frames << std::flush;
    progressShown = true;
  };
  job.cancelled = terminal.interrupted;
  std::optional<std::vector<uint8_t>> animation;
  // A stopped sweep keeps the frames it wrote, each complete, and says which.
  const auto tellWritten = [&] {
    if (!HasFrameCounter(job.output) || written == 0) return;
    err << written << " of " << job.sweep.frames << " frames written: " << FrameFileName(job.output, 0);
    if (written > 1) err << " to " << FrameFileName(job.output, written - 1);
    err << "\n";
  };
  try {
    animation = RunSweep(job);
  } catch (const EPassCancelled&) {
    if (progressShown) err << "\n";
    err << "interrupted\n";
    tellWritten();
    throw ESweepStopped();
  } catch (const EPexolarError& e) {
    if (progressShown) err << "\n";
    PrintError(e, err);
    tellWritten();
    throw ESweepStopped();
  }
  if (progressShown) err << "\n";
  if (animation) WriteOutput(FrameFileName(request.output, 0), *animation, out, terminal);
}

// The job of a sweep as far as a frame's texts and layout go.
TSweepJob SweepFramesOf(const TRequest& request) {
  TSweepJob job;
  job.sweep = *request.sweep;
  job.texts = request.texts;
  job.layout = request.layout;
  return job;
}

// The parameter file of a sweep's frame: its texts and its turn.
TParamFile SweepParamFile(const TRequest& request, int64_t frame) {
  const TSweepJob job = SweepFramesOf(request);
  return {SweepFrameTexts(job, frame), SweepFrameLayout(job, frame).turn};
}

// --describe and --at for every frame of a sweep, as JSON lines: the first
// frame that fails stops them, named.
void PrintSweepFrames(const TRequest& request, std::ostream& out, std::ostream& err, const TRenderTerminal& terminal) {
  const TSweepJob job = SweepFramesOf(request);
  for (int64_t frame = 0; frame < request.sweep->frames; ++frame) {
    const TParamTexts texts = SweepFrameTexts(job, frame);
    const TPictureLayout layout = SweepFrameLayout(job, frame);  // a swept angle turns each frame
    const std::string leading = "\"frame\": " + std::to_string(frame);
    try {
      TPictureSession session;
      if (request.describe) {
        session.BeginPass(texts, layout);
        out << DescribeGeometryLine(session, leading, TDescribedParts::Everything) << "\n";
      }
      if (request.at) {
        DrawSession(session, texts, layout, err, terminal);
        out << ReadoutLine(session, leading, (*request.at)[0], (*request.at)[1]) << "\n";
      }
    } catch (const EPexolarError& e) {
      throw EFrameError(SweepFrameContext(*request.sweep, frame), e);
    }
    out << std::flush;
    if (!out) throw EWriteError("standard output refused the description");
  }
}

// The job of a conditions table, from the command line.
TStimulusJob StimulusJobOf(const TRequest& request) {
  TStimulusJob job = StimulusJobOver(request.conditions, request.texts, request.figure, request.layout);
  job.pngLevel = request.pngLevel;
  job.output = request.frameNames;
  if (request.formatGiven) job.format = request.format;
  job.writeParams = request.paramsNames;
  job.manifest = request.manifest;
  job.rows = request.rows;
  job.stopOnError = request.stopOnError;
  job.describe = request.describe;
  job.at = request.at;
  return job;
}

void AddOptions(CLI::App& app) {
  for (const TDrawParamField& field : kDrawParamFields) {
    std::string description = field.meaning;
    description.append(" (default ").append(field.defaultText).append(")");
    app.add_option(std::string("--") + field.optionName)->description(description)->type_name("N");
  }
  app.add_option("-o,--output")
      ->description("File to write, replaced only by a complete picture; - for standard output")
      ->type_name("FILE");
  app.add_option("--format")
      ->description("bmp, png, svg, pdf or gif, whatever the output's name says")->type_name("NAME");
  app.add_option("--params")
      ->description("Take the parameters (and the turn of the gaze) from a parameter file or a picture Pexolar wrote; options given here win")
      ->type_name("FILE");
  app.add_option("--write-params")
      ->description("Write the parameters used (and the turn of the gaze) as a parameter file")->type_name("FILE");
  app.add_option("--sweep")
      ->description("One picture per value of a parameter (or of yaw-deg or roll-deg), e.g. elevation-deg=0:90:15; the "
                    "output names the frames with a counter (frame-%03d.png) or is one animated .gif")
      ->type_name("NAME=FROM:TO:STEP");
  app.add_option("--frame-ms")
      ->description("How long each frame of an animated GIF shows (default 100)")->type_name("MS");
  app.add_option("--png-level")
      ->description("zlib's level for a PNG: 0 fastest to 9 smallest (default 9; 6 for a figure); same pixels")
      ->type_name("N");
  app.add_option("--overlay")
      ->description("Draw the geometry over the picture: horizon, vanishing-points, lines, labels or all, "
                    "comma-separated (paths in SVG and PDF)")
      ->type_name("LIST");
  app.add_option("--projection")
      ->description("How directions are laid out in the picture: equidistant (the default), gnomonic, "
                    "stereographic, equal-area or orthographic")
      ->type_name("NAME");
  app.add_option("--yaw-deg")
      ->description("Turn the gaze about the plane's normal by whole degrees, positive towards +x (default 0)")
      ->type_name("N");
  app.add_option("--roll-deg")
      ->description("Turn the picture about the gaze by whole degrees, positive anticlockwise (default 0)")
      ->type_name("N");
  for (TRoomFace face : kWallFaces)
    for (const TFaceNumber& number : kFaceNumbers) {
      TFaceLines defaults;
      app.add_option("--" + FaceNumberName(face, number))
          ->description(std::string("the ") + NamesOf(face).words + "'s " + number.meaning + " (default " +
                        std::to_string(defaults.*number.member) + " once the face is named)")
          ->type_name("N")
          ->group("Faces of a room beside the floor");
    }
  app.add_option("--preset")
      ->description("Start from a lesson's parameters (--list-presets names them); options given here win")
      ->type_name("NAME");
  app.add_option("--ghost")
      ->description("Lay the picture of a parameter file or a picture Pexolar wrote under this one, in a light colour")
      ->type_name("FILE");
  app.add_option("--style")->description("dots (the picture) or lines: each line as its continuous image")->type_name("STYLE");
  app.add_option("--size")->description("Side of a PNG, GIF or BMP in pixels, drawn at that scale (default 500)")->type_name("PIXELS");
  app.add_option("--px-per-deg")
      ->description("Instead of --size: the scale of a PNG, GIF or BMP in pixels per degree of visual angle, which sets "
                    "its side (the 500-pixel picture's is 1.32645)")
      ->type_name("N");
  app.add_option("--field-of-view")
      ->description("Show only the directions within DEG whole degrees (1 to 180) of the gaze, their rim filling the "
                    "picture; the circle of the rim is drawn")
      ->type_name("DEG");
  app.add_option("--page")
      ->description("Paper for the figure: A5, A4, A3, A2, letter or legal, optionally ,landscape; the picture is "
                    "centred and scaled to fit")
      ->type_name("PAPER");
  app.add_option("--margin")->description("Space around the picture on a --page, in mm (default 10)")->type_name("MM");
  app.add_option("--dpi")->description("Pixels per inch of a PNG, GIF or BMP --page (default 150)")->type_name("N");
  app.add_option("--line-width")
      ->description("Width of lines and circles: mm on a --page, px otherwise")->type_name("WIDTH");
  app.add_option("--color")
      ->description("Colour of y-parallel, x-parallel, slant1, slant2, circles or mark; repeatable")
      ->type_name("PART=#RRGGBB");
  app.add_flag("--no-circles")->description("Leave out the 90- and 180-degree circles");
  app.add_flag("--no-mark")->description("Leave out the red fixation mark");
  app.add_option("--background")
      ->description("white (default), transparent (PNG, SVG and PDF) or a colour #RRGGBB")->type_name("BACKGROUND");
  app.add_option("--caption")
      ->description("A line of text under the picture; auto names the elevation and distance (and a sweep's value)")
      ->type_name("TEXT");
  app.add_option("--conditions")
      ->description("A CSV table whose header names options (elevation-deg, style, ...) and whose rows are frames; "
                    "-o names them from a template such as 'stim-{elevation-deg}-{row:04}.png'")
      ->type_name("FILE.csv");
  app.add_option("--manifest")
      ->description("Write a line per frame of a --conditions table: its file, SHA-256, parameters, scale, "
                    "vanishing points and counts")
      ->type_name("FILE.csv|FILE.jsonl");
  app.add_option("--rows")
      ->description("Draw only rows A to B of a --conditions table (from 1; either may be left out)")->type_name("A:B");
  app.add_option("--shard")
      ->description("Draw only the K-th of N equal parts of a --conditions table's rows (K from 1)")->type_name("K/N");
  app.add_flag("--stop-on-error")->description("Stop a --conditions table at the first frame that fails");
  app.add_flag("--list-presets")->description("List the lessons, one a line: its name, then what it shows");
  app.add_flag("--describe")->description("Print the geometry (vanishing points, horizon, counts) as JSON; needs no -o");
  app.add_option("--at")
      ->description("Print what the readout says about pixel X,Y (column, row from the top left); needs no -o")
      ->type_name("X,Y");
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRenderTerminal& terminal) {
  const std::string program = args.empty() ? "pexolar-render" : args[0];
  const std::string version = std::string("pexolar-render ") + ProgramVersion();
  // Asked alone, the version is printed before the hundred options are
  // built: a script that checks it pays only for starting the process.
  if (args.size() == 2 && args[1] == "--version") {
    out << version << "\n" << std::flush;
    return out ? kExitOk : kExitFailed;
  }
  CLI::App app{
      "Draws the retina picture of straight lines on a plane and saves it as a picture file.\n"
      "Each parameter takes a whole number: decimal with an optional sign, or hexadecimal\n"
      "after $, x or 0x (e.g. --elevation-deg=' $2D' is 45).",
      program};
  app.get_formatter()->column_width(34);
  app.footer(kHelpFooter);
  app.set_version_flag("--version", version, "Print the version and exit");
  AddOptions(app);

  const TScannedArgs scanned =
      ScanArguments(args, [&](const std::string& name) { return KindOf(app, name); }, LongNames(app));
  for (const TScannedOption& option : scanned.options) {
    if (option.name == "-h" || option.name == "--help") {
      out << app.help() << std::flush;
      return out ? kExitOk : kExitFailed;
    }
    if (option.name == "--list-presets") {
      for (const TLesson& lesson : Lessons()) out << lesson.name << "  " << lesson.caption << "\n";
      out << std::flush;
      return out ? kExitOk : kExitFailed;
    }
    if (option.name == "--version") {
      out << version << "\n" << std::flush;
      return out ? kExitOk : kExitFailed;
    }
  }
  TRequest request;
  std::vector<std::string> problems = scanned.problems;
  ReadOutputOptions(app, scanned, request, problems);
  ReadGazeTurn(app, scanned, request, problems);
  ReadFaceOptions(app, scanned, request, problems);
  if (problems.empty() && request.output == kStandardOutput && terminal.outputIsTerminal) {
    problems.push_back("standard output is a terminal: redirect it, or name a file with -o");
  }
  if (problems.empty() && WriteParamsHitsOutput(request)) {
    problems.push_back("--write-params '" + request.writeParams + "' names the picture being written; choose another name");
  }
  if (problems.empty() && request.sweep && !request.writeParams.empty()) {
    if (!HasFrameCounter(request.writeParams)) {
      problems.push_back("--write-params beside --sweep writes a file per frame: put a counter in its name, as in params-%03d.txt");
    } else if (const std::optional<std::string> problem = SweepOutputProblem(request.writeParams, TImageFormat::Bmp)) {
      problems.push_back("--write-params: " + *problem);
    }
  }
  if (!problems.empty()) {
    PrintUsageProblems(program, problems, err);
    return kExitUsage;
  }
  const TGazeTurn askedTurn = request.layout.turn;
  if (const std::optional<int> stopped =
          ReadNamedFiles([&] { ReadParamTexts(app, scanned, request, terminal); }, program, err))
    return *stopped;
  ApplyFaceOptions(request);
  if (!request.conditions.empty() && !request.layout.walls.IsEmpty()) {
    PrintUsageProblems(program,
                       {"--conditions: a table's manifest holds the floor's geometry only; leave out the room's faces"},
                       err);
    return kExitUsage;
  }
  if (request.layout.turn != askedTurn) {  // the file turned the gaze
    if (std::vector<std::string> turnProblems = TurnedGazeProblems(request); !turnProblems.empty()) {
      const TGazeTurn& turn = request.layout.turn;
      turnProblems.insert(turnProblems.begin(), "--params: '" + *LastGiven(app, scanned, "--params")->value +
                                                    "' turns the gaze (yaw-deg " + std::to_string(turn.yawDeg) +
                                                    ", roll-deg " + std::to_string(turn.rollDeg) +
                                                    "); --yaw-deg 0 --roll-deg 0 draw it straight");
      PrintUsageProblems(program, turnProblems, err);
      return kExitUsage;
    }
  }
  if (!request.conditions.empty()) return RunStimulusCommand(StimulusJobOf(request), program, out, err, terminal);
  if (request.sweep && !request.sweep->ReachesTo()) {
    err << program << ": --sweep: the last frame shows " << request.sweep->Name() << " = "
        << request.sweep->ValueOf(request.sweep->frames - 1) << "; a step of " << request.sweep->step << " does not reach "
        << request.sweep->to << "\n";
  }

  try {
    if (request.sweep && (request.describe || request.at)) PrintSweepFrames(request, out, err, terminal);
    if (request.describe && !request.sweep) {
      TPictureSession session;  // described from its texts, without drawing
      session.BeginPass(request.texts, request.layout);
      out << DescribeGeometry(session) << std::flush;
      if (!out) throw EWriteError("standard output refused the description");
    }
    if (request.at && !request.sweep) PrintReadout(request, out, err, terminal);
    if (!request.output.empty()) {
      if (request.sweep) RenderSweep(request, out, err, terminal);
      else RenderOne(request, out, err, terminal);
    }
    if (!request.writeParams.empty() && request.sweep) {
      for (int64_t frame = 0; frame < request.sweep->frames; ++frame)
        SaveParamFile(FrameFileName(request.writeParams, frame), SweepParamFile(request, frame), terminal.interrupted);
    } else if (!request.writeParams.empty()) {
      SaveParamFile(request.writeParams, TParamFile{request.texts, request.layout.turn, request.layout.walls}, terminal.interrupted);
    }
  } catch (const EPexolarError& e) {
    PrintError(e, err);
    return kExitFailed;
  } catch (const EPassCancelled&) {
    err << "interrupted; nothing written\n";
    return kExitInterrupted;
  } catch (const ESweepStopped&) {
    return terminal.interrupted && *terminal.interrupted ? kExitInterrupted : kExitFailed;
  }
  return kExitOk;
}

}  // namespace pexolar
