#pragma once
// Records of a CSV file (RFC 4180) read one at a time: fields separated by
// commas, records ending in CR LF or LF, fields in double quotes holding
// commas, line breaks and doubled quotes. A UTF-8 byte-order mark before the
// first record is passed over, and so are blank lines.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/params/byte_source.h"

namespace pexolar {

// A record the reader cannot take; what() says why, without the file's
// name, which the caller knows. Line() is the line the fault lies on.
class ECsvError : public std::runtime_error {
 public:
  ECsvError(int64_t line, const std::string& why) : std::runtime_error(why), line_(line) {}
  int64_t Line() const { return line_; }

 private:
  int64_t line_;
};

class TCsvRecords {
 public:
  // A field longer than this, or a record of more fields, is refused, so that
  // reading holds little whatever the file.
  static constexpr size_t kMaxFieldBytes = 4096;
  static constexpr size_t kMaxFields = 256;

  explicit TCsvRecords(TByteSource& source);

  // The next record's fields; false after the last record. Throws ECsvError
  // for a malformed record.
  bool Next(std::vector<std::string>& fields);
  // The line the record last returned begins on (from 1).
  int64_t Line() const { return recordLine_; }

 private:
  void AddByte(std::string& field, int byte);

  TByteSource& source_;
  int64_t line_ = 1;
  int64_t recordLine_ = 0;
};

}  // namespace pexolar
