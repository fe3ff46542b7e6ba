/*
 * Splits a byte source into CSV records, one per call to Next. The constructor passes over a UTF-8
 * byte-order mark. Each Next skips blank lines and then walks the bytes using two flags: one for
 * being inside quotes and one for a quote that has just closed. A record ends at an unquoted line
 * end or at the end of input. line_ counts every LF read, including those inside quotes, so errors
 * and Line() point at the real line.
 */
#include "export/params/csv_records.h"

namespace pexolar {

namespace {

constexpr int kEnd = -1;

}  // namespace

TCsvRecords::TCsvRecords(TByteSource& source) : source_(source) {
  const std::span<const uint8_t> head = source_.Look(3);
  // Only a full three-byte mark is skipped; a shorter file or other bytes are left for the first
  // record.
  if (head.size() == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) source_.Skip(3);
}

void TCsvRecords::AddByte(std::string& field, int byte) {
  if (field.size() >= kMaxFieldBytes)
    throw ECsvError(line_, "a field is longer than " + std::to_string(kMaxFieldBytes) + " bytes");
  field.push_back(static_cast<char>(byte));
}

bool TCsvRecords::Next(std::vector<std::string>& fields) {
  fields.clear();
  // Blank lines between records are passed over.
  for (;;) {
    const int c = source_.Peek();
    if (c == kEnd) return false;
    if (c == '\n') {
      source_.Get();
      ++line_;
    } else if (c == '\r' && source_.Look(2).size() == 2 && source_.Look(2)[1] == '\n') {
      source_.Skip(2);
      ++line_;
    } else {
      break;
    }
  }
  recordLine_ = line_;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool wasQuoted = false;   // the field began with a quote and it has closed
  for (;;) {
    int c = source_.Get();
    // Inside quotes every byte joins the field, commas and line breaks included. A quote either
    // pairs with the next one as a literal quote or closes the field.
    if (quoted) {
      if (c == kEnd) throw ECsvError(recordLine_, "a quoted field is not closed by the end of the file");
      if (c == '"') {
        if (source_.Peek() == '"') {
          source_.Get();
          AddByte(field, '"');
        } else {
          quoted = false;
          wasQuoted = true;
        }
        continue;
      }
      if (c == '\n') ++line_;
      AddByte(field, c);
      continue;
    }
    // Outside quotes a CR is accepted only as the first half of CR LF, and it is then read as the
    // LF.
    if (c == '\r') {
      if (source_.Peek() != '\n') throw ECsvError(line_, "a carriage return that does not end a line");
      c = source_.Get();
    }
    // A field ends here. At the end of input the last record is still returned without a final
    // line break. For example, a,,b gives a, an empty field and b.
    if (c == ',' || c == '\n' || c == kEnd) {
      if (fields.size() >= kMaxFields)
        throw ECsvError(recordLine_, "a record has more than " + std::to_string(kMaxFields) + " fields");
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
      if (c == ',') continue;
      if (c == '\n') ++line_;
      return true;
    }
    // After a closing quote only a separator may follow, so "x"y is refused.
    if (wasQuoted) throw ECsvError(line_, "a quoted field goes on after its closing quote");
    if (c == '"') {
      if (!field.empty()) throw ECsvError(line_, "a quote inside a field that does not begin with one");
      quoted = true;
      continue;
    }
    AddByte(field, c);
  }
}

}  // namespace pexolar
