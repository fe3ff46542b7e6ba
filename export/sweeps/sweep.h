#pragma once
// Sweeps: one picture per value of one parameter.

#include <cstdint>
#include <optional>
#include <string>

#include "export/formats/image_format.h"

namespace pexolar {

// An angle of the gaze's turn a sweep may vary instead of a parameter.
enum class TSweptAngle { None, Yaw, Roll };

// "--sweep NAME=FROM:TO:STEP", understood.
struct TSweep {
  size_t param = 0;  // index in the field table, when no angle is swept
  TSweptAngle angle = TSweptAngle::None;  // yaw-deg or roll-deg instead
  int64_t from = 0;
  int64_t step = 1;
  int64_t frames = 0;
  int64_t to = 0;  // as given; the last frame's value falls short of it when the step does not divide the range

  // The value of frame k (from 0).
  int64_t ValueOf(int64_t frame) const { return from + frame * step; }
  // True when the last frame's value is TO itself.
  bool ReachesTo() const { return ValueOf(frames - 1) == to; }
  // The swept name: a parameter's option name, "yaw-deg" or "roll-deg".
  std::string Name() const;
};

inline constexpr int64_t kMaxSweepFrames = 10000;

// The longest name a folder entry may have: a frame counter wider than this
// cannot be written.
inline constexpr int kLongestFileName = 255;

// Parses a sweep of a parameter, of yaw-deg or of roll-deg; nothing with a
// reason in why when it is not one: an unknown name, a value that is not a
// 32-bit whole number in a form the fields take, a step of 0, a step that
// runs away from TO, more than kMaxSweepFrames frames. A step that passes TO
// stops at the last value before it.
std::optional<TSweep> ParseSweep(const std::string& sweepText, std::string& why);

// Why a sweep's frames cannot be written under output in format, or nothing:
// without a frame counter in the name they make one animation, which only a
// GIF can hold; a name holds one counter at most, no wider than a file name.
std::optional<std::string> SweepOutputProblem(const std::string& output, TImageFormat format);

// True when a file name holds a printf-style counter such as "%03d".
bool HasFrameCounter(const std::string& fileName);

// The file name of frame k: the counter replaced by k, "%%" by "%". Without
// a counter, the name of the one animation ("%%" is "%" there too).
std::string FrameFileName(const std::string& pattern, int64_t frame);

}  // namespace pexolar
