#pragma once
// A stimulus set as a front end asks for it: the table, the frames' name
// template and the manifest's name as texts, over the front end's own values
// for the columns the table lacks; and what a run wrote, in words.

#include <functional>
#include <optional>
#include <string>

#include "core/errors.h"
#include "export/sweeps/stimulus_set.h"

namespace pexolar {

// A stimulus set that cannot be made, or whose rows failed; what() says which
// ("conditions: name the table to read").
class EStimulusSetError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
};

// Why a name cannot be a manifest's ("'m.txt' names neither a .csv nor a
// .jsonl file"); nothing when it can.
std::optional<std::string> ManifestNameProblem(const std::string& fileName);

// The job of a table whose missing columns take these values; every frame's
// figure follows the picture's projection. Nothing is named to be written yet.
TStimulusJob StimulusJobOver(const std::string& conditions, const TParamTexts& texts, const TFigureOptions& figure,
                             const TPictureLayout& layout);

// The job for the window's dialog: the table's frames, drawn from the texts
// in the layout as the figure options say (the plain picture by default),
// named by the template frameNames, with a manifest when one is named.
// Throws EStimulusSetError for a missing name, a template that is not one,
// or a manifest's name that is not a .csv or .jsonl file; the table itself
// is read by CheckStimulusSet.
TStimulusJob StimulusJobFor(const std::string& conditions, const std::string& frameNames, const std::string& manifest,
                            const TParamTexts& texts, const TPictureLayout& layout, const TFigureOptions& figure = {});

// What a run wrote, for when not every frame was: "2 of 5 frames written:
// a.png to b.png; 1 row failed", or "1 of 5 rows failed" for a run that
// names no frames. Each file name goes through shown, which makes it safe to
// show where the text goes.
std::string StimulusWrittenText(const TStimulusPlan& plan, const TStimulusReport& report, bool framesNamed,
                                const std::function<std::string(const std::string&)>& shown);

}  // namespace pexolar
