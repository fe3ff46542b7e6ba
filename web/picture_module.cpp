// The WebAssembly module behind the page: the parameter table, the
// projections, one pass at a time with its readout, overlay, description and
// files, all from the same C++ as the desktop. The page's worker (site/picture_worker.js) calls it.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "core/errors.h"
#include "export/params/lessons.h"
#include "export/params/long_lines.h"
#include "export/params/param_collector.h"
#include "export/formats/palette.h"
#include "export/params/param_file.h"
#include "export/formats/picture_info.h"
#include "export/formats/svg_file.h"
#include "render/fast_pass.h"
#include "render/picture_layout.h"
#include "render/picture_overlay.h"
#include "render/picture_session.h"
#include "render/room_faces.h"
#include "web/field_text.h"

namespace pexolar {

namespace {

using emscripten::val;

// A short English explanation beside the program's message.
std::string ExplanationOf(const std::exception& error, const std::optional<std::string>& field) {
  if (dynamic_cast<const EConvertError*>(&error)) {
    if (field)
      return "The field " + *field +
             " must hold a whole number: decimal digits with an optional sign, or hexadecimal after $, x or 0x.";
    return "A field does not hold a whole number.";
  }
  if (dynamic_cast<const EZeroDivide*>(&error))
    return "Division by zero: a slanted family's slope has the denominator 0. The picture keeps what was drawn before.";
  if (dynamic_cast<const EInvalidOp*>(&error))
    return "An invalid real operation (such as 0 / 0) ended the pass. The picture keeps what was drawn before.";
  if (dynamic_cast<const EOverflow*>(&error))
    return "A real result went beyond the range the program computes in.";
  return "The pass could not be completed.";
}

// The 18 texts from the page, each a string or the bytes of one (the worker
// sends bytes, so that a text that is not well-formed arrives as it is).
TParamTexts TextsOf(const val& textList) {
  TParamTexts texts;
  for (size_t i = 0; i < kDrawParamCount; ++i) texts[i] = textList[i].as<std::string>();
  return texts;
}

// The first text that cannot be taken, as {state: "refused", field, message},
// or nothing when all can.
std::optional<val> Refusal(const TParamTexts& texts) {
  for (size_t i = 0; i < kDrawParamCount; ++i) {
    const std::string fault = FieldTextFault(kDrawParamFields[i].optionName, texts[i]);
    if (fault.empty()) continue;
    val result = val::object();
    result.set("state", "refused");
    result.set("field", std::string(kDrawParamFields[i].optionName));
    result.set("message", fault);
    return result;
  }
  return std::nullopt;
}

val Texts(const TParamTexts& texts) {
  val list = val::array();
  for (const std::string& t : texts) list.call<void>("push", t);
  return list;
}

// The faces of a room from the page: a list in kWallFaces order, each null
// (no such face) or its seven numbers in kFaceNumbers order.
TRoomWalls WallsOf(const val& faceList) {
  TRoomWalls walls;
  if (faceList.isUndefined() || faceList.isNull()) return walls;
  for (size_t w = 0; w < kWallFaces.size(); ++w) {
    const val numbers = faceList[w];
    if (numbers.isUndefined() || numbers.isNull()) continue;
    TFaceLines& face = walls.faces[w].emplace();
    for (size_t n = 0; n < kFaceNumbers.size(); ++n) face.*kFaceNumbers[n].member = numbers[n].as<int32_t>();
  }
  return walls;
}

// The faces as the page takes them: the list WallsOf reads.
val FaceList(const TRoomWalls& walls) {
  val list = val::array();
  for (const std::optional<TFaceLines>& face : walls.faces) {
    if (!face) {
      list.call<void>("push", val::null());
      continue;
    }
    val numbers = val::array();
    for (const TFaceNumber& number : kFaceNumbers) numbers.call<void>("push", (*face).*number.member);
    list.call<void>("push", numbers);
  }
  return list;
}

// The layout of a projection the page offers, with the gaze turned by yaw
// and roll (whole degrees; both 0 for the program's own gaze) and the faces
// of a room (none: the plane alone).
TPictureLayout LayoutOf(const std::string& projectionName, int32_t yawDeg, int32_t rollDeg, const val& faceList) {
  const std::optional<TProjection> projection = ProjectionFromName(projectionName);
  if (!projection) throw std::invalid_argument("not a projection: " + projectionName);  // the page offers only known names
  TPictureLayout layout;
  layout.projection = *projection;
  layout.turn = {yawDeg, rollDeg};
  layout.walls = WallsOf(faceList);
  return layout;
}

// The turn in words, for the picture's description; "" for a straight gaze.
std::string TurnWords(const TGazeTurn& turn) {
  if (turn.IsStraight()) return "";
  return " The gaze is turned by a yaw of " + std::to_string(turn.yawDeg) + " degrees and a roll of " +
         std::to_string(turn.rollDeg) + " degrees.";
}

// The room's faces in words, for the picture's description; "" for the plane alone.
std::string RoomWords(const TRoomWalls& walls) {
  std::string words;
  for (TRoomFace face : kWallFaces)
    if (const std::optional<TFaceLines>& lines = walls.Of(face))
      words += std::string(words.empty() ? "" : ", ") + "the " + NamesOf(face).words + " at a distance of " +
               std::to_string(lines->distance);
  return words.empty() ? "" : " Beside the floor, the room shows " + words + ".";
}

// Glue between the page and the picture session: the session holds the
// picture and answers for it, as it does in the window and the command line.
class TPicturePage {
 public:
  // Runs a pass with the 18 texts (in the table's order) in the named
  // projection (one of projections()), the gaze turned by yawDeg and
  // rollDeg, the room's faces as FaceList gives them, and returns {state: "done"|"error",
  // message, explanation, field, description, passMs}; field is the option
  // name of the field at fault, or null. The picture stays 500 pixels. Texts
  // that no file could carry are refused, {state: "refused", field, message},
  // and the last picture stays as it was.
  val Draw(const val& textList, const std::string& projectionName, int32_t yawDeg, int32_t rollDeg,
           const val& faceList) {
    const TParamTexts texts = TextsOf(textList);
    if (std::optional<val> refusal = Refusal(texts)) return *refusal;
    const TPictureLayout layout = LayoutOf(projectionName, yawDeg, rollDeg, faceList);
    const auto start = std::chrono::steady_clock::now();
    session_.Draw(texts, layout, [&](TCanvas& canvas, const TReadDrawParams& read) {
      RunFastDrawingPass(canvas, read, nullptr, layout);
    });
    // The pass alone, as the native benchmark times it.
    const double passMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    val result = val::object();
    result.set("field", val::null());
    if (const std::optional<TPassFault>& fault = session_.Fault()) {
      result.set("state", "error");
      result.set("message", fault->message);
      if (fault->field) result.set("field", std::string(fault->field->optionName));
      try {
        session_.RethrowError();
      } catch (const std::exception& e) {
        result.set("explanation", ExplanationOf(e, fault->field ? std::optional<std::string>(fault->field->optionName)
                                                                : std::nullopt));
      }
    } else {
      result.set("state", "done");
    }
    result.set("passMs", passMs);
    result.set("description", session_.Description() + TurnWords(layout.turn) + RoomWords(layout.walls));
    return result;
  }

  // Takes back a picture a pass drew, with its texts, projection, turn and faces, as RGBA
  // bytes row by row: a new module then answers for the picture on the page
  // (its readout, overlay and files) without drawing it again. False when
  // the texts or the pixels are not such a picture's.
  bool Restore(const val& textList, const std::string& projectionName, int32_t yawDeg, int32_t rollDeg,
               const val& faceList, const val& rgbaBytes) {
    const TParamTexts texts = TextsOf(textList);
    if (Refusal(texts)) return false;
    const std::vector<uint8_t> rgba = emscripten::convertJSArrayToNumberVector<uint8_t>(rgbaBytes);
    const TPictureLayout layout = LayoutOf(projectionName, yawDeg, rollDeg, faceList);
    if (rgba.size() != static_cast<size_t>(layout.size) * static_cast<size_t>(layout.size) * 4) return false;
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) rgb.insert(rgb.end(), {rgba[p], rgba[p + 1], rgba[p + 2]});
    return session_.Adopt(texts, layout, TCanvas(layout.size, layout.size, std::move(rgb)));
  }

  // The picture as RGBA bytes, row by row (a view into the module's memory,
  // valid until the next call).
  val Rgba() {
    const std::vector<uint8_t>& rgb = session_.Canvas().Rgb();
    rgba_.resize(rgb.size() / 3 * 4);
    for (size_t p = 0, q = 0; p < rgb.size(); p += 3, q += 4) {
      rgba_[q] = rgb[p];
      rgba_[q + 1] = rgb[p + 1];
      rgba_[q + 2] = rgb[p + 2];
      rgba_[q + 3] = 255;
    }
    return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
  }

  // The readout's text for pixel (column, row), as the desktop shows it.
  std::string Readout(int column, int row) {
    const TCanvas& canvas = session_.Canvas();
    if (column < 0 || row < 0 || column >= canvas.Width() || row >= canvas.Height()) return "";
    return session_.ReadoutAt(column, row);
  }

  // The overlay's parts (TOverlayPart bits) as {rgba, labels}: its strokes and
  // rings as a transparent RGBA layer, its labels placed at labelSize (0: the
  // files' size) as {text, colour, size, lines: [{x, y, text}]}.
  val Overlay(unsigned parts, double labelSize) {
    val result = val::object();
    TCanvas layer;
    std::vector<uint8_t> rgba(static_cast<size_t>(layer.Width()) * layer.Height() * 4, 0);
    val labels = val::array();
    if (const std::optional<TPictureOverlay> overlay = session_.Overlay(parts, labelSize)) {
      DrawPictureOverlay(layer, *overlay);
      const std::vector<uint8_t>& rgb = layer.Rgb();
      for (size_t p = 0, q = 0; p < rgb.size(); p += 3, q += 4) {
        if (rgb[p] == 255 && rgb[p + 1] == 255 && rgb[p + 2] == 255) continue;
        rgba[q] = rgb[p];
        rgba[q + 1] = rgb[p + 1];
        rgba[q + 2] = rgb[p + 2];
        rgba[q + 3] = 255;
      }
      for (const TOverlayLabel& label : overlay->labels) {
        val l = val::object();
        l.set("text", label.text);
        l.set("size", label.size);
        val lines = val::array();
        for (const TLabelLine& line : LabelLines(label)) {
          val each = val::object();
          each.set("x", line.baseline.x);
          each.set("y", line.baseline.y);
          each.set("text", std::string(line.text));
          lines.call<void>("push", each);
        }
        l.set("lines", lines);
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", label.colour.r, label.colour.g, label.colour.b);
        l.set("colour", std::string(colour));
        labels.call<void>("push", l);
      }
    }
    overlay_ = std::move(rgba);
    result.set("rgba", val(emscripten::typed_memory_view(overlay_.size(), overlay_.data())));
    result.set("labels", labels);
    return result;
  }

  // The picture as the desktop's SVG file, the parameters, turn and faces inside.
  std::string Svg() {
    const std::vector<uint8_t> bytes = EncodeSvg(session_.Canvas(), Info());
    return std::string(bytes.begin(), bytes.end());
  }

  // What a PNG file of the picture holds, as the desktop writes it:
  // {palette: [r,g,b,...] or null, indices (one a pixel) or rgb, texts:
  // [[key, value], ...]}; the page packs and compresses it.
  val PngParts() {
    const TCanvas& canvas = session_.Canvas();
    val result = val::object();
    if (const auto palette = PaletteOf(canvas)) {
      val colours = val::array();
      for (const TColor& c : *palette) {
        colours.call<void>("push", c.r);
        colours.call<void>("push", c.g);
        colours.call<void>("push", c.b);
      }
      result.set("palette", colours);
      pngPixels_ = PaletteIndices(canvas, *palette);
    } else {
      result.set("palette", val::null());
      pngPixels_ = canvas.Rgb();
    }
    result.set("pixels", val(emscripten::typed_memory_view(pngPixels_.size(), pngPixels_.data())));
    val texts = val::array();
    for (const auto& [name, text] : Info().TextEntries()) texts.call<void>("push", Pair(name, text));
    result.set("texts", texts);
    return result;
  }

 private:
  // What the picture's files record: its texts, turn and faces, as the desktop records them.
  TPictureInfo Info() const {
    TPictureInfo info;
    info.texts = session_.Texts();
    info.turn = session_.Layout().turn;
    info.walls = session_.Layout().walls;
    return info;
  }

  static val Pair(const std::string& key, const std::string& value) {
    val pair = val::array();
    pair.call<void>("push", key);
    pair.call<void>("push", value);
    return pair;
  }

  TPictureSession session_;
  std::vector<uint8_t> rgba_, overlay_, pngPixels_;
};

// The parameter table: [{name, control, option, defaultText, meaning}].
val ParamFields() {
  val list = val::array();
  for (const TDrawParamField& f : kDrawParamFields) {
    val row = val::object();
    row.set("name", std::string(f.name));
    row.set("control", std::string(f.control));
    row.set("option", std::string(f.optionName));
    row.set("defaultText", std::string(f.defaultText));
    row.set("meaning", std::string(f.meaning));
    list.call<void>("push", row);
  }
  return list;
}

// The projections' names in the order they are offered, the default first.
static_assert(kProjections[0] == TPictureLayout{}.projection, "the page takes the first projection for the default");
val ProjectionNames() {
  val list = val::array();
  for (const TProjection p : kProjections) list.call<void>("push", std::string(ProjectionName(p)));
  return list;
}

// The lessons: [{name, caption, question, answer, overlay, texts, turn:
// {yaw, roll}, walls}], overlay the parts (the page's overlay boxes' values)
// that show its point, walls its room's faces as FaceList gives them.
val LessonList() {
  val list = val::array();
  for (const TLesson& lesson : Lessons()) {
    const TParamFile file = *LessonFile(lesson.name);
    val row = val::object();
    row.set("name", lesson.name);
    row.set("caption", lesson.caption);
    row.set("question", lesson.question);
    row.set("answer", lesson.answer);
    row.set("overlay", lesson.overlay);
    row.set("texts", Texts(file.texts));
    val turn = val::object();
    turn.set("yaw", file.turn.yawDeg);
    turn.set("roll", file.turn.rollDeg);
    row.set("turn", turn);
    row.set("walls", FaceList(file.walls));
    list.call<void>("push", row);
  }
  return list;
}

// What the page says under a lesson's caption after a pass drawn from these
// texts, turn and faces: "" while they are the lesson's (or for no such lesson).
std::string ChangedSinceLessonNamed(const std::string& name, const val& textList, int32_t yawDeg, int32_t rollDeg,
                                    const val& faceList) {
  const TLesson* lesson = LessonNamed(name);
  return lesson ? ChangedSinceLesson(*lesson, TParamFile{TextsOf(textList), {yawDeg, rollDeg}, WallsOf(faceList)}) : "";
}

// The faces beside the floor, in the order the page's lists take them:
// [{key, words}], and their seven numbers: [{name, meaning, defaultValue}].
val RoomFaces() {
  val list = val::array();
  for (TRoomFace face : kWallFaces) {
    val row = val::object();
    row.set("key", std::string(NamesOf(face).key));
    row.set("words", std::string(NamesOf(face).words));
    list.call<void>("push", row);
  }
  return list;
}

val FaceNumbers() {
  val list = val::array();
  const TFaceLines defaults;
  for (const TFaceNumber& number : kFaceNumbers) {
    val row = val::object();
    row.set("name", std::string(number.name));
    row.set("meaning", std::string(number.meaning));
    row.set("defaultValue", defaults.*number.member);
    list.call<void>("push", row);
  }
  return list;
}

// A yaw's, roll's or face number's text as a parameter file reads it (a
// whole number, as the parameter fields take one), or null when it is not one.
val WholeNumber(const std::string& text) {
  try {
    return val(TextToInteger(text));
  } catch (const EConvertError&) {
    return val::null();
  }
}

bool LinesReach(const val& textList) { return LinesReachVanishingPoints(TextsOf(textList)); }

// "Reach the vanishing points" chosen: {texts, before}, before what the
// lengthened fields held (four texts or nulls), to hand back next time.
val SwitchLines(const val& textList, const val& beforeList) {
  TShortLineTexts before;
  for (size_t i = 0; i < before.size(); ++i)
    if (beforeList[i].isString()) before[i] = beforeList[i].as<std::string>();
  const TParamTexts texts = SwitchLongLines(TextsOf(textList), before);
  val kept = val::array();
  for (const std::optional<std::string>& text : before) kept.call<void>("push", text ? val(*text) : val::null());
  val result = val::object();
  result.set("texts", Texts(texts));
  result.set("before", kept);
  return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(pexolar_page) {
  emscripten::class_<TPicturePage>("PicturePage")
      .constructor<>()
      .function("draw", &TPicturePage::Draw)
      .function("restore", &TPicturePage::Restore)
      .function("rgba", &TPicturePage::Rgba)
      .function("readout", &TPicturePage::Readout)
      .function("overlay", &TPicturePage::Overlay)
      .function("svg", &TPicturePage::Svg)
      .function("pngParts", &TPicturePage::PngParts);
  emscripten::function("paramFields", &ParamFields);
  emscripten::function("projections", &ProjectionNames);
  emscripten::function("lessons", &LessonList);
  emscripten::function("changedSinceLesson", &ChangedSinceLessonNamed);
  emscripten::function("linesReachVanishingPoints", &LinesReach);
  emscripten::function("switchLongLines", &SwitchLines);
  emscripten::function("fieldTextFault", &FieldTextFault);
  emscripten::function("wholeNumber", &WholeNumber);
  emscripten::function("roomFaces", &RoomFaces);
  emscripten::function("faceNumbers", &FaceNumbers);
  emscripten::constant("maxTextBytes", static_cast<int>(kMaxParamValueBytes));
}

}  // namespace pexolar
