#pragma once
// A conditions table: a CSV file whose header names options (the 18
// parameters and the figure options, without their dashes) and whose rows
// are frames. Each row takes the command line's values and overrides those
// its cells give; an empty cell, like a missing column, leaves the command
// line's value. Read a row at a time, so that a table of any length is held
// one row at a time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw_params.h"
#include "export/params/figure_options.h"
#include "export/params/param_file.h"

namespace pexolar {

// One row, resolved against the command line's values.
struct TConditionsRow {
  int64_t number = 0;  // from 1; the header is not a row
  TParamTexts texts = DefaultParamTexts();
  TDrawParams params{};  // the texts, converted
  TFigureOptions figure;
};

class TConditionsTable {
 public:
  // Opens the table and reads its header. Throws EParamsError naming the
  // file for one that cannot be read, an empty one, a column no option
  // has, a column given twice (only color may repeat, as --color does), or
  // both size and px-per-deg. valuesFrom names who gave texts, for a message
  // about one of them.
  TConditionsTable(const std::string& fileName, const TParamTexts& texts, const TFigureOptions& figure,
                   const std::atomic<bool>* stop = nullptr, std::string valuesFrom = "the command line");
  ~TConditionsTable();
  TConditionsTable(const TConditionsTable&) = delete;
  TConditionsTable& operator=(const TConditionsTable&) = delete;

  // The next row; false after the last. Throws EParamsError naming the
  // file, the row and the column for a value that is not a whole number in
  // a form the fields take or that its option refuses, and naming the row
  // for a malformed record or one of another number of fields than the
  // header. A parameter's value from the command line that is not a number
  // is refused the same way: every frame needs its numbers.
  bool Next(TConditionsRow& row);

  // True for a regular file: one that can be read again from the start.
  bool CanBeReadAgain() const;

  // The header's option names, as written.
  const std::vector<std::string>& Columns() const { return columns_; }

 private:
  struct TReader;
  std::string fileName_;
  TParamTexts texts_;
  TFigureOptions figure_;
  std::string valuesFrom_;
  std::unique_ptr<TReader> reader_;
  std::vector<std::string> columns_;
  std::vector<std::string> cells_;
  int64_t rows_ = 0;
};

// The names a conditions table's header may hold, parameters first.
std::vector<std::string> ConditionsColumnNames();

}  // namespace pexolar
