/*
 * Holds every embedded lesson, read once, and answers questions about them by name. It can return
 * the lesson itself, its parameter texts, its parsed parameter file, and which settings a shown
 * picture has changed from the lesson. Each lookup scans the lessons in menu order and compares
 * names exactly.
 */
#include "export/params/lessons.h"

#include <vector>

#include "export/params/lesson_file.h"
#include "export/params/param_file.h"

namespace pexolar {

const std::vector<TLesson>& Lessons() {
  // Built on the first call, and C++ runs this initialization once even across threads. If a
  // lesson file throws, the exception reaches the caller and the next call tries again.
  static const std::vector<TLesson> lessons = [] {
    std::vector<TLesson> read;
    for (const TLessonFile& file : LessonFiles()) read.push_back(ReadLessonFile(file.name, file.text));
    return read;
  }();
  return lessons;
}

// The pointer points into the static list, so it stays valid after the call.
const TLesson* LessonNamed(const std::string& name) {
  for (const TLesson& lesson : Lessons())
    if (name == lesson.name) return &lesson;
  return nullptr;
}

std::optional<TParamTexts> LessonTexts(const std::string& name) {
  // The parameters are parsed again from the stored text on each call.
  if (const TLesson* lesson = LessonNamed(name)) return ParseParamFile(lesson->params, "lesson " + lesson->name);
  return std::nullopt;
}

std::optional<TParamFile> LessonFile(const std::string& name) {
  const TLesson* lesson = LessonNamed(name);
  if (!lesson) return std::nullopt;
  return ReadParamFile(lesson->params, "lesson " + lesson->name).value_or(TParamFile{});
}

// Lists parameter changes by option name in field order, then yaw and roll. Each wall face is then
// reported as added, as taken away, or, when both sides have it, by each differing number. With no
// changes the result is an empty string.
std::string ChangedSinceLesson(const TLesson& lesson, const TParamFile& shown) {
  const TParamFile own = LessonFile(lesson.name).value_or(TParamFile{});
  std::vector<std::string> names;
  for (size_t i = 0; i < shown.texts.size(); ++i)
    if (shown.texts[i] != own.texts[i]) names.push_back(kDrawParamFields[i].optionName);
  if (shown.turn.yawDeg != own.turn.yawDeg) names.push_back(kYawEntryName);
  if (shown.turn.rollDeg != own.turn.rollDeg) names.push_back(kRollEntryName);
  for (TRoomFace face : kWallFaces) {
    const std::optional<TFaceLines>& a = shown.walls.Of(face);
    const std::optional<TFaceLines>& b = own.walls.Of(face);
    if (a.has_value() != b.has_value()) {
      names.push_back(std::string(NamesOf(face).words) + (a ? " added" : " taken away"));
      continue;
    }
    if (a)
      for (const TFaceNumber& number : kFaceNumbers)
        if ((*a).*number.member != (*b).*number.member)
          names.push_back(FaceNumberName(face, number));
  }
  std::string list;
  for (const std::string& name : names) list.append(list.empty() ? "" : ", ").append(name);
  return list.empty() ? "" : "Changed since the lesson: " + list + ".";
}

std::string ChangedSinceLesson(const TLesson& lesson, const TParamTexts& texts) {
  const TParamFile own = LessonFile(lesson.name).value_or(TParamFile{});
  // Only the texts come from the caller. The lesson's own turn and walls fill the rest, so only
  // parameter changes can be reported.
  return ChangedSinceLesson(lesson, TParamFile{texts, own.turn, own.walls});
}

}  // namespace pexolar
