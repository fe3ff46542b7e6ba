#pragma once
// The lessons: ready-made parameter sets, each with a short caption that
// says what to look at. Each is a parameter file in lessons/ (its leading
// comment the caption), built into the program and installed beside it.
// Every claim a caption makes is checked against the geometry in
// tests/lessons_test.cpp.

#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"

namespace pexolar {

// One lesson: its name (as --preset takes it), its caption and its
// parameter file.
struct TLesson {
  const char* name;
  const char* caption;
  const char* params;  // its parameter file, whole; names it leaves out take their defaults
};

// Every lesson, in the order the menu and --list-presets show them.
const std::vector<TLesson>& Lessons();

// The 18 texts of the lesson with this name, or nothing for an unknown name.
std::optional<TParamTexts> LessonTexts(const std::string& name);

}  // namespace pexolar
