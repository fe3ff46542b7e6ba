#include "export/params/lessons.h"

#include "export/params/param_file.h"

namespace pexolar {

// Lessons() is made at build time from the files in lessons/ (cmake/embed_lessons.cmake).

std::optional<TParamTexts> LessonTexts(const std::string& name) {
  for (const TLesson& lesson : Lessons())
    if (name == lesson.name) return ParseParamFile(lesson.params, std::string("lesson ") + lesson.name);
  return std::nullopt;
}

}  // namespace pexolar
