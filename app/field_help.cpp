/*
 * Holds the help for the parameter panel in two tables: kTopics keeps each explanation once, and
 * kControls lists by object name the one or two topics each control explains. ControlHelp joins a
 * control's topic texts and adds the note on number forms when any of its topics asks for it, and
 * ControlName joins the topics' short names. ApplyControlHelp turns the help into tooltips.
 * ApplyControlAccess puts the same texts on the non-caption widgets for screen readers and links
 * captions to their fields through kBuddies. Every lookup compares names with strcmp in a linear
 * scan.
 */
#include "app/field_help.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>

namespace pexolar {

namespace {

// How every field reads its text.
const char* const kNumberForms =
    "\nType a whole number: decimal with an optional sign (-45, +45), or hexadecimal after $, x or 0x, "
    "read as a 32-bit two's-complement pattern ($2D is 45, $FFFFFFFF is -1).";

// One explanation, looked up by its topic key. A null name means the topic adds nothing to a
// control's short name.
struct THelp {
  const char* topic;  // what a control is about
  const char* text;
  // When any of a control's topics sets this, ControlHelp appends kNumberForms once, whichever
  // topic asked for it.
  bool numberForms;   // a field, or a caption of one
  const char* name = nullptr;  // what a screen reader calls it, where it names a control
};

// Topics, each explained once.
const std::array<THelp, 25> kTopics{{
    {"elevation",
     "仰角 (elevation): elevation of the gaze, in whole degrees. 0 looks straight at the plane, 90 along it; "
     "the gaze turns toward +y. The scroll bar sets 0 to 90; any whole number may be typed: a negative "
     "elevation turns the gaze toward -y, one beyond 90 turns it past the plane.",
     true, "elevation (仰角), in degrees"},
    {"scroll",
     "Elevation scroll bar: 0 to 90 degrees in steps of 15. Every change writes the value into the elevation "
     "field and redraws at once. Typing an elevation does not move the bar.",
     false, "elevation scroll bar"},
    {"distance",
     "面までの距離 (distance to the plane): from the eye to the plane, in plane units (the sample points are "
     "one unit apart). 0 puts the eye on the plane: at elevation 0 nothing is drawn. A negative distance "
     "puts the plane behind the eye: its points are drawn between the two circles.",
     true, "distance to the plane (面までの距離)"},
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
     true, "interval of x, lines parallel to the y axis"},
    {"xNumber",
     "number of x: lines parallel to the y axis on each side of the centre line x = 0 (1 draws three lines). "
     "0 or a negative number draws none of them, not even the centre line.",
     true, "number of x, lines parallel to the y axis"},
    {"moveY",
     "move y: half-length of each line parallel to the y axis; samples run from y = +move y down to "
     "-move y, one plane unit apart. 0 gives one point per line (y = 0); a negative value draws no point.",
     true, "move y, lines parallel to the y axis"},
    {"yInterval",
     "of y (interval): spacing in y between neighbouring lines parallel to the x axis, in plane units. "
     "0 puts every line on the x axis; a negative spacing gives the same lines in mirrored order.",
     true, "interval of y, lines parallel to the x axis"},
    {"yNumber",
     "of y (number): lines parallel to the x axis on each side of the centre line y = 0 (1 draws three lines). "
     "0 or a negative number draws none of them, not even the centre line.",
     true, "number of y, lines parallel to the x axis"},
    {"moveX",
     "x (move x): half-length of each line parallel to the x axis; samples run from x = +move x down to "
     "-move x, one plane unit apart. 0 gives one point per line (x = 0); a negative value draws no point.",
     true, "move x, lines parallel to the x axis"},
    {"slantHeading",
     "y = ax + b: a family of parallel slanted lines with slope a = numerator / denominator and intercepts "
     "b = j × interval for j = -number..number. The left column is the first family, the right the second.",
     false},
    {"slantInterval",
     "interval of y: step of the intercept b between neighbouring slanted lines, in plane units "
     "(line j has b = j × interval). 0 draws every line over the centre line y = a x; a negative interval "
     "gives the same lines in mirrored order.",
     true, "interval of y"},
    {"slantNumber",
     "number of y: slanted lines on each side of the centre line y = a x (1 draws three lines). "
     "0 switches the family off: no line, and the slope is not divided out; a negative number also draws none.",
     true, "number of y"},
    {"slopeNum",
     "a (numerator): the slope is a = numerator / denominator. 0 gives horizontal lines; "
     "a negative numerator makes the lines fall to the right.",
     true, "slope numerator a"},
    {"slopeDen",
     "/ (denominator of the slope a). A negative denominator changes the slope's sign. 0 is an error once the "
     "family has lines: the pass stops at the family's first sample with a division-by-zero message "
     "(0 / 0: an invalid operation).",
     true, "slope denominator"},
    {"slantMove",
     "move x: half-length of the slanted lines: samples at every whole x from -move x to +move x, with "
     "y = a x + b rounded to the nearest whole number (halves to the even one). 0 gives one sample per line, "
     "at x = 0; a negative value draws no sample.",
     true, "move x"},
    {"first", "First slanted family (left column).", false, "first family y = ax + b"},
    {"second", "Second slanted family (right column).", false, "second family y = ax + b"},
    {"slopeRow", "a: the slope of the slanted lines, numerator / denominator, for each family.", false},
    {"degMark", "Elevation in degrees.", false},
    {"draw", "Draws the picture from the fields' texts as they are now (also F5). Typing into a field draws nothing.",
     false, "draw lines"},
    {"save",
     "Saves the picture under a name you choose (also Ctrl+S), in the format the name asks for: .png, .svg, .pdf "
     "or .gif, and a 24-bit BMP for any other name.",
     false, "save image"},
    {"close", "Closes the window and ends the program.", false, "Close"},
    {"picture",
     "The lines' images on the retina, 500 by 500 pixels: the gaze is the red centre, the inner circle lies 90 "
     "degrees from it, the outer circle straight behind the eye. The Menu key or Shift+F10 opens the picture's "
     "menu.",
     false, "retina picture"},
}};

// Which topics each control explains, in order.
struct TControlTopics {
  const char* control;
  std::array<const char*, 2> topics;
};

// Each row gives one or two topic keys. With one key, the second slot of the std::array is
// value-initialized to nullptr, which both ControlName and ControlHelp skip. ControlHelp uses
// Topic's result without a null check, so every non-null key here has to name a kTopics entry.
const std::array<TControlTopics, 46> kControls{{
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
    {"Button1", {"draw"}},
    {"Button2", {"save"}},
    {"Button4", {"close"}},
    {"Image1", {"picture"}},
}};

// Controls whose help is no tooltip: over the picture the readout follows
// the pointer instead.
const std::array<const char*, 1> kNoTooltip{"Image1"};

// Each caption and the control it labels, for screen readers. Captions of a
// whole column or row label no single field.
struct TBuddy {
  const char* caption;
  const char* control;
};
// The row captions Label17 to Label20, shared by both families, link to the first family's fields.
// Of the second family's fields, only the denominator Edit17 gets a caption, Label22.
const std::array<TBuddy, 15> kBuddies{{
    {"Label4", "Edit1"},   {"Label11", "ScrollBar1"}, {"Label5", "Edit2"},   {"Label9", "Edit3"},
    {"Label1", "Edit4"},   {"Label3", "Edit5"},       {"Label13", "Edit6"},  {"Label14", "Edit7"},
    {"Label15", "Edit8"},  {"Label17", "Edit9"},      {"Label18", "Edit10"}, {"Label20", "Edit11"},
    {"Label21", "Edit13"}, {"Label19", "Edit12"},     {"Label22", "Edit17"},
}};

// Linear scan by key; nullptr when no topic has that key.
const THelp* Topic(const char* name) {
  for (const THelp& h : kTopics)
    if (std::strcmp(h.topic, name) == 0) return &h;
  return nullptr;
}

// The same scan over kControls. It gives nullptr for a control without help, which ControlName
// turns into an empty name.
const TControlTopics* ControlTopics(const char* controlName) {
  for (const TControlTopics& c : kControls)
    if (std::strcmp(c.control, controlName) == 0) return &c;
  return nullptr;
}

}  // namespace

QString ControlName(const char* controlName) {
  const TControlTopics* c = ControlTopics(controlName);
  if (!c) return {};
  // The most particular topic comes last in the list and first in the name.
  QStringList parts;
  for (const char* topic : c->topics) {
    // Prepending reverses the list order. Edit10 lists "first" and then "slantNumber", giving
    // "number of y, first family y = ax + b". Label20 lists "slopeRow", which has no name, and
    // then "slopeNum", giving just "slope numerator a".
    if (const THelp* h = topic ? Topic(topic) : nullptr; h && h->name) parts.prepend(QString::fromUtf8(h->name));
  }
  return parts.join(", ");
}

// Returns from the first matching row; a name with no row falls through to the empty result.
QString ControlHelp(const char* controlName) {
  for (const TControlTopics& c : kControls) {
    if (std::strcmp(c.control, controlName) != 0) continue;
    QString text;
    bool numberForms = false;
    for (const char* topic : c.topics) {
      if (!topic) continue;
      const THelp* h = Topic(topic);
      // The topic texts run on in one paragraph, joined by a single space.
      if (!text.isEmpty()) text += ' ';
      text += QString::fromUtf8(h->text);
      numberForms = numberForms || h->numberForms;
    }
    // kNumberForms begins with a newline, so the note always starts its own line. Label2, for
    // example, gives the degMark text, a space, the elevation text and then the note, since
    // elevation sets numberForms.
    if (numberForms) text += QString::fromUtf8(kNumberForms);
    return text;
  }
  return {};
}

// Needs the panel's children to exist already, because a control created later gets no tooltip.
void ApplyControlHelp(QWidget* panel) {
  for (const TControlTopics& c : kControls) {
    // Controls in kNoTooltip get no tooltip, but they still get their accessible texts from
    // ApplyControlAccess.
    if (std::find_if(kNoTooltip.begin(), kNoTooltip.end(),
                     [&c](const char* name) { return std::strcmp(name, c.control) == 0; }) != kNoTooltip.end()) {
      continue;
    }
    // As rich text, so that the tooltip wraps its lines.
    const QString html = "<qt>" + ControlHelp(c.control).toHtmlEscaped().replace('\n', "<br>") + "</qt>";
    // findChild searches all descendants, and a control missing from the panel is skipped
    // silently.
    if (QWidget* control = panel->findChild<QWidget*>(c.control)) control->setToolTip(html);
  }
}

void ApplyControlAccess(QWidget* panel) {
  for (const TControlTopics& c : kControls) {
    QWidget* control = panel->findChild<QWidget*>(c.control);
    // Captions speak their own text.
    if (!control || qobject_cast<QLabel*>(control)) continue;
    control->setAccessibleName(ControlName(c.control));
    // The description is the full plain help text, with the newline and the number note included,
    // not the tooltip's HTML.
    control->setAccessibleDescription(ControlHelp(c.control));
  }
  for (const TBuddy& b : kBuddies) {
    // findChild<QLabel*> yields nullptr if the caption object is not a QLabel, and then no buddy
    // is set.
    auto* caption = panel->findChild<QLabel*>(b.caption);
    QWidget* control = panel->findChild<QWidget*>(b.control);
    if (caption && control) caption->setBuddy(control);
  }
}

}  // namespace pexolar
