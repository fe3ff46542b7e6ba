#pragma once
// The rules every source of parameters follows (a parameter file, and the
// text chunks, comments and metadata of pictures): each name once, values of
// a sane length, messages that show what was read safely.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "export/params/param_file.h"

namespace pexolar {

// The longest value a parameter may have, in bytes once read: far beyond any
// number a field holds, short enough to echo in a message.
inline constexpr size_t kMaxParamValueBytes = 256;

// The longest text that can stand for such a value: an escape for every
// byte, quotes and blanks.
inline constexpr size_t kLongestValueText = 4 * kMaxParamValueBytes + 64;

// How much of a name or value a message shows before cutting it.
inline constexpr size_t kShownBytes = 64;

// Where an entry stands in its source, for messages: "p.txt:3: " before the
// message, "on line 3" when a later entry refers back to it.
struct TEntryPlace {
  std::string prefix;
  std::string phrase;
};

// The place of line n of a file.
TEntryPlace LinePlace(const std::string& fileName, int line);

// Gathers the entries of one source, by table index.
class TParamCollector {
 public:
  // Takes the value text of a named parameter (everything after "=", or a
  // PNG chunk's text), read as a parameter file reads it; yaw-deg and
  // roll-deg are the turn's. Throws EParamsError at place for an unknown
  // name, a name given before, a value too long, or a bad value.
  void Add(const std::string& name, const std::string& valueText, const TEntryPlace& place);

  // Refuses a value of a named parameter by its size alone, unread; "at
  // least" that size when only a part of it was looked at.
  [[noreturn]] void RefuseTooLong(const std::string& name, uint64_t bytes, const TEntryPlace& place,
                                  bool atLeast = false) const;

  // True when any parameter was given.
  bool Any() const;

  // The entries by table index; names not given stay empty.
  const std::array<std::optional<std::string>, kDrawParamCount>& Entries() const { return entries_; }

  // The defaults with the given entries in their places.
  TParamTexts Texts() const;

  // True when the turn's yaw or roll was given.
  bool AnyTurn() const { return turnGiven_[0] || turnGiven_[1]; }

  // The turn given; 0 for an angle not given.
  const TGazeTurn& Turn() const { return turn_; }

  // True for the name of one of the turn's entries.
  static bool IsTurnName(const std::string& name);
  // True for the name of one of a face's numbers ("left-wall-distance").
  static bool IsFaceNumberName(const std::string& name);

  // The faces of a room given beside the floor ("left-wall-distance" and
  // the like); a face takes the defaults for numbers not given.
  const TRoomWalls& Walls() const { return walls_; }
  bool AnyWall() const { return !walls_.IsEmpty(); }

 private:
  // The table index of a name not given before; throws otherwise.
  size_t IndexOf(const std::string& name, const TEntryPlace& place) const;

  // A value that must be a whole number (what it counts in words, for the
  // message); throws EParamsError at place otherwise.
  int32_t WholeNumberOf(const std::string& name, const std::string& valueText, const TEntryPlace& place,
                        const char* what) const;

  // Takes a value of the turn, a whole number of degrees.
  void AddTurn(const std::string& name, const std::string& valueText, const TEntryPlace& place);

  std::array<std::optional<std::string>, kDrawParamCount> entries_;
  std::array<std::string, kDrawParamCount> firstPlace_;
  TGazeTurn turn_{};
  std::array<bool, 2> turnGiven_{};  // yaw, roll
  std::array<std::string, 2> turnFirstPlace_;

  // Takes a value of a face's number; false for a name that is no face's.
  bool AddFaceNumber(const std::string& name, const std::string& valueText, const TEntryPlace& place);
  TRoomWalls walls_{};
  std::array<std::array<std::string, kFaceNumbers.size()>, kWallFaces.size()> faceFirstPlace_;
};

}  // namespace pexolar
