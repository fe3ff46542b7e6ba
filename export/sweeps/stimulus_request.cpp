/*
 * Builds and checks stimulus-set jobs and words the summary shown after one runs. StimulusJobFor
 * checks the request in order: the conditions table, then the frame-name template, then the
 * manifest name. It throws EStimulusSetError at the first problem and then fills in the rest
 * through StimulusJobOver. StimulusWrittenText reports failures only, or written frames with their
 * first and last names.
 */
#include "export/sweeps/stimulus_request.h"

#include "export/sweeps/frame_manifest.h"

namespace pexolar {

// Checks the extension alone, in any case, through ManifestFormatOf.
std::optional<std::string> ManifestNameProblem(const std::string& fileName) {
  if (ManifestFormatOf(fileName)) return std::nullopt;
  return "'" + fileName + "' names neither a .csv nor a .jsonl file";
}

TStimulusJob StimulusJobOver(const std::string& conditions, const TParamTexts& texts, const TFigureOptions& figure,
                             const TPictureLayout& layout) {
  TStimulusJob job;
  job.conditions = conditions;
  job.texts = texts;
  job.figure = figure;
  // Overrides whatever projection the given figure options held.
  job.figure.projection = layout.projection;  // the figure follows the picture's projection
  job.layout = layout;
  return job;
}

TStimulusJob StimulusJobFor(const std::string& conditions, const std::string& frameNames, const std::string& manifest,
                            const TParamTexts& texts, const TPictureLayout& layout, const TFigureOptions& figure) {
  if (conditions.empty()) throw EStimulusSetError("conditions: name the table to read");
  if (frameNames.empty()) throw EStimulusSetError("conditions: name the frames, as in stim-{row:04}.png");
  std::string why;
  std::optional<TNameTemplate> names = TNameTemplate::Parse(frameNames, why);
  if (!names) throw EStimulusSetError("conditions: frame names: " + why);
  // An empty manifest name is accepted without a check.
  if (!manifest.empty()) {
    if (const std::optional<std::string> problem = ManifestNameProblem(manifest))
      throw EStimulusSetError("conditions: manifest: " + *problem);
  }
  TStimulusJob job = StimulusJobOver(conditions, texts, figure, layout);
  job.output = std::move(names);
  job.manifest = manifest;
  return job;
}

std::string StimulusWrittenText(const TStimulusPlan& plan, const TStimulusReport& report, bool framesNamed,
                                const std::function<std::string(const std::string&)>& shown) {
  const std::string frames = std::to_string(plan.Frames());
  // Without frame names only failures are counted, as in "2 of 40 rows failed".
  if (!framesNamed) return std::to_string(report.rowsFailed) + " of " + frames + " rows failed";
  std::string text = std::to_string(report.framesWritten) + " of " + frames + " frames written";
  // Together these give, for example, "38 of 40 frames written: a to b; 2 rows failed", with each
  // name passed through shown.
  if (report.framesWritten > 0) text += ": " + shown(report.firstWritten);
  if (report.framesWritten > 1) text += " to " + shown(report.lastWritten);
  if (report.rowsFailed > 0)
    text += "; " + std::to_string(report.rowsFailed) + (report.rowsFailed == 1 ? " row" : " rows") + " failed";
  return text;
}

}  // namespace pexolar
