#include "app/field_help.h"

#include <QWidget>
#include <array>
#include <cstring>

namespace pexolar {

namespace {

// How every field reads its text.
const char* const kNumberForms =
    "\nType a whole number: decimal with an optional sign (-45, +45), or hexadecimal after $, x or 0x, "
    "read as a 32-bit two's-complement pattern ($2D is 45, $FFFFFFFF is -1).";

struct THelp {
  const char* topic;  // what a control is about
  const char* text;
  bool numberForms;   // a field, or a caption of one
};

// Topics, each explained once.
const std::array<THelp, 21> kTopics{{
    {"elevation",
     "仰角 (elevation): elevation of the gaze, in whole degrees. 0 looks straight at the plane, 90 along it; "
     "the gaze turns toward +y. The scroll bar sets 0 to 90; any whole number may be typed: a negative "
     "elevation turns the gaze toward -y, one beyond 90 turns it past the plane.",
     true},
    {"scroll",
     "Elevation scroll bar: 0 to 90 degrees in steps of 15. Every change writes the value into the elevation "
     "field and redraws at once. Typing an elevation does not move the bar.",
     false},
    {"distance",
     "面までの距離 (distance to the plane): from the eye to the plane, in plane units (the sample points are "
     "one unit apart). 0 puts the eye on the plane: at elevation 0 nothing is drawn. A negative distance "
     "puts the plane behind the eye: its points are drawn between the two circles.",
     true},
    {"yHeading",
     "y軸に平行な直線 (lines parallel to the y axis): lines x = i × interval for i = -number..number, "
     "each sampled at every whole y from +move y down to -move y.",
     false},
    {"xHeading",
     "x軸に平行な直線 (lines parallel to the x axis): lines y = k × interval for k = -number..number, "
     "each sampled at every whole x from +move x down to -move x.",
     false},
    {"xInterval",
     "interval of x: spacing in x between neighbouring lines parallel to the y axis, in plane units. "
     "0 puts every line on the y axis; a negative spacing gives the same lines in mirrored order.",
     true},
    {"xNumber",
     "number of x: lines parallel to the y axis on each side of the centre line x = 0 (1 draws three lines). "
     "0 or a negative number draws none of them, not even the centre line.",
     true},
    {"moveY",
     "move y: half-length of each line parallel to the y axis; samples run from y = +move y down to "
     "-move y, one plane unit apart. 0 gives one point per line (y = 0); a negative value draws no point.",
     true},
    {"yInterval",
     "of y (interval): spacing in y between neighbouring lines parallel to the x axis, in plane units. "
     "0 puts every line on the x axis; a negative spacing gives the same lines in mirrored order.",
     true},
    {"yNumber",
     "of y (number): lines parallel to the x axis on each side of the centre line y = 0 (1 draws three lines). "
     "0 or a negative number draws none of them, not even the centre line.",
     true},
    {"moveX",
     "x (move x): half-length of each line parallel to the x axis; samples run from x = +move x down to "
     "-move x, one plane unit apart. 0 gives one point per line (x = 0); a negative value draws no point.",
     true},
    {"slantHeading",
     "y = ax + b: a family of parallel slanted lines with slope a = numerator / denominator and intercepts "
     "b = j × interval for j = -number..number. The left column is the first family, the right the second.",
     false},
    {"slantInterval",
     "interval of y: step of the intercept b between neighbouring slanted lines, in plane units "
     "(line j has b = j × interval). 0 draws every line over the centre line y = a x; a negative interval "
     "gives the same lines in mirrored order.",
     true},
    {"slantNumber",
     "number of y: slanted lines on each side of the centre line y = a x (1 draws three lines). "
     "0 switches the family off: no line, and the slope is not divided out; a negative number also draws none.",
     true},
    {"slopeNum",
     "a (numerator): the slope is a = numerator / denominator. 0 gives horizontal lines; "
     "a negative numerator makes the lines fall to the right.",
     true},
    {"slopeDen",
     "/ (denominator of the slope a). A negative denominator changes the slope's sign. 0 is an error once the "
     "family has lines: the pass stops at the family's first sample with a division-by-zero message "
     "(0 / 0: an invalid operation).",
     true},
    {"slantMove",
     "move x: half-length of the slanted lines: samples at every whole x from -move x to +move x, with "
     "y = a x + b rounded to the nearest whole number (halves to the even one). 0 gives one sample per line, "
     "at x = 0; a negative value draws no sample.",
     true},
    {"first", "First slanted family (left column).", false},
    {"second", "Second slanted family (right column).", false},
    {"slopeRow", "a: the slope of the slanted lines, numerator / denominator, for each family.", false},
    {"degMark", "Elevation in degrees.", false},
}};

// Which topics each control explains, in order.
struct TControlTopics {
  const char* control;
  std::array<const char*, 2> topics;
};

const std::array<TControlTopics, 42> kControls{{
    {"Edit1", {"elevation"}},
    {"Label4", {"elevation"}},
    {"Label2", {"degMark", "elevation"}},
    {"ScrollBar1", {"scroll"}},
    {"Label6", {"scroll"}},
    {"Label7", {"scroll"}},
    {"Label8", {"scroll"}},
    {"Label11", {"degMark", "scroll"}},
    {"Edit2", {"distance"}},
    {"Label5", {"distance"}},
    {"Label10", {"yHeading"}},
    {"Label12", {"xHeading"}},
    {"Edit3", {"xInterval"}},
    {"Label9", {"xInterval"}},
    {"Edit4", {"xNumber"}},
    {"Label1", {"xNumber"}},
    {"Edit5", {"moveY"}},
    {"Label3", {"moveY"}},
    {"Edit6", {"yInterval"}},
    {"Label13", {"yInterval"}},
    {"Edit7", {"yNumber"}},
    {"Label14", {"yNumber"}},
    {"Edit8", {"moveX"}},
    {"Label15", {"moveX"}},
    {"Label16", {"slantHeading", "first"}},
    {"Label23", {"slantHeading", "second"}},
    {"Edit9", {"first", "slantInterval"}},
    {"Edit10", {"first", "slantNumber"}},
    {"Edit11", {"first", "slopeNum"}},
    {"Edit13", {"first", "slopeDen"}},
    {"Edit12", {"first", "slantMove"}},
    {"Edit14", {"second", "slantInterval"}},
    {"Edit15", {"second", "slantNumber"}},
    {"Edit16", {"second", "slopeNum"}},
    {"Edit17", {"second", "slopeDen"}},
    {"Edit18", {"second", "slantMove"}},
    {"Label17", {"slantInterval"}},
    {"Label18", {"slantNumber"}},
    {"Label19", {"slantMove"}},
    {"Label20", {"slopeRow", "slopeNum"}},
    {"Label21", {"first", "slopeDen"}},
    {"Label22", {"second", "slopeDen"}},
}};

const THelp* Topic(const char* name) {
  for (const THelp& h : kTopics)
    if (std::strcmp(h.topic, name) == 0) return &h;
  return nullptr;
}

}  // namespace

QString ControlHelp(const char* controlName) {
  for (const TControlTopics& c : kControls) {
    if (std::strcmp(c.control, controlName) != 0) continue;
    QString text;
    bool numberForms = false;
    for (const char* topic : c.topics) {
      if (!topic) continue;
      const THelp* h = Topic(topic);
      if (!text.isEmpty()) text += ' ';
      text += QString::fromUtf8(h->text);
      numberForms = numberForms || h->numberForms;
    }
    if (numberForms) text += QString::fromUtf8(kNumberForms);
    return text;
  }
  return {};
}

void ApplyControlHelp(QWidget* panel) {
  for (const TControlTopics& c : kControls) {
    // As rich text, so that the tooltip wraps its lines.
    const QString html = "<qt>" + ControlHelp(c.control).toHtmlEscaped().replace('\n', "<br>") + "</qt>";
    if (QWidget* control = panel->findChild<QWidget*>(c.control)) control->setToolTip(html);
  }
}

}  // namespace pexolar
