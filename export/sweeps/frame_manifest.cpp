/*
 * Writes the manifest of a stimulus set line by line through a file descriptor, with no buffering
 * of its own. The format is fixed when the writer is constructed. For CSV, the constructor writes
 * a header of the leading columns followed by DescriptionColumns, and each Add writes the matching
 * cells. For JSON lines, Add builds the leading members by hand and DescribeGeometryLine completes
 * the object.
 */
#include "export/sweeps/frame_manifest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "export/formats/geometry_description.h"
#include "export/params/shortest_number.h"
#include "export/params/write_target.h"

namespace pexolar {

namespace {

// The name is taken by value and lower-cased so that ".CSV" matches; at least one character must
// come before the ending, so ".csv" alone gives nothing.
bool EndsWith(std::string name, const std::string& ending) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  // Fields without a comma, quote, CR or LF stay bare; otherwise quotes are doubled inside quotes,
  // so a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line.append(line.empty() ? "" : ",").append(CsvField(field));
  return line + "\n";
}

// The members every line has before the frame's description.
constexpr const char* kLeadingColumns[] = {"row", "file", "sha256", "error", "figure", "px_per_deg"};

}  // namespace

std::optional<TManifestFormat> ManifestFormatOf(const std::string& fileName) {
  if (EndsWith(fileName, ".csv")) return TManifestFormat::Csv;
  if (EndsWith(fileName, ".jsonl")) return TManifestFormat::JsonLines;
  return std::nullopt;
}

TManifestWriter::TManifestWriter(const std::string& fileName, TManifestFormat format) : format_(format) {
  // O_TRUNC empties an existing file, O_CLOEXEC keeps the descriptor out of child processes, and
  // 0666 is reduced by the umask.
  fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw EFCreateError(FullFileName(fileName), std::strerror(errno));
  // Only CSV has a header; a JSON lines file starts empty.
  if (format_ == TManifestFormat::Csv) {
    std::vector<std::string> columns(std::begin(kLeadingColumns), std::end(kLeadingColumns));
    const std::vector<std::string> described = DescriptionColumns();
    columns.insert(columns.end(), described.begin(), described.end());
    Write(CsvLine(columns));
  }
}

TManifestWriter::~TManifestWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TManifestWriter::Write(const std::string& line) {
  WriteToDescriptor(fd_, {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
}

void TManifestWriter::Add(const TManifestEntry& entry) {
  // A frame counts as drawn when it has no error text.
  const bool drawn = entry.error.empty();
  if (format_ == TManifestFormat::Csv) {
    std::vector<std::string> fields = {std::to_string(entry.row), entry.file,   entry.sha256,
                                       entry.error,                entry.figure, ShortestNumber(entry.pxPerDeg)};
    // Told whether the frame drew, since a failed frame's session carries only its texts and no
    // geometry.
    const std::vector<std::string> described = DescriptionCells(*entry.session, drawn);
    fields.insert(fields.end(), described.begin(), described.end());
    return Write(CsvLine(fields));
  }
  // Empty texts become null rather than "", while the file name is always a string.
  const auto orNull = [](const std::string& text) { return text.empty() ? std::string("null") : JsonString(text); };
  const std::string leading = "\"row\": " + std::to_string(entry.row) + ", \"file\": " + JsonString(entry.file) +
                              ", \"sha256\": " + orNull(entry.sha256) + ", \"error\": " + orNull(entry.error) +
                              ", \"figure\": " + orNull(entry.figure) + ", \"px_per_deg\": " + ShortestNumber(entry.pxPerDeg);
  // Drawn frames are described without the horizon; failed frames are described by their
  // parameters only.
  Write(DescribeGeometryLine(*entry.session, leading,
                             drawn ? TDescribedParts::WithoutHorizon : TDescribedParts::Parameters) +
        "\n");
}

}  // namespace pexolar
