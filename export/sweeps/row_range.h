#pragma once
// Which rows of a conditions table one run draws: all of them, "--rows A:B"
// (from row A to row B, both included, counted from 1; either may be left
// out), or "--shard K/N" (the K-th of N nearly equal runs of consecutive
// rows, K from 1), so that N runs of a job array draw every row once.

#include <cstdint>
#include <optional>
#include <string>

namespace pexolar {

struct TRowSelection {
  std::optional<int64_t> first;  // --rows A:B
  std::optional<int64_t> last;
  int64_t shard = 0;             // --shard K/N: K from 1; 0 without
  int64_t shards = 0;

  // The first and last row drawn of a table of `rows` rows (empty when last < first).
  std::pair<int64_t, int64_t> RowsOf(int64_t rows) const;
};

// "A:B", "A:" or ":B"; nothing, with the reason in why, otherwise.
std::optional<TRowSelection> ParseRows(const std::string& text, std::string& why);
// "K/N" with 1 <= K <= N; nothing, with the reason in why, otherwise.
std::optional<TRowSelection> ParseShard(const std::string& text, std::string& why);

}  // namespace pexolar
