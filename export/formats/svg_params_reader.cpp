#include "export/formats/svg_params_reader.h"

#include "export/formats/gif_params_reader.h"
#include "export/params/param_file.h"
#include "export/params/utf8.h"

namespace pexolar {

namespace {

constexpr size_t kLongestEntity = 16;  // "&#x0010FFFF;" and the like

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Passes over everything up to and including the terminator; false at the end.
bool SkipPast(TByteSource& source, std::string_view terminator) {
  size_t matched = 0;
  for (int c = source.Get(); c >= 0; c = source.Get()) {
    // Every terminator used here has no proper prefix that is also its
    // suffix except runs of its first character, handled by staying matched.
    if (static_cast<char>(c) == terminator[matched]) {
      if (++matched == terminator.size()) return true;
    } else if (matched > 0 && static_cast<char>(c) == terminator[0] && terminator[matched - 1] == terminator[0]) {
      // "--->" or "]]]>": the run goes on
    } else {
      matched = static_cast<char>(c) == terminator[0] ? 1 : 0;
    }
  }
  return false;
}

// The code point as UTF-8, or nothing for one XML does not allow.
std::optional<std::string> Utf8Of(unsigned long cp) {
  const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
  if (!allowed) return std::nullopt;
  std::string out;
  AppendUtf8(out, static_cast<uint32_t>(cp));
  return out;
}

// What an entity's name (between "&" and ";") stands for, or nothing.
std::optional<std::string> EntityText(const std::string& name) {
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x';
  const std::string digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  unsigned long cp = 0;
  for (char c : digits) {
    const int d = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
  }
  return Utf8Of(cp);
}

// A tag after its "<" (or "</"): its name, then everything to its ">",
// attribute values in quotes included. selfClosing tells "<a/>".
bool ReadTag(TByteSource& source, std::string& name, bool& selfClosing) {
  name.clear();
  int c = source.Get();
  while (c >= 0 && !IsSpace(c) && c != '>' && c != '/') {
    if (name.size() < 64) name.push_back(static_cast<char>(c));
    c = source.Get();
  }
  int last = 0;
  while (c >= 0 && c != '>') {
    if (c == '"' || c == '\'') {
      const char quote = static_cast<char>(c);
      if (!SkipPast(source, std::string_view(&quote, 1))) return false;
    }
    if (!IsSpace(c)) last = c;
    c = source.Get();
  }
  selfClosing = last == '/';
  return c == '>';
}

}  // namespace

std::optional<std::string> ReadSvgParamsText(TByteSource& source, const std::string& fileName) {
  const auto fail = [&](const std::string& why) { return EParamsError(fileName + ": " + why); };
  int metadataDepth = 0;
  bool inParams = false;
  std::string text, name;
  const auto appendRun = [&](size_t count, char c) {
    if (count > kLongestEmbeddedParams - text.size())
      throw fail("the parameters in the picture are longer than " + std::to_string(kLongestEmbeddedParams) + " bytes");
    text.append(count, c);
  };
  for (int c = source.Get(); c >= 0; c = source.Get()) {
    if (c == '&' && inParams) {
      std::string entity;
      for (c = source.Get(); c >= 0 && c != ';' && entity.size() <= kLongestEntity; c = source.Get())
        entity.push_back(static_cast<char>(c));
      const std::optional<std::string> decoded = c == ';' ? EntityText(entity) : std::nullopt;
      if (!decoded) throw fail("the parameters hold an entity that is not allowed: &" + ShownInMessage(entity, 16) + (c == ';' ? ";" : ""));
      for (char d : *decoded) appendRun(1, d);
      continue;
    }
    if (c != '<') {
      if (inParams) appendRun(1, static_cast<char>(c));
      continue;
    }
    c = source.Peek();
    if (c == '?') {
      if (!SkipPast(source, "?>")) break;
      continue;
    }
    if (c == '!') {
      source.Get();
      const std::span<const uint8_t> ahead = source.Look(7);
      const std::string_view next(reinterpret_cast<const char*>(ahead.data()), ahead.size());
      if (next.starts_with("--")) {
        if (!SkipPast(source, "-->")) break;
      } else if (next.starts_with("[CDATA[")) {
        source.Skip(7);
        // Its text stands for itself; it counts only inside the parameters.
        size_t brackets = 0;
        for (int d = source.Get(); d >= 0; d = source.Get()) {
          if (d == ']') {
            ++brackets;
            continue;
          }
          if (d == '>' && brackets >= 2) {
            if (inParams) appendRun(brackets - 2, ']');
            break;
          }
          if (inParams) {
            appendRun(brackets, ']');
            appendRun(1, static_cast<char>(d));
          }
          brackets = 0;
        }
      } else {
        // The document type, its internal subset in brackets included.
        int depth = 0;
        for (int d = source.Get(); d >= 0; d = source.Get()) {
          if (d == '[') ++depth;
          else if (d == ']') --depth;
          else if (d == '>' && depth <= 0) break;
        }
      }
      continue;
    }
    const bool closing = c == '/';
    if (closing) source.Get();
    bool selfClosing = false;
    if (!ReadTag(source, name, selfClosing)) break;
    if (closing) {
      if (name == "pexolar:params" && inParams) return text;
      if (name == "metadata" && metadataDepth > 0) --metadataDepth;
      continue;
    }
    if (selfClosing || inParams) continue;
    if (name == "metadata") ++metadataDepth;
    else if (name == "pexolar:params" && metadataDepth > 0) inParams = true;
  }
  if (inParams) throw fail("the file ends inside its parameters");
  return std::nullopt;
}

}  // namespace pexolar
