/*
 * Maps the form's designed faces and colours to Qt values. StandInFont picks a list of families
 * for each face, adds weight and stretch where the face needs them, and sets the pixel height.
 * TFontFace::None goes to FormFont instead. TextColor gives fixed RGB values for the named colours
 * and the palette's WindowText for everything else.
 */
#include "app/stand_in_fonts.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

namespace pexolar {

QFont StandInFont(TFontFace face, int pixels) {
  QFont font;
  switch (face) {
    case TFontFace::Impact:
      // Qt tries the families in order and uses the first one that is installed.
      font.setFamilies({"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"});
      font.setWeight(QFont::Bold);
      // Impact is far narrower than any installed sans; squeezing keeps the
      // captions inside the room the layout gives them.
      font.setStretch(QFont::ExtraCondensed);
      break;
    case TFontFace::DfGothic:
      font.setFamilies({"Noto Sans CJK JP", "Noto Sans CJK SC", "DejaVu Sans"});
      font.setWeight(QFont::Bold);
      break;
    case TFontFace::CourierNew:
      font.setFamilies({"Liberation Mono", "DejaVu Sans Mono"});
      break;
    case TFontFace::None:
      // The pixels argument is ignored here: the form font is always 11 pixels.
      return FormFont();
  }
  font.setPixelSize(pixels);
  return font;
}

QFont FormFont() {
  QFont font;
  font.setFamilies({"Liberation Sans", "DejaVu Sans"});
  font.setPixelSize(11);
  return font;
}

QColor TextColor(TTextColor color) {
  switch (color) {
    case TTextColor::Black:
      return QColor(0, 0, 0);
    case TTextColor::Red:
      return QColor(255, 0, 0);
    case TTextColor::Blue:
      return QColor(0, 0, 255);
    case TTextColor::Yellow:
      return QColor(255, 255, 0);
    case TTextColor::Maroon:
      return QColor(128, 0, 0);
    case TTextColor::WindowText:
      break;
  }
  // Reached for WindowText and for any value the switch does not name.
  return QGuiApplication::palette().color(QPalette::WindowText);
}

}  // namespace pexolar
