/*
 * Turns a canvas, or raw RGBA rows, into PNG bytes in memory with libpng, and reads PNG bytes back
 * into an 8-bit RGB canvas with the file's text chunks. Each encoder fills a TPngWriteJob whose
 * rows point into caller-owned pixels or palette indices. WriteWithTexts then adds the text chunks
 * and the stop flag, and RunWrite drives libpng with callbacks that append to job.out. DecodePng
 * mirrors this with TPngReadJob and RunRead. libpng failures long-jump back to the setjmp in
 * RunWrite or RunRead, and the kept message becomes an exception only after that function has
 * returned.
 */
#include "export/formats/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "export/formats/encode_error.h"
#include "export/formats/palette.h"
#include "export/formats/png_params_reader.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

// libpng reports errors by a long jump; the handlers keep its message.
struct TPngError {
  // This default stands when a png_create_* call returns null, because OnError never ran to
  // overwrite it.
  char message[200] = "out of memory";
};

// Copies libpng's message into the TPngError passed as the error pointer, cut to 199 characters by
// snprintf. It then jumps to the setjmp in RunWrite or RunRead, so it never returns to libpng.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<TPngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop a write or a read.
void OnWarning(png_structp, png_const_charp) {}

// Everything the writer needs, made before libpng runs, so that no object
// with a destructor lives between its setjmp and a long jump.
struct TPngWriteJob {
  uint32_t width = 0, height = 0;
  int bitDepth = 8;
  int colorType = PNG_COLOR_TYPE_RGB;
  TPngCompression compression;
  std::vector<png_color> palette;
  std::vector<png_text> texts;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> out;
  // When this flag is set mid-write, RunWrite sets stopped, and WriteWithTexts then throws
  // EPassCancelled instead of an encoding error.
  const std::atomic<bool>* stop = nullptr;  // looked at between rows
  bool stopped = false;
};

// libpng's write callback: every piece of output is appended, so the whole file builds up in
// job.out, and Flush has nothing to do.
void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* job = static_cast<TPngWriteJob*>(png_get_io_ptr(png));
  job->out.insert(job->out.end(), data, data + length);
}

void Flush(png_structp) {}

bool RunWrite(TPngWriteJob& job, TPngError& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A non-zero return means OnError jumped here; both structs are freed, and error.message holds
  // the reason.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, AppendBytes, Flush);
  png_set_IHDR(png, info, job.width, job.height, job.bitDepth, job.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!job.palette.empty()) png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
  // Filters do not help indices; on large flat pictures trying every filter
  // on every row costs more than it saves.
  if (!job.palette.empty() || !job.compression.filterRows) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_text(png, info, job.texts.data(), static_cast<int>(job.texts.size()));
  png_set_compression_level(png, job.compression.level);
  png_write_info(png, info);
  // Called after png_write_info. Each row byte holds one index, and libpng packs them to the bit
  // depth; for example, at 4 bits a row of 5 indices becomes 3 bytes.
  if (job.bitDepth < 8) png_set_packing(png);  // rows hold one index a byte
  for (png_bytep row : job.rows) {
    // The flag is checked before every row. A stopped write skips png_write_end, and the partial
    // bytes in job.out are never returned, because the caller throws.
    if (job.stop && *job.stop) {
      job.stopped = true;
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool IsAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

png_text TextChunk(const char* key, const std::string& text) {
  png_text chunk{};
  // tEXt is used only for pure ASCII; any byte of 0x80 or above switches the chunk to an
  // uncompressed iTXt with no language tag.
  chunk.compression = IsAscii(text) ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
  // The chunk holds pointers into key and text, so both must outlive the write.
  chunk.key = const_cast<png_charp>(key);  // libpng only reads them
  chunk.text = const_cast<png_charp>(text.c_str());
  chunk.text_length = text.size();
  chunk.lang = nullptr;
  chunk.lang_key = nullptr;
  return chunk;
}

// Gives the smallest PNG palette depth that indexes the colours; for example, 3 colours give 2
// bits, 5 give 4 bits and 17 give 8 bits.
int BitsForColors(size_t colors) {
  if (colors <= 2) return 1;
  if (colors <= 4) return 2;
  if (colors <= 16) return 4;
  return 8;
}

// What the reader collects; owned outside the function that jumps.
struct TPngReadJob {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t pos = 0;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::vector<png_bytep> rows;
  std::vector<std::pair<std::string, std::string>> texts;
};

// pos never passes the buffer's size, so the subtraction is the count of bytes left. A short read
// raises png_error, which jumps out of RunRead.
void ReadBytes(png_structp png, png_bytep data, size_t length) {
  auto* job = static_cast<TPngReadJob*>(png_get_io_ptr(png));
  if (job->bytes->size() - job->pos < length) png_error(png, "the file ends early");
  std::memcpy(data, job->bytes->data() + job->pos, length);
  job->pos += length;
}

constexpr uint32_t kLargestSide = 16384;  // far beyond any picture; bounds memory

bool RunRead(TPngReadJob& job, TPngError& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &job, ReadBytes);
  // libpng rejects any header wider or taller than this before any pixel memory is allocated.
  png_set_user_limits(png, kLargestSide, kLargestSide);
  png_read_info(png, info);
  // These transformations together make every pixel 3 bytes of 8-bit RGB. Palettes and low gray
  // depths expand to 8 bits, 16-bit samples drop to 8, alpha is removed and gray becomes RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // This lets png_read_image run every interlace pass into the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  job.width = png_get_image_width(png, info);
  job.height = png_get_image_height(png, info);
  // The check enforces the 3-bytes-a-pixel layout that the rows below assume.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(job.width) * 3) png_error(png, "unexpected row layout");
  job.rgb.resize(static_cast<size_t>(job.width) * job.height * 3);
  job.rows.resize(job.height);
  // The rows point into one buffer from the top, each width * 3 bytes after the last.
  for (uint32_t y = 0; y < job.height; ++y) job.rows[y] = job.rgb.data() + static_cast<size_t>(y) * job.width * 3;
  png_read_image(png, job.rows.data());
  png_read_end(png, info);  // text chunks after the pixels count too
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  // A null text is kept as an empty string.
  for (int i = 0; i < count; ++i) job.texts.emplace_back(texts[i].key, texts[i].text ? texts[i].text : "");
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Writes the job's rows after the Software chunk and one per parameter
// (then the turn's angles that are not 0, and the figure's options, if
// any); throws when libpng fails.
std::vector<uint8_t> WriteWithTexts(TPngWriteJob& job, const TPictureInfo& info) {
  // These strings are held for the whole write, because the png_text entries point at their
  // c_str() buffers; info.figure is pointed at in place.
  const std::vector<std::pair<std::string, std::string>> entries = info.TextEntries();  // the chunks point into these
  for (const auto& [name, text] : entries) job.texts.push_back(TextChunk(name.c_str(), text));
  if (!info.figure.empty()) job.texts.push_back(TextChunk(kFigureKeyword, info.figure));
  TPngError error;
  job.stop = info.stop;
  if (!RunWrite(job, error)) {
    if (job.stopped) throw EPassCancelled();
    throw EEncodeError(std::string("PNG encoding failed: ") + error.message);
  }
  // The result is moved out of the job, so the encoded bytes are not copied.
  return std::move(job.out);
}

}  // namespace

// Each row points 4 * width bytes further into rgba; the bit depth stays at the default of 8.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba, const TPictureInfo& info,
                                   TPngCompression compression) {
  TPngWriteJob job;
  job.width = static_cast<uint32_t>(width);
  job.height = static_cast<uint32_t>(height);
  job.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  job.compression = compression;
  for (uint32_t y = 0; y < job.height; ++y)
    job.rows.push_back(const_cast<png_bytep>(rgba.data()) + static_cast<size_t>(y) * job.width * 4);  // only read
  return WriteWithTexts(job, info);
}

// The level is 9 from TPngCompression's default unless info.pngLevel gives one.
std::vector<uint8_t> EncodePng(const TCanvas& canvas, const TPictureInfo& info) {
  TPngCompression compression;
  if (info.pngLevel) compression.level = *info.pngLevel;
  return EncodePng(canvas, info, compression);
}

std::vector<uint8_t> EncodePng(const TCanvas& canvas, const TPictureInfo& info, TPngCompression compression) {
  TPngWriteJob job;
  job.compression = compression;
  job.width = static_cast<uint32_t>(canvas.Width());
  job.height = static_cast<uint32_t>(canvas.Height());

  std::vector<uint8_t> indices;
  const uint8_t* pixels = canvas.Rgb().data();  // libpng only reads the rows
  size_t rowSize = static_cast<size_t>(job.width) * 3;
  // With a palette, each row holds one byte a pixel instead of three; for example, width 300 gives
  // 300-byte rows instead of 900. The indices vector lives until the write ends.
  if (const auto palette = PaletteOf(canvas)) {
    job.colorType = PNG_COLOR_TYPE_PALETTE;
    job.bitDepth = BitsForColors(palette->size());
    for (const TColor& c : *palette) job.palette.push_back({c.r, c.g, c.b});
    indices = PaletteIndices(canvas, *palette);
    pixels = indices.data();
    rowSize = job.width;
  }
  for (uint32_t y = 0; y < job.height; ++y) job.rows.push_back(const_cast<png_bytep>(pixels + y * rowSize));
  return WriteWithTexts(job, info);
}

TDecodedPng DecodePng(const std::vector<uint8_t>& bytes) {
  TPngReadJob job;
  job.bytes = &bytes;
  TPngError error;
  if (!RunRead(job, error)) throw std::runtime_error(std::string("not a readable PNG: ") + error.message);
  TDecodedPng decoded{TCanvas(static_cast<int>(job.width), static_cast<int>(job.height)), std::move(job.texts)};
  // This throws when the canvas does not accept the buffer as its pixels.
  if (!decoded.canvas.AdoptRgb(std::move(job.rgb))) throw std::runtime_error("not a readable PNG: pixels do not fill it");
  return decoded;
}

}  // namespace pexolar
