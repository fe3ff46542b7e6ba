/*
 * Holds the built-in lessons, each a name, a description and the text of a parameter file, and
 * turns one into field texts on request. Lessons builds the list on its first call and returns the
 * same object on every later call. LessonTexts looks a lesson up by exact, case-sensitive name. It
 * parses the lesson's text with ParseParamFile, naming the source "lesson <name>" so that any
 * error message points at that lesson.
 */
#include "export/lessons.h"

#include "export/param_file.h"

namespace pexolar {

const std::vector<TLesson>& Lessons() {
  // Each params text is made of "name = value" lines ending in newlines, the form ParseParamFile
  // reads. Options a lesson leaves out keep their defaults. A mistake in these texts shows up only
  // when LessonTexts parses them.
  static const std::vector<TLesson> lessons = {
      {"railway",
       "Railway tracks seen from 2 units above the ground, the gaze 80 degrees up from straight down. "
       "The rails run to one vanishing point 10 degrees above the centre, on the horizon, and the sleepers "
       "crowd towards it.",
       "elevation-deg = 80\nplane-distance = 2\nx-interval = 2\nx-number = 1\nmove-y = 100000\n"
       "y-interval = 3\ny-number = 200\nmove-x = 2\n"},
      {"tiled-floor",
       "A tiled floor seen 30 degrees up. The lines parallel to the y axis meet 60 degrees above the centre, "
       "at (250, 170), and come from 120 degrees below it, at (250, 409); the lines parallel to the x axis "
       "meet on the 90-degree circle, at (369, 250) and (131, 250).",
       "elevation-deg = 30\nmove-y = 100000\nmove-x = 100000\n"},
      {"lying-on-the-floor",
       "Lying on the floor and looking along it: at elevation 90 the gaze runs parallel to the plane. "
       "The horizon is the horizontal line through the centre, and the lines parallel to the y axis meet "
       "at the centre.",
       "elevation-deg = 90\nplane-distance = 20\nmove-y = 100000\nmove-x = 100000\n"},
      {"ceiling",
       "A ceiling: with the distance -50 the plane lies behind the eye, on the other side. Its lines still "
       "meet at the floor's vanishing points, on the same horizon.",
       "elevation-deg = 30\nplane-distance = -50\nmove-y = 100000\nmove-x = 100000\n"},
      {"slanted-lines",
       "Slanted lines y = x + b and y = -x + b seen 30 degrees up. Each family meets at a vanishing point "
       "of its own, and these lie on the horizon too, with those of the lines parallel to the axes.",
       "elevation-deg = 30\nx-number = 0\ny-number = 0\nslant1-number = 5\nslant1-move-x = 100000\n"
       "slant2-number = 5\nslant2-move-x = 100000\n"},
      {"from-above",
       "The plane seen from exactly above: at elevation 0 the gaze meets it square on. The horizon is the "
       "90-degree circle, and each family's two vanishing points lie on it, opposite each other.",
       "elevation-deg = 0\nmove-y = 100000\nmove-x = 100000\nslant1-number = 2\nslant1-slope-den = 2\n"
       "slant1-move-x = 100000\n"},
  };
  return lessons;
}

std::optional<TParamTexts> LessonTexts(const std::string& name) {
  for (const TLesson& lesson : Lessons())
    if (name == lesson.name) return ParseParamFile(lesson.params, std::string("lesson ") + lesson.name);
  return std::nullopt;
}

}  // namespace pexolar
