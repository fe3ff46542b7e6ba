#pragma once
// The lessons: ready-made parameter sets, each with a short caption that
// says what to look at, a question to look for and its answer, and the
// overlays that make its point. Each is a parameter file in lessons/ whose
// comment header holds the rest (export/params/lesson_file.h reads it),
// built into the program and installed beside it. Every claim a caption
// makes is checked against the geometry in tests/lessons_test.cpp.

#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "export/params/param_file.h"

namespace pexolar {

// One lesson, as its file gives it.
struct TLesson {
  std::string name;      // as --preset takes it: the file's name without ".txt"
  std::string caption;   // what to look at
  std::string question;  // something to look for in the picture
  std::string answer;    // the question's answer, shown on request
  unsigned overlay = 0;  // the overlay parts (TOverlayPart bits) that show its point
  std::string params;    // its parameter file, whole; names it leaves out take their defaults
};

// Every lesson, in the order the menu and --list-presets show them.
const std::vector<TLesson>& Lessons();

// The lesson with this name, or nothing for an unknown name.
const TLesson* LessonNamed(const std::string& name);

// The 18 texts of the lesson with this name, or nothing for an unknown name.
std::optional<TParamTexts> LessonTexts(const std::string& name);

// The whole of the lesson's parameter file (its texts, turn and the faces
// of its room), or nothing for an unknown name.
std::optional<TParamFile> LessonFile(const std::string& name);

// What a front end says under a lesson's caption after a pass drawn from
// these texts: "" while they are the lesson's own, else
// "Changed since the lesson: elevation-deg, move-x." naming the parameters
// that differ, in table order (the texts alone: the turn and the room are
// taken as the lesson's).
std::string ChangedSinceLesson(const TLesson& lesson, const TParamTexts& texts);
// The same for a whole picture: after the parameters that differ, yaw-deg
// and roll-deg when the turn differs from the lesson's, and the faces of its
// room that differ ("left-wall-distance", "front wall added").
std::string ChangedSinceLesson(const TLesson& lesson, const TParamFile& shown);

}  // namespace pexolar
