/*
 * Reads a CSV table of conditions, one picture per row, whose header names parameters and figure
 * options. The constructor opens the file and reads the header. It rejects unknown names, repeated
 * names other than color, and size together with px-per-deg. Each Next call reads one record,
 * starts from the command line's texts and figure options, overrides them with the non-empty cells
 * and converts every text to a number. CSV and read failures become messages naming the file and
 * the row or line.
 */
#include "export/params/conditions_table.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "export/params/byte_source.h"
#include "export/params/csv_records.h"
#include "export/params/open_file.h"
#include "export/params/param_collector.h"

namespace pexolar {

namespace {

// The only column the header may name more than once.
constexpr const char* kColourColumn = "color";

bool IsFigureFlag(const std::string& option) {
  return std::find(kFigureFlags.begin(), kFigureFlags.end(), option) != kFigureFlags.end();
}

bool IsFigureValueOption(const std::string& option) {
  return std::find(kFigureValueOptions.begin(), kFigureValueOptions.end(), option) != kFigureValueOptions.end();
}

std::string Quoted(const std::string& text) {
  std::string quoted(1, '\'');
  quoted.append(ShownInMessage(text, kShownBytes)).push_back('\'');
  return quoted;
}

}  // namespace

// The file, its bytes and its records, kept together: the records read
// through the source, the source through the descriptor.
struct TConditionsTable::TReader {
  // Members are built in declaration order: the file, then the source that reads its descriptor,
  // then the records that read the source. Reordering the fields would hand the source a file that
  // is not yet open.
  explicit TReader(const std::string& fileName, const std::atomic<bool>* stop)
      : file(fileName), source(file.Get(), stop), records(source) {}
  TOpenFile file;
  TByteSource source;
  TCsvRecords records;
};

std::vector<std::string> ConditionsColumnNames() {
  std::vector<std::string> names;
  for (const TDrawParamField& field : kDrawParamFields) names.emplace_back(field.optionName);
  // option + 2 drops the leading "--" of a figure option, so column names carry no dashes.
  for (const char* option : kFigureValueOptions) names.emplace_back(option + 2);
  for (const char* option : kFigureFlags) names.emplace_back(option + 2);
  return names;
}

TConditionsTable::TConditionsTable(const std::string& fileName, const TParamTexts& texts, const TFigureOptions& figure,
                                   const std::atomic<bool>* stop, std::string valuesFrom)
    : fileName_(fileName),
      texts_(texts),
      figure_(figure),
      valuesFrom_(std::move(valuesFrom)),
      reader_(std::make_unique<TReader>(fileName, stop)) {
  try {
    if (!reader_->records.Next(columns_)) throw EParamsError(fileName_ + ": the table is empty: its first line names the columns");
  } catch (const ECsvError& e) {
    throw EParamsError(fileName_ + ": line " + std::to_string(e.Line()) + ": " + e.what());
  } catch (const EReadFailure& e) {
    ThrowUnreadable(fileName_, e.Error());
  }
  const std::vector<std::string> known = ConditionsColumnNames();
  for (size_t i = 0; i < columns_.size(); ++i) {
    const std::string& name = columns_[i];
    if (std::find(known.begin(), known.end(), name) == known.end())
      throw EParamsError(fileName_ + ": column " + std::to_string(i + 1) + ": " + Quoted(name) +
                         " is not an option a column can give (a parameter such as elevation-deg, or a figure option "
                         "such as style)");
    // Only earlier columns are searched, so the second occurrence is reported. For elevation-deg
    // in columns 2 and 5, the error names column 5.
    if (name != kColourColumn && std::find(columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(i), name) !=
                                     columns_.begin() + static_cast<std::ptrdiff_t>(i))
      throw EParamsError(fileName_ + ": column " + std::to_string(i + 1) + ": " + name + " is given twice");
  }
  // Either replaces the command line's other one; side by side, a row could give both.
  if (std::find(columns_.begin(), columns_.end(), "size") != columns_.end() &&
      std::find(columns_.begin(), columns_.end(), "px-per-deg") != columns_.end())
    throw EParamsError(fileName_ + ": the columns size and px-per-deg both set the size; give one");
}

TConditionsTable::~TConditionsTable() = default;

// Only a regular file counts as readable again; a pipe or device does not.
bool TConditionsTable::CanBeReadAgain() const { return reader_->file.IsRegular(); }

bool TConditionsTable::Next(TConditionsRow& row) {
  try {
    if (!reader_->records.Next(cells_)) return false;
  } catch (const ECsvError& e) {
    throw EParamsError(fileName_ + ": row " + std::to_string(rows_ + 1) + " (line " + std::to_string(e.Line()) +
                       "): " + e.what());
  } catch (const EReadFailure& e) {
    ThrowUnreadable(fileName_, e.Error());
  }
  row.number = ++rows_;
  const std::string place = fileName_ + ": row " + std::to_string(row.number);
  if (cells_.size() != columns_.size())
    throw EParamsError(place + " (line " + std::to_string(reader_->records.Line()) + ") has " +
                       std::to_string(cells_.size()) + " fields; the header names " + std::to_string(columns_.size()));
  // Each row starts again from the command line's values. An empty cell therefore keeps them, and
  // nothing carries over from the row before.
  row.texts = texts_;
  row.figure = figure_;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const std::string& cell = cells_[i];
    if (cell.empty()) continue;  // the command line's value
    const std::string& name = columns_[i];
    const std::string option = "--" + name;
    const std::string at = place + ", column " + name + ": ";
    if (const std::optional<size_t> param = ParamIndexOf(name)) {
      if (cell.size() > kMaxParamValueBytes)
        throw EParamsError(at + "a value is at most " + std::to_string(kMaxParamValueBytes) + " bytes");
      row.texts[*param] = cell;
    } else if (IsFigureFlag(option)) {
      if (cell != "yes" && cell != "no") throw EParamsError(at + Quoted(cell) + " is not yes or no");
      // The flag columns are named after --no- options, so "yes" turns the feature off. A "yes"
      // under no-circles sets circles to false, and "no" sets it to true.
      const bool shown = cell == "no";
      if (option == "--no-circles") row.figure.circles = shown;
      else row.figure.mark = shown;
    } else if (IsFigureValueOption(option)) {
      std::string why;
      if (!ApplyFigureArg(row.figure, {option, cell}, why)) throw EParamsError(at + why);
    }
  }
  // Every parameter is converted, not only those from the table, so a bad command-line text also
  // fails here. The message names the column alone only when the table changed that value;
  // otherwise it says the value came from valuesFrom_.
  for (size_t i = 0; i < kDrawParamCount; ++i) {
    try {
      row.params.*kDrawParamFields[i].member = TextToInteger(row.texts[i]);
    } catch (const EConvertError&) {
      const bool fromTable = std::find(columns_.begin(), columns_.end(), kDrawParamFields[i].optionName) != columns_.end() &&
                             row.texts[i] != texts_[i];
      throw EParamsError(place + ", column " + kDrawParamFields[i].optionName +
                         (fromTable ? "" : " (from " + valuesFrom_ + ")") + ": " + Quoted(row.texts[i]) +
                         " is not a whole number in a form the fields take");
    }
  }
  return true;
}

}  // namespace pexolar
