#pragma once
// File names made from a template with fields, one name per row of a
// conditions table: "stim-{elevation-deg}-{row:04}.png". A field is {row}
// (the row's number, from 1) or a parameter's option name (the row's value
// of it, in decimal); ":0N" after the name pads the number with zeros to N
// digits ("-0030" for -30 at :05). "{{" and "}}" stand for braces.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_params.h"

namespace pexolar {

class TNameTemplate {
 public:
  // The template of a text; nothing, with the reason in why, for an unknown
  // field, a bad width or a lone brace.
  static std::optional<TNameTemplate> Parse(const std::string& text, std::string& why);

  // The name of one row.
  std::string NameOf(int64_t row, const TDrawParams& params) const;

 private:
  struct TPiece {
    std::string literal;             // text before the field
    std::optional<size_t> param;     // the field's parameter; nothing for {row}
    bool field = false;              // false for the text after the last field
    int width = 0;                   // digits, zero-padded
  };
  std::vector<TPiece> pieces_;
};

}  // namespace pexolar
