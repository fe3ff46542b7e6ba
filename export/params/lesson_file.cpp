/*
 * Reads a lesson from its file's text. The leading '#' lines are parsed as a header into caption,
 * question, answer and overlay parts. The whole text is then parsed as parameters, so a lesson
 * with a bad parameter line is refused too. Every error goes through one helper that names the
 * lesson and the line.
 */
#include "export/params/lesson_file.h"

#include <array>
#include <optional>
#include <sstream>

#include "export/params/param_file.h"
#include "render/picture_overlay.h"

namespace pexolar {

namespace {

// text points at the TLesson member that a key's value is copied into. It is nullptr for show,
// whose value is parsed instead.
struct THeaderKey {
  const char* key;
  std::string TLesson::*text;
};

// The keys of the header after its caption, each given once; "show" is
// read into overlay once the header is over.
const std::array<THeaderKey, 3> kHeaderKeys{{
    {"look for", &TLesson::question},
    {"answer", &TLesson::answer},
    {"show", nullptr},
}};

void Append(std::string& text, const std::string& more) {
  if (!text.empty()) text.push_back(' ');
  text += more;
}

}  // namespace

TLesson ReadLessonFile(const std::string& name, const std::string& text) {
  const std::string source = "lesson " + name;
  TLesson lesson;
  lesson.name = name;
  lesson.params = text;
  auto fail = [&](size_t line, const std::string& why) -> void {
    throw EParamsError(source + ":" + std::to_string(line) + ": " + why);
  };

  std::array<std::optional<std::string>, kHeaderKeys.size()> values;
  std::optional<std::string>* current = nullptr;  // the key whose value a line may go on
  bool inCaption = true;
  size_t lineNumber = 0;
  std::istringstream lines(text);
  // The header ends at the first empty line or the first line not starting with '#'. Lines are
  // counted as they are read, from 1.
  for (std::string line; std::getline(lines, line) && !line.empty() && line[0] == '#';) {
    ++lineNumber;
    // A bare '#' ends the caption for good and also closes any value, so an indented line after it
    // has nothing to continue.
    if (line == "#") {
      inCaption = false;
      current = nullptr;
      continue;
    }
    if (line.rfind("# ", 0) != 0) fail(lineNumber, "a header line starts with \"# \"");
    const std::string body = line.substr(2);
    if (inCaption) {
      Append(lesson.caption, body);
      continue;
    }
    // An indented line joins the last key's value with one space. For example, "# look for: Where"
    // followed by "#   is it?" gives "Where is it?".
    if (body[0] == ' ') {  // indented: the value above goes on
      if (!current) fail(lineNumber, "an indented line goes on no key's value");
      const size_t more = body.find_first_not_of(' ');
      if (more == std::string::npos) fail(lineNumber, "an indented line holds no text");
      Append(**current, body.substr(more));
      continue;
    }
    // The text before ': ' must equal a key exactly. Without ': ' the whole body is compared, so a
    // bare key still fails the colon check.
    const size_t colon = body.find(": ");
    size_t k = 0;
    while (k < kHeaderKeys.size() && body.compare(0, colon, kHeaderKeys[k].key) != 0) ++k;
    if (colon == std::string::npos || k == kHeaderKeys.size())
      fail(lineNumber, "expected \"look for: \", \"answer: \" or \"show: \"");
    if (values[k]) fail(lineNumber, std::string("\"") + kHeaderKeys[k].key + "\" is given twice");
    values[k] = body.substr(colon + 2);
    current = &values[k];
  }
  if (lesson.caption.empty()) fail(1, "no caption (the header's first lines)");
  // All three keys must be given with some text. A missing one is reported at the last header line
  // read.
  for (size_t k = 0; k < kHeaderKeys.size(); ++k) {
    if (!values[k] || values[k]->empty()) fail(lineNumber, std::string("no \"") + kHeaderKeys[k].key + ": \" in the header");
    if (kHeaderKeys[k].text) lesson.*kHeaderKeys[k].text = *values[k];
  }
  std::string why;
  const std::optional<unsigned> overlay = ParseOverlayParts(*values[2], why);
  if (!overlay) fail(lineNumber, "show: " + why);
  lesson.overlay = *overlay;
  // Parsed only for its errors; the text stays in params to be parsed again when it is needed.
  ParseParamFile(text, source);  // its parameters must read too
  return lesson;
}

}  // namespace pexolar
