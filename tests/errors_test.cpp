/*
 * Checks ErrorBoxText, which adds a full stop to some messages and not others, and the text each
 * error class returns from what(). A parameterised suite feeds message and expected pairs, and two
 * plain tests pin the exception texts and how arithmetic errors look once passed through
 * ErrorBoxText.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

namespace pexolar {
namespace {

struct BoxTextCase {
  const char* message;
  const char* shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<BoxTextCase> {};

TEST_P(ErrorBoxTextTest, AddsFullStopOnlyAfterCharactersSortingAfterDot) {
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

// '-' and '/' sit on either side of '.' in ASCII, so together they pin where the stop starts;
// multi-byte Japanese text gains one, and the empty message stays empty.
INSTANTIATE_TEST_SUITE_P(
    Endings, ErrorBoxTextTest,
    ::testing::Values(BoxTextCase{"", ""}, BoxTextCase{"abc", "abc."}, BoxTextCase{"ends with dot.", "ends with dot."},
                      BoxTextCase{"quote'", "quote'"}, BoxTextCase{"minus-", "minus-"}, BoxTextCase{"space ", "space "},
                      BoxTextCase{"slash/", "slash/."}, BoxTextCase{"digit0", "digit0."},
                      BoxTextCase{"'abc' は数値ではありません", "'abc' は数値ではありません."}));

TEST(ErrorMessagesTest, EachClassCarriesItsText) {
  EXPECT_STREQ(EZeroDivide().what(), "0 による浮動小数点数除算");
  EXPECT_STREQ(EInvalidOp().what(), "不正な浮動小数点数演算命令");
  EXPECT_STREQ(EOverflow().what(), "浮動小数点数のオーバーフロー");
  EXPECT_STREQ(EWriteError().what(), "ストリームへの書き込みエラー");
  // The file name is placed into the message exactly as given, spaces included.
  EXPECT_STREQ(EFCreateError("/tmp/a b.bmp").what(), "ファイル /tmp/a b.bmp を作成できません");
}

TEST(ErrorMessagesTest, ArithmeticErrorsAreShownWithFullStop) {
  EXPECT_EQ(ErrorBoxText(EZeroDivide().what()), "0 による浮動小数点数除算.");
  EXPECT_EQ(ErrorBoxText(EInvalidOp().what()), "不正な浮動小数点数演算命令.");
}

}  // namespace
}  // namespace pexolar
