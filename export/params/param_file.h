#pragma once
// Parameter files: the 18 field texts as "name = value" lines under their
// option names, with "#" comments. The same text travels inside pictures.

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "core/draw_params.h"
#include "core/errors.h"

namespace pexolar {

// A parameter file or picture whose parameters cannot be taken; what() names
// the file, and the line where there is one ("params.txt:3: ...").
class EParamsError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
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
// parameter in table order.
std::string WriteParamFile(const TParamTexts& texts);

// Writes that file under fileName, as pictures are written (WriteTarget,
// which watches stop while a FIFO waits for its reader).
void SaveParamFile(const std::string& fileName, const TParamTexts& texts, const std::atomic<bool>* stop = nullptr);

// The texts a file gives, by table index; names it does not mention stay
// empty. Blank lines and lines starting with "#" are skipped. Throws
// EParamsError naming fileName and the line for an unknown name, a name given
// twice, a line without "=", or a bad value.
std::array<std::optional<std::string>, kDrawParamCount> ReadParamEntries(const std::string& text,
                                                                         const std::string& fileName);

// The 18 texts a file gives, the defaults for names it does not mention.
TParamTexts ParseParamFile(const std::string& text, const std::string& fileName);

// The same, or nothing when the file names no parameter at all (only blank
// lines and comments): a source of parameters must name one.
std::optional<TParamTexts> ParseParamFileNamingOne(const std::string& text, const std::string& fileName);

}  // namespace pexolar
