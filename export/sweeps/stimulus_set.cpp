#include "export/sweeps/stimulus_set.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "core/errors.h"
#include "export/figures/figure_file.h"
#include "export/formats/geometry_description.h"
#include "export/params/command_line_text.h"
#include "export/params/conditions_table.h"
#include "export/params/write_target.h"
#include "export/sweeps/frame_manifest.h"
#include "export/sweeps/frame_pipeline.h"
#include "export/sweeps/sha256.h"
#include "export/sweeps/sweep_writer.h"
#include "render/picture_session.h"

namespace pexolar {

namespace {

// A file the run writes, and who writes it.
struct TWrittenName {
  std::string name;
  std::string writer;  // "the frame of row 3", "the manifest"
};

// Every file a row writes.
std::vector<TWrittenName> NamesOfRow(const TStimulusJob& job, const TConditionsRow& row) {
  std::vector<TWrittenName> names;
  const std::string number = std::to_string(row.number);
  if (job.output) names.push_back({job.output->NameOf(row.number, row.params), "the frame of row " + number});
  if (job.writeParams)
    names.push_back({job.writeParams->NameOf(row.number, row.params), "the parameters of row " + number});
  return names;
}

// Names that are one file however they are spelled ("./a.png", "a.png").
uint64_t NameHash(const std::string& name) {
  return std::hash<std::string>{}(std::filesystem::path(name).lexically_normal().string());
}

TImageFormat FormatOf(const TStimulusJob& job, const std::string& name) {
  return job.format.value_or(FormatForFileName(name));
}

// Reads the table again for the rows whose names may clash (their hashes
// do), and throws for the first name two of them would write.
void RefuseSharedNames(const TStimulusJob& job, const std::set<int64_t>& rows) {
  std::map<std::string, std::string> writers;
  if (!job.manifest.empty()) writers[std::filesystem::path(job.manifest).lexically_normal().string()] = "the manifest";
  TConditionsTable table(job.conditions, job.texts, job.figure, job.cancelled, job.valuesFrom);
  TConditionsRow row;
  while (table.Next(row)) {
    if (!rows.count(row.number)) continue;
    for (const TWrittenName& written : NamesOfRow(job, row)) {
      const auto [at, isNew] = writers.emplace(std::filesystem::path(written.name).lexically_normal().string(), written.writer);
      if (!isNew)
        throw EParamsError(job.conditions + ": " + written.writer + " and " + at->second + " would both write '" +
                           written.name + "'; put {row} in the names to give every row its own");
    }
  }
}

// The rows the pipeline draws, read a few ahead of the one being taken:
// workers ask for rows in any order near the front, and rows taken are
// dropped, so that a table of any length is held a few rows at a time.
class TRowWindow {
 public:
  TRowWindow(const TStimulusJob& job, int64_t firstRow)
      : table_(job.conditions, job.texts, job.figure, job.cancelled, job.valuesFrom), firstRow_(firstRow) {}

  // The row of frame k (from 0).
  TConditionsRow Row(int64_t frame) {
    std::lock_guard lock(mutex_);
    while (read_ <= frame) {
      TConditionsRow row;
      if (!table_.Next(row)) throw EParamsError("the table has fewer rows than when it was checked");
      if (row.number < firstRow_) continue;
      rows_.emplace(read_++, std::move(row));
    }
    const auto found = rows_.find(frame);
    if (found == rows_.end()) throw std::logic_error("a frame's row was asked for after it was taken");
    return found->second;
  }

  // Forgets the rows up to frame k.
  void Drop(int64_t frame) {
    std::lock_guard lock(mutex_);
    rows_.erase(rows_.begin(), rows_.upper_bound(frame));
  }

 private:
  std::mutex mutex_;
  TConditionsTable table_;
  int64_t firstRow_;
  int64_t read_ = 0;  // frames read so far
  std::map<int64_t, TConditionsRow> rows_;
};

// The figure options as command-line words ("--style=lines --size=1000"),
// their values quoted for a shell where they need it.
std::string FigureWords(const TFigureOptions& figure) {
  std::string words;
  for (const TFigureArg& arg : FigureArgsOf(figure)) {
    words.append(words.empty() ? "" : " ").append(arg.option);
    if (arg.value) words.append("=").append(ShellQuote(*arg.value));
  }
  return words;
}

// The frame's file as its format holds it.
std::vector<uint8_t> EncodeFrame(const TStimulusJob& job, const TConditionsRow& row, const TCanvas& canvas) {
  const std::string name = job.output->NameOf(row.number, row.params);
  TPictureInfo info{row.texts};
  info.stop = job.cancelled;
  info.dated = false;
  info.pngLevel = job.pngLevel;
  if (row.figure.IsPlain()) return EncodePicture(FormatOf(job, name), canvas, info);
  return EncodeFigure(FormatOf(job, name), row.params, row.figure, info, std::nullopt, job.cancelled);
}

// The lines --describe and --at print for a frame.
void PrintFrame(const TStimulusJob& job, const TPictureSession& session, const std::string& leading) {
  if (!job.print) return;
  if (job.describe) {
    const bool drawn = session.End() == TPassEnd::Done;
    job.print(DescribeGeometryLine(session, leading, drawn ? TDescribedParts::Everything : TDescribedParts::Parameters));
  }
  if (job.at) job.print(ReadoutLine(session, leading, (*job.at)[0], (*job.at)[1]));
}

}  // namespace

TStimulusPlan CheckStimulusSet(const TStimulusJob& job) {
  TConditionsTable table(job.conditions, job.texts, job.figure, job.cancelled, job.valuesFrom);
  if (!table.CanBeReadAgain())
    throw EParamsError(job.conditions + ": a table is read twice (checked, then drawn): give a file, not a pipe");
  std::vector<std::pair<uint64_t, int64_t>> hashes;  // of every name written, with its row (0: the manifest)
  if (!job.manifest.empty()) hashes.emplace_back(NameHash(job.manifest), 0);
  TStimulusPlan plan;
  uint64_t largest = 0;
  TConditionsRow row;
  while (table.Next(row)) {
    for (const TWrittenName& written : NamesOfRow(job, row)) hashes.emplace_back(NameHash(written.name), row.number);
    if (job.output && !row.figure.IsPlain()) {
      const std::string name = job.output->NameOf(row.number, row.params);
      if (const std::optional<std::string> problem = FigureFormatProblem(row.figure, FormatOf(job, name)))
        throw EParamsError(job.conditions + ": row " + std::to_string(row.number) + ": " + *problem);
    }
    largest = std::max(largest, FrameBytes(row.figure, job.layout));
    plan.tableRows = row.number;
  }
  if (plan.tableRows == 0) throw EParamsError(job.conditions + ": the table has no rows under its header");
  if (job.rows.first && *job.rows.first > plan.tableRows)
    throw EParamsError("--rows: the table has " + std::to_string(plan.tableRows) + " rows");
  std::tie(plan.first, plan.last) = job.rows.RowsOf(plan.tableRows);
  plan.frameBytes = largest;

  std::sort(hashes.begin(), hashes.end());
  std::set<int64_t> clashing;
  for (size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i].first != hashes[i - 1].first) continue;
    clashing.insert(hashes[i - 1].second);
    clashing.insert(hashes[i].second);
  }
  if (!clashing.empty()) RefuseSharedNames(job, clashing);
  return plan;
}

void RunStimulusSet(const TStimulusJob& job, const TStimulusPlan& plan, TStimulusReport& report) {
  std::optional<TManifestWriter> manifest;
  if (!job.manifest.empty()) manifest.emplace(job.manifest, *ManifestFormatOf(job.manifest));
  TRowWindow window(job, plan.first);

  TFrameJob frames;
  frames.frames = plan.Frames();
  frames.layout = job.layout;
  frames.frameBytes = plan.frameBytes;
  frames.interrupted = job.cancelled;
  frames.paramsOf = [&](int64_t frame) { return window.Row(frame).params; };
  // A row's picture is drawn in its figure's field of view, so that the
  // geometry the manifest holds is the figure's.
  const auto layoutOf = [&](const TConditionsRow& row) {
    TPictureLayout layout = job.layout;
    layout.fieldDeg = row.figure.fieldDeg.value_or(0);
    return layout;
  };
  frames.layoutOf = [&](int64_t frame) { return layoutOf(window.Row(frame)); };
  if (job.output) frames.encode = [&](int64_t frame, const TCanvas& canvas) { return EncodeFrame(job, window.Row(frame), canvas); };
  frames.progress = [&](int64_t done) {
    if (job.progress) job.progress(done, plan.Frames());
  };
  frames.take = [&](int64_t frame, TDrawnFrame& drawn) {
    const TConditionsRow row = window.Row(frame);
    window.Drop(frame);
    TManifestEntry entry;
    entry.row = row.number;
    entry.file = job.output ? job.output->NameOf(row.number, row.params) : "";
    entry.figure = FigureWords(row.figure);
    entry.pxPerDeg = UnitsPerDegree(row.figure, FormatOf(job, entry.file));
    TPictureSession session;
    if (drawn.error) {
      session.BeginPass(row.texts, layoutOf(row));
      session.EndPass(drawn.error);
      // Only the pass's own errors are a frame's; anything else stops the run.
      if (!session.Fault()) std::rethrow_exception(drawn.error);
      entry.error = session.Fault()->message;
    } else {
      session.Adopt(row.texts, layoutOf(row), std::move(drawn.canvas));
    }
    if (entry.error.empty()) {
      if (job.output) {
        WriteTarget(entry.file, drawn.bytes, job.cancelled);
        entry.sha256 = Sha256Hex(drawn.bytes);
        if (report.framesWritten++ == 0) report.firstWritten = entry.file;
        report.lastWritten = entry.file;
      }
      if (job.writeParams) SaveParamFile(job.writeParams->NameOf(row.number, row.params), row.texts, job.cancelled);
    }
    entry.session = &session;
    if (manifest) manifest->Add(entry);
    std::string leading = "\"row\": " + std::to_string(row.number);
    if (!entry.file.empty()) leading += ", \"file\": " + JsonString(entry.file);
    if (!entry.error.empty()) leading += ", \"error\": " + JsonString(entry.error);
    PrintFrame(job, session, leading);
    report.framesDone = frame + 1;
    if (entry.error.empty()) return;
    ++report.rowsFailed;
    const std::string place = "row " + std::to_string(row.number) + (entry.file.empty() ? "" : " (" + entry.file + ")");
    if (job.stopOnError) throw EFrameError(place + ": ", EPexolarError(entry.error));
    if (job.rowFailed) job.rowFailed(place + ": " + entry.error);
  };
  RunFramePipeline(frames);
}

}  // namespace pexolar
