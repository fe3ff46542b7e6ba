#pragma once
// A stimulus set: one frame per row of a conditions table, drawn on every
// core and written in row order, with a manifest line per frame. The table
// is read twice, a row at a time: first every row is checked (values,
// formats, names), so that a mistake is reported before anything is drawn;
// then the rows chosen are drawn. A frame whose pass fails is recorded and
// the run goes on, unless asked to stop.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "export/formats/image_format.h"
#include "export/params/figure_options.h"
#include "export/params/param_file.h"
#include "export/sweeps/name_template.h"
#include "export/sweeps/row_range.h"
#include "render/picture_layout.h"

namespace pexolar {

struct TStimulusJob {
  std::string conditions;                    // the table's file
  TParamTexts texts = DefaultParamTexts();   // the command line's values
  std::string valuesFrom = "the command line";  // who gave texts, as a message about one names it
  TFigureOptions figure;                     // the command line's figure options
  TPictureLayout layout;                     // every frame's projection
  std::optional<TNameTemplate> output;       // the frames' names; nothing: no frame is written
  std::optional<TImageFormat> format;        // every frame's format; nothing: each name's own
  std::optional<int> pngLevel;               // zlib's level of PNG frames; unset, the format's own
  std::optional<TNameTemplate> writeParams;  // a parameter file per frame
  std::string manifest;                      // the manifest's name; empty: none
  TRowSelection rows;
  bool stopOnError = false;
  bool describe = false;                     // print each frame's geometry as a JSON line
  std::optional<std::array<int, 2>> at;      // print each frame's readout of this pixel as a JSON line
  std::function<void(const std::string& line)> print;                     // the JSON lines, in row order
  std::function<void(const std::string& message)> rowFailed;  // "row 3 (name): why" of a frame that failed
  std::function<void(int64_t framesDone, int64_t frames)> progress;
  const std::atomic<bool>* cancelled = nullptr;
};

// What the first pass found.
struct TStimulusPlan {
  int64_t tableRows = 0;
  int64_t first = 1, last = 0;  // the rows to draw, both included; none when last < first
  uint64_t frameBytes = 0;      // the most one of them holds while drawn
  int64_t Frames() const { return last >= first ? last - first + 1 : 0; }
};

// What a run did, also when it stopped early.
struct TStimulusReport {
  int64_t framesDone = 0;     // rows taken in order, failed ones included
  int64_t framesWritten = 0;  // frame files written
  int64_t rowsFailed = 0;
  std::string firstWritten, lastWritten;
};

// The first pass. Throws EParamsError naming the table, the row and the
// column for a bad value, a row whose figure options its format cannot
// take, two rows (or a row and the manifest) that would write one name, a
// table that has no rows or cannot be read twice, and --rows beyond it.
TStimulusPlan CheckStimulusSet(const TStimulusJob& job);

// The second pass: draws the plan's rows, writing as it goes into report.
// Throws EFrameError for the first failing frame when asked to stop there,
// the error of writing a file (the run stops), and EPassCancelled when
// cancelled; the frames written until then stay, each whole, and the
// manifest lists exactly them.
void RunStimulusSet(const TStimulusJob& job, const TStimulusPlan& plan, TStimulusReport& report);

}  // namespace pexolar
