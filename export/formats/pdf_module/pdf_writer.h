#pragma once
// The PDF writer module's one entry, which EncodePdf finds with dlsym: the
// two programs and the tests load it (and cairo with it) only when a PDF is
// written.

#include <cstdint>
#include <string>
#include <vector>

#include "export/formats/vector_picture.h"
#include "render/picture_overlay.h"

// The module's file name, looked for beside the running program and in
// ../lib/pexolar from it (where it is installed).
inline constexpr const char* kPdfModuleFile = "libpexolar_pdf.so";

// The entry's name.
inline constexpr const char* kPdfModuleEntry = "pexolar_write_pdf";

// Draws the shapes on a page of picture.width x picture.height points, then
// the overlay as paths when there is one, with the given Creator and Subject
// (and the time of writing, when dated), and appends the file to out; false
// with cairo's reason in error when cairo fails.
extern "C" bool pexolar_write_pdf(const pexolar::TVectorPicture& picture, const pexolar::TPictureOverlay* overlay,
                                  const char* creator, const char* subject, bool dated, std::vector<uint8_t>& out,
                                  std::string& error);

// The entry's type, for dlsym.
using TWritePdf = decltype(&pexolar_write_pdf);
