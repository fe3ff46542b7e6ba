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

std::string ShownInMessage(const std::string& text, size_t maxBytes) {
  static const char kDigits[] = "0123456789abcdef";
  size_t shownBytes = text.size();
  if (shownBytes > maxBytes) {
    shownBytes = maxBytes;
    while (shownBytes > 0 && (static_cast<unsigned char>(text[shownBytes]) & 0xC0) == 0x80) --shownBytes;
  }
  std::string shown;
  for (size_t i = 0; i < shownBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') shown += "\\t";
    else if (c == '\n') shown += "\\n";
    else if (c == '\r') shown += "\\r";
    else if (c < 0x20 || c == 0x7F) shown += std::string{'\\', 'x', kDigits[c >> 4], kDigits[c & 15]};
    else shown.push_back(static_cast<char>(c));
  }
  if (shownBytes < text.size()) shown.append("… (").append(std::to_string(text.size())).append(" bytes)");
  return shown;
}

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
