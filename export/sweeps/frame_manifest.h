#pragma once
// The manifest of a stimulus set: one line per frame, written as soon as
// the frame's file is, so that the manifest lists exactly the frames on
// disk at any moment (also after Ctrl-C). A CSV with a header line, or
// JSON lines, by the file's name.

#include <cstdint>
#include <optional>
#include <string>

#include "render/picture_session.h"

namespace pexolar {

enum class TManifestFormat { Csv, JsonLines };

// The format a name asks for: ".csv" or ".jsonl" (any case); nothing otherwise.
std::optional<TManifestFormat> ManifestFormatOf(const std::string& fileName);

// What the manifest says of one frame.
struct TManifestEntry {
  int64_t row = 0;
  std::string file;            // the frame's name as written, or as it would have been
  std::string sha256;          // of the bytes written; empty when none were
  std::string error;           // the error box's text of a frame that failed; empty otherwise
  std::string figure;          // the figure options as command-line words; empty for the picture
  double pxPerDeg = 0;         // the picture's scale at its centre
  const TPictureSession* session = nullptr;  // the frame's texts, and its geometry unless it failed
};

class TManifestWriter {
 public:
  // Creates (or empties) the file; throws EFCreateError naming it. A CSV
  // starts with its header line.
  TManifestWriter(const std::string& fileName, TManifestFormat format);
  ~TManifestWriter();
  TManifestWriter(const TManifestWriter&) = delete;
  TManifestWriter& operator=(const TManifestWriter&) = delete;

  // Writes the frame's line through to the file; throws EWriteError.
  void Add(const TManifestEntry& entry);

 private:
  void Write(const std::string& line);

  int fd_ = -1;
  TManifestFormat format_;
};

}  // namespace pexolar
