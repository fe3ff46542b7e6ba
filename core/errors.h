#pragma once
// The program's error classes. Each carries the exact text that the error box
// shows (before the full stop that ErrorBoxText adds).

#include <stdexcept>
#include <string>
#include <utility>

namespace pexolar {

// Base of every error the program reports to the user; what() is UTF-8.
class EPexolarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The operating system's reason behind the error ("Permission denied"),
  // or empty. The error box shows what() alone; the command line adds this.
  const std::string& SystemReason() const { return reason_; }

 protected:
  EPexolarError(const std::string& message, std::string reason) : std::runtime_error(message), reason_(std::move(reason)) {}

 private:
  std::string reason_;
};

// A parameter text that is not a whole number: "'%s' は数値ではありません".
class EConvertError : public EPexolarError {
 public:
  using EPexolarError::EPexolarError;
};

// Division of a non-zero real by zero: "0 による浮動小数点数除算".
class EZeroDivide : public EPexolarError {
 public:
  EZeroDivide();
};

// Invalid real operation such as 0 / 0: "不正な浮動小数点数演算命令".
class EInvalidOp : public EPexolarError {
 public:
  EInvalidOp();
};

// Real result beyond the extended range: "浮動小数点数のオーバーフロー".
// No pass can raise it with 32-bit inputs today; it stays so that any new
// formula that could overflow has its error ready, with the program's text.
class EOverflow : public EPexolarError {
 public:
  EOverflow();
};

// A file that cannot be created: "ファイル %s を作成できません" with the full name.
class EFCreateError : public EPexolarError {
 public:
  explicit EFCreateError(const std::string& fileName, std::string reason = {});
};

// A write that stored less than asked: "ストリームへの書き込みエラー".
class EWriteError : public EPexolarError {
 public:
  explicit EWriteError(std::string reason = {});
};

// A text from outside (a field, a file) as a message quotes it: control
// bytes, NUL included, as escapes ("\\t", "\\x00"), so that the message is
// whole and printable; beyond maxBytes the text is cut at a character's
// start and its full length given ("12345… (60000000 bytes)").
std::string ShownInMessage(const std::string& text, size_t maxBytes = std::string::npos);

// The error box's text for a message: a "." is appended when the message is
// not empty and its last byte sorts after "." (every non-ASCII ending does).
std::string ErrorBoxText(const std::string& message);

}  // namespace pexolar
