/*
 * Parses the --rows and --shard options into a TRowSelection and turns a selection into the first
 * and last row of a table of known size. Both options read their numbers through RowNumber, which
 * accepts only plain digits from 1 to 2^53.
 */
#include "export/sweeps/row_range.h"

#include <algorithm>
#include <charconv>

namespace pexolar {

namespace {

// Every integer up to 2^53 is exact as a double.
constexpr int64_t kMaxRow = int64_t{1} << 53;  // far beyond any table, and exact in every program that reads a manifest

// A row number: digits only, from 1.
std::optional<int64_t> RowNumber(const std::string& text) {
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading '-', so signs are refused here explicitly; the ptr check refuses
  // trailing text such as "12a".
  if (text.empty() || text[0] == '+' || text[0] == '-' || result.ec != std::errc() ||
      result.ptr != text.data() + text.size() || value < 1 || value > kMaxRow)
    return std::nullopt;
  return value;
}

}  // namespace

std::pair<int64_t, int64_t> TRowSelection::RowsOf(int64_t rows) const {
  if (shards > 0) {
    __extension__ typedef __int128 TWide;  // K times the rows may pass 64 bits
    // Shard k ends at floor(k * rows / N), with the product in 128 bits: for 10 rows and N = 3 the
    // boundaries are 0, 3, 6 and 10, giving rows 1-3, 4-6 and 7-10.
    const auto boundary = [&](int64_t k) { return static_cast<int64_t>(TWide{k} * rows / shards); };
    return {boundary(shard - 1) + 1, boundary(shard)};
  }
  // Only last is capped at the table's size, so a first row past the end gives last < first, an
  // empty range.
  return {first.value_or(1), std::min(last.value_or(rows), rows)};
}

std::optional<TRowSelection> ParseRows(const std::string& text, std::string& why) {
  const size_t colon = text.find(':');
  TRowSelection selection;
  // With no colon, from is the whole text and to is empty; the check below refuses it.
  const std::string from = text.substr(0, colon), to = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (!from.empty()) selection.first = RowNumber(from);
  if (!to.empty()) selection.last = RowNumber(to);
  // The colon is required, and ":" alone is refused.
  if (colon == std::string::npos || (from.empty() && to.empty()) || (!from.empty() && !selection.first) ||
      (!to.empty() && !selection.last)) {
    why = "'" + text + "' is not A:B, A: or :B with rows counted from 1";
    return std::nullopt;
  }
  if (selection.first && selection.last && *selection.last < *selection.first) {
    why = "'" + text + "' ends before it begins";
    return std::nullopt;
  }
  return selection;
}

std::optional<TRowSelection> ParseShard(const std::string& text, std::string& why) {
  const size_t slash = text.find('/');
  // Text after the slash that holds another slash fails in RowNumber.
  const std::optional<int64_t> k = slash == std::string::npos ? std::nullopt : RowNumber(text.substr(0, slash));
  const std::optional<int64_t> n = slash == std::string::npos ? std::nullopt : RowNumber(text.substr(slash + 1));
  if (!k || !n || *k > *n) {
    why = "'" + text + "' is not K/N with K from 1 to N";
    return std::nullopt;
  }
  TRowSelection selection;
  selection.shard = *k;
  selection.shards = *n;
  return selection;
}

}  // namespace pexolar
