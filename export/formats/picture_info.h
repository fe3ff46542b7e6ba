#pragma once
// What a picture file records besides its pixels: the parameters and turn of
// the gaze that drew it and the program that wrote it.

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/params/param_file.h"
#include "export/params/program_version.h"

namespace pexolar {

struct TPictureOverlay;  // render/picture_overlay.h

// The field texts of the picture's pass and the writing program.
struct TPictureInfo {
  TParamTexts texts = DefaultParamTexts();  // in the field table's order
  std::string program = kProgramName;       // e.g. "Pexolar"
  std::string version = ProgramVersion();   // e.g. "1.0.0"
  const TPictureOverlay* overlay = nullptr;  // drawn over the picture when given
  std::string figure = "";  // the figure options as comment lines (FigureOptionsText); empty for the plain picture
  // A stop request, looked at row by row while a large picture is encoded:
  // once raised, the encoder throws EPassCancelled.
  const std::atomic<bool>* stop = nullptr;
  // A PDF records when it was written unless this is false: the frames of a
  // stimulus set are the same bytes whenever and wherever they are drawn.
  bool dated = true;
  // zlib's level for a PNG, 0 (stored) to 9 (smallest); unset, 9 for a
  // picture and 6 for a figure. The pixels are the same at every level.
  std::optional<int> pngLevel = std::nullopt;
  // The turn of the gaze the picture was drawn in; recorded only when it turns.
  TGazeTurn turn{};
  // The faces of a room beside the floor; recorded only when there are any.
  TRoomWalls walls{};

  // The parameter file a picture holds: the texts, turn and faces, then the figure lines.
  std::string ParamText() const { return WriteParamFile(texts, turn, walls) + figure; }

  // "Pexolar 1.0.0": the writing software as files name it.
  std::string Software() const { return program + " " + version; }

  // What a PNG holds in its text chunks, name and text in order: the
  // software, each parameter's value as a file writes it, then the turn's
  // angles that are not 0, then the faces' numbers.
  std::vector<std::pair<std::string, std::string>> TextEntries() const {
    std::vector<std::pair<std::string, std::string>> entries{{"Software", Software()}};
    for (size_t i = 0; i < texts.size(); ++i) entries.emplace_back(kDrawParamFields[i].optionName, FormatParamValue(texts[i]));
    if (turn.yawDeg != 0) entries.emplace_back(kYawEntryName, std::to_string(turn.yawDeg));
    if (turn.rollDeg != 0) entries.emplace_back(kRollEntryName, std::to_string(turn.rollDeg));
    for (TRoomFace face : kWallFaces)
      if (const std::optional<TFaceLines>& lines = walls.Of(face))
        for (const TFaceNumber& number : kFaceNumbers)
          entries.emplace_back(FaceNumberName(face, number), std::to_string((*lines).*number.member));
    return entries;
  }
};

}  // namespace pexolar
