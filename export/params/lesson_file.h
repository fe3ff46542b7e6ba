#pragma once
// A lesson's file: a parameter file whose comment header says what the
// lesson teaches. The header is its leading "#" lines:
//
//   # The caption, one or more lines, joined by spaces.
//   #
//   # look for: A question about the picture, which may go on on lines
//   #   indented under it.
//   # answer: Its answer, the same way.
//   # show: horizon,vanishing-points,labels
//
// "show" takes the names of --overlay. The program's parameter reader skips
// every comment, so the file opens as a plain parameter file too.

#include <string>

#include "export/params/lessons.h"

namespace pexolar {

// One lesson's name and file as the build embeds them.
struct TLessonFile {
  const char* name;
  const char* text;
};

// The files of the lessons, in menu order, made at build time from lessons/
// (cmake/embed_lessons.cmake).
const std::vector<TLessonFile>& LessonFiles();

// Reads a lesson's file. Throws EParamsError naming the lesson and the line
// for a header without a caption, a question, an answer or overlays, an
// unknown or repeated key, a bad overlay name, or a bad parameter line.
TLesson ReadLessonFile(const std::string& name, const std::string& text);

}  // namespace pexolar
