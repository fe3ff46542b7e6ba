/*
 * Finds the parameter text in a PDF by tokenising the whole file once: comments and white space
 * are skipped, strings are decoded as they are read, and each stream's data is passed over so its
 * bytes are never taken for tokens. Scan tracks the object it is inside from "N G obj" to
 * "endobj". It keeps the latest string that directly follows /Subject, with its object, and notes
 * the object named by "/Info N G R". ReadPdfParamsText rejects a Subject cut short by the length
 * limit and turns the rest into UTF-8.
 */
#include "export/formats/pdf_params_reader.h"

#include <cstring>

#include "export/formats/gif_params_reader.h"
#include "export/params/param_file.h"
#include "export/formats/pdf_text_string.h"

namespace pexolar {

namespace {

bool IsWhite(int c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
// The c != 0 test is needed because strchr also finds the string's terminating NUL, which would
// otherwise count as a delimiter.
bool IsDelimiter(int c) { return c >= 0 && std::strchr("()<>[]{}/%", c) != nullptr && c != 0; }

// A string's bytes as far as they are kept; tooLong when more followed.
struct TPdfString {
  std::string bytes;
  bool tooLong = false;
};

class TPdfScanner {
 public:
  explicit TPdfScanner(TByteSource& source) : source_(source) {}

  std::optional<TPdfString> Scan();

 private:
  void Keep(TPdfString& s, char c) {
    // Bytes past the limit are dropped and only flagged, so a string of any length costs a bounded
    // buffer.
    if (s.bytes.size() < kLongestEmbeddedParams) s.bytes.push_back(c);
    else s.tooLong = true;
  }
  TPdfString Literal();  // after "("
  TPdfString Hex();      // after "<"
  std::string Word(int first);
  void SkipStream();

  TByteSource& source_;
};

TPdfString TPdfScanner::Literal() {
  TPdfString s;
  // Unescaped parentheses must balance: "(a(b)c)" ends at the last ")" and keeps "a(b)c"; escaped
  // ones never reach this count because the switch reads the character after a backslash.
  int64_t depth = 1;
  for (int c = source_.Get(); c >= 0; c = source_.Get()) {
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
    if (c != '\\') {
      Keep(s, static_cast<char>(c));
      continue;
    }
    c = source_.Get();
    switch (c) {
      case -1: return s;
      case 'n': Keep(s, '\n'); break;
      case 'r': Keep(s, '\r'); break;
      case 't': Keep(s, '\t'); break;
      case 'b': Keep(s, '\b'); break;
      case 'f': Keep(s, '\f'); break;
      case '\r':
        if (source_.Peek() == '\n') source_.Get();
        break;
      case '\n': break;  // a continued line
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0';
          // Up to three octal digits: "\101" gives 65, and "\0" before a non-digit gives 0.
          for (int n = 1; n < 3 && source_.Peek() >= '0' && source_.Peek() <= '7'; ++n) value = value * 8 + (source_.Get() - '0');
          Keep(s, static_cast<char>(value));
        } else {
          Keep(s, static_cast<char>(c));  // \( \) \\ and any other character stand for themselves
        }
    }
  }
  return s;
}

TPdfString TPdfScanner::Hex() {
  TPdfString s;
  int high = -1;
  for (int c = source_.Get(); c >= 0 && c != '>'; c = source_.Get()) {
    const int digit = HexDigitValue(static_cast<char>(c));
    if (digit < 0) continue;  // white space
    if (high < 0) {
      high = digit;
    } else {
      Keep(s, static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd number of digits ends with an implied 0: "<414>" gives 0x41 then 0x40.
  if (high >= 0) Keep(s, static_cast<char>(high * 16));
  return s;
}

std::string TPdfScanner::Word(int first) {
  std::string word(1, static_cast<char>(first));
  while (source_.Peek() >= 0 && !IsWhite(source_.Peek()) && !IsDelimiter(source_.Peek())) {
    const int c = source_.Get();
    // The whole word is consumed but only its first 32 bytes are kept, which bounds memory and
    // still tells apart every keyword and name compared here.
    if (word.size() < 32) word.push_back(static_cast<char>(c));
  }
  return word;
}

// Passes over a stream's data up to "endstream"; its bytes are no objects.
void TPdfScanner::SkipStream() {
  static constexpr std::string_view kEnd = "endstream";
  size_t matched = 0;
  for (int c = source_.Get(); c >= 0; c = source_.Get()) {
    if (static_cast<char>(c) == kEnd[matched]) {
      if (++matched == kEnd.size()) return;
    } else {
      matched = static_cast<char>(c) == kEnd[0] ? 1 : 0;  // "e" occurs once in the word
    }
  }
}

std::optional<TPdfString> TPdfScanner::Scan() {
  std::optional<TPdfString> subject;  // of the latest object holding one
  long subjectObject = -1, currentObject = -1, infoObject = -1;
  // "12 0 obj" leaves {12, 0} when "obj" arrives, so the object is 12; "/Info 7 0 R" leaves {7, 0}
  // at "R".
  long numbers[2] = {-1, -1};  // the last two whole-number tokens, or -1
  enum class TAwaiting { Nothing, Subject, Info } awaiting = TAwaiting::Nothing;
  for (int c = source_.Get(); c >= 0; c = source_.Get()) {
    if (IsWhite(c)) continue;
    if (c == '%') {
      while (c >= 0 && c != '\n' && c != '\r') c = source_.Get();
      continue;
    }
    const bool isString = c == '(' || (c == '<' && source_.Peek() != '<');
    if (isString) {
      TPdfString s = c == '(' ? Literal() : Hex();
      if (awaiting == TAwaiting::Subject) {
        subject = std::move(s);
        subjectObject = currentObject;
      }
      awaiting = TAwaiting::Nothing;
      numbers[0] = numbers[1] = -1;
      continue;
    }
    if (c == '/') {
      const std::string name = Word(c);
      if (name == "/Subject") awaiting = TAwaiting::Subject;
      else if (name == "/Info") awaiting = TAwaiting::Info;
      else awaiting = TAwaiting::Nothing;
      numbers[0] = numbers[1] = -1;
      continue;
    }
    if (IsDelimiter(c)) {
      if ((c == '<' || c == '>') && source_.Peek() == c) source_.Get();  // "<<" or ">>"
      continue;
    }
    const std::string word = Word(c);
    // Nine digits at most stay below 2^31, so stol cannot overflow; "-1" or "1.5" is no whole
    // number and clears the two kept numbers.
    const bool whole = word.size() <= 9 && word.find_first_not_of("0123456789") == std::string::npos;
    if (whole) {
      numbers[0] = numbers[1];
      numbers[1] = std::stol(word);
      continue;
    }
    if (word == "obj" && numbers[0] >= 0) currentObject = numbers[0];
    else if (word == "endobj") currentObject = -1;
    else if (word == "stream") SkipStream();
    else if (word == "R" && awaiting == TAwaiting::Info && numbers[0] >= 0) infoObject = numbers[0];
    // Numbers keep a wait alive, and "R" after /Info keeps it too; any other word ends it, so
    // "/Subject 9 0 R" yields no Subject.
    if (word != "R" || awaiting != TAwaiting::Info) awaiting = TAwaiting::Nothing;
    numbers[0] = numbers[1] = -1;
  }
  // When the trailer names object 7, a Subject read inside object 7 is returned and one read
  // anywhere else gives nothing; with no /Info reference, the latest Subject is returned.
  if (infoObject >= 0 && subjectObject != infoObject) return std::nullopt;
  return subject;
}

}  // namespace

std::optional<std::string> ReadPdfParamsText(TByteSource& source, const std::string& fileName) {
  const std::optional<TPdfString> subject = TPdfScanner(source).Scan();
  if (!subject) return std::nullopt;
  // The limit applies to the raw bytes, before a UTF-16 string becomes UTF-8.
  if (subject->tooLong)
    throw EParamsError(fileName + ": the parameters in the picture are longer than " +
                       std::to_string(kLongestEmbeddedParams) + " bytes");
  return PdfTextStringToUtf8(subject->bytes);
}

}  // namespace pexolar
