#include "export/params/lessons.h"

#include "export/params/lesson_file.h"
#include "export/params/param_file.h"

namespace pexolar {

const std::vector<TLesson>& Lessons() {
  static const std::vector<TLesson> lessons = [] {
    std::vector<TLesson> read;
    for (const TLessonFile& file : LessonFiles()) read.push_back(ReadLessonFile(file.name, file.text));
    return read;
  }();
  return lessons;
}

const TLesson* LessonNamed(const std::string& name) {
  for (const TLesson& lesson : Lessons())
    if (name == lesson.name) return &lesson;
  return nullptr;
}

std::optional<TParamTexts> LessonTexts(const std::string& name) {
  if (const TLesson* lesson = LessonNamed(name)) return ParseParamFile(lesson->params, "lesson " + lesson->name);
  return std::nullopt;
}

std::optional<TParamFile> LessonFile(const std::string& name) {
  const TLesson* lesson = LessonNamed(name);
  if (!lesson) return std::nullopt;
  return ReadParamFile(lesson->params, "lesson " + lesson->name).value_or(TParamFile{});
}

std::string ChangedSinceLesson(const TLesson& lesson, const TParamTexts& texts) {
  const TParamTexts own = ParseParamFile(lesson.params, "lesson " + lesson.name);
  std::string names;
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] != own[i]) names.append(names.empty() ? "" : ", ").append(kDrawParamFields[i].optionName);
  return names.empty() ? "" : "Changed since the lesson: " + names + ".";
}

}  // namespace pexolar
