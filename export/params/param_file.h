#pragma once
// Parameter files: the 18 field texts as "name = value" lines under their
// option names, with "#" comments, and the turn of the gaze where there is
// one. The same text travels inside pictures.

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "core/draw_params.h"
#include "core/errors.h"
#include "render/picture_layout.h"

namespace pexolar {

// A parameter file or picture whose parameters cannot be taken; what() names
// the file, and the line where there is one ("params.txt:3: ...").
class EParamsError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
};

// The names of the turn's two entries, whole degrees each. A file holds
// them only for a turned gaze, so a straight gaze's file is as it always was
// and a program that knows no turn refuses a turned file by the unknown name.
inline constexpr const char* kYawEntryName = "yaw-deg";
inline constexpr const char* kRollEntryName = "roll-deg";

// What a parameter file or picture gives: the 18 texts and the turn (straight
// when the file names none).
struct TParamFile {
  TParamTexts texts = DefaultParamTexts();
  TGazeTurn turn{};
  // The faces of a room beside the floor, each as seven entries named after
  // the face ("ceiling-distance", "left-wall-x-interval"); none when the
  // file names none, so that a file of the plane alone is as it always was
  // and a program that knows no rooms refuses a room by the unknown name.
  TRoomWalls walls{};
};

// Index of the parameter with this option name in the field table, if any.
std::optional<size_t> ParamIndexOf(const std::string& optionName);

// A text as a value in a file: as it is when it reads back unchanged, else in
// double quotes with \\ \" \t \n \r and \xHH for other control bytes and bytes
// that are not UTF-8, so the result is always printable UTF-8.
std::string FormatParamValue(const std::string& text);

// The text that a value (everything after "=") stands for: a double-quoted
// value with the escapes above, a single-quoted one taken literally, or a bare
// one up to an optional "#" comment, without surrounding blanks. Throws
// std::invalid_argument with a short reason for a bad value.
std::string ParseParamValue(const std::string& value);

// The whole file: a comment naming the program and version, then one line per
// parameter in table order, then yaw-deg and roll-deg for each that is not 0,
// then the seven numbers of each face beside the floor, in face order.
std::string WriteParamFile(const TParamTexts& texts, const TGazeTurn& turn = {}, const TRoomWalls& walls = {});

// Writes that file under fileName, as pictures are written (WriteTarget,
// which watches stop while a FIFO waits for its reader).
void SaveParamFile(const std::string& fileName, const TParamTexts& texts, const std::atomic<bool>* stop = nullptr);
void SaveParamFile(const std::string& fileName, const TParamFile& file, const std::atomic<bool>* stop = nullptr);

// The texts a file gives, by table index; names it does not mention stay
// empty, and its turn is left out (ReadParamFile gives it). Blank lines and
// lines starting with "#" are skipped. Throws EParamsError naming fileName
// and the line for an unknown name, a name given twice, a line without "=",
// or a bad value (of the turn too: a whole number of degrees).
std::array<std::optional<std::string>, kDrawParamCount> ReadParamEntries(const std::string& text,
                                                                         const std::string& fileName);

// The 18 texts a file gives, the defaults for names it does not mention.
TParamTexts ParseParamFile(const std::string& text, const std::string& fileName);

// The texts, the turn and the faces a file gives (straight when it names no
// turn, no faces when it names none), or nothing when it names none of them.
std::optional<TParamFile> ReadParamFile(const std::string& text, const std::string& fileName);

}  // namespace pexolar
