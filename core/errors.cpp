#include "core/errors.h"

namespace pexolar {

EZeroDivide::EZeroDivide() : EPexolarError("0 による浮動小数点数除算") {}

EInvalidOp::EInvalidOp() : EPexolarError("不正な浮動小数点数演算命令") {}

EOverflow::EOverflow() : EPexolarError("浮動小数点数のオーバーフロー") {}

namespace {

std::string CreateErrorMessage(const std::string& fileName) {
  std::string message = "ファイル ";
  message.append(fileName).append(" を作成できません");
  return message;
}

}  // namespace

EFCreateError::EFCreateError(const std::string& fileName, std::string reason)
    : EPexolarError(CreateErrorMessage(fileName), std::move(reason)) {}

EWriteError::EWriteError(std::string reason) : EPexolarError("ストリームへの書き込みエラー", std::move(reason)) {}

std::string ErrorBoxText(const std::string& message) {
  // Compared as unsigned bytes: the last byte of a multi-byte UTF-8 character
  // is 0x80..0xBF, so a message ending in Japanese text gets its full stop
  // like one ending in a letter, while one ending in "'" or "-" gets none.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}

}  // namespace pexolar
