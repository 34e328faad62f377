// The pages as a PDF, drawn with Cairo and Pango.
//
// Each page is 8.5 inches wide and its .pl lines at six an inch high (the
// listing's 66 lines: 612 x 792 points, a letter sheet).  Every character
// stands on its own column, ten an inch from the sheet's left edge: the
// glyphs are given the column's width, whatever the font's own advance, so
// that a line neither drifts nor runs short however long it is.  The face is
// DejaVu Sans Mono (Debian's fonts-dejavu-core; fontconfig puts its nearest
// monospaced face in its place where it is missing), bold and double strike
// in its bold face, underline underlined, the code page 437 characters
// (umlauts, box drawing) as their Unicode characters, so that they are
// drawn and found again by a PDF reader's search.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "wordstar/page.h"

namespace wordstar {

inline constexpr const char* kListingFace = "DejaVu Sans Mono";

class PdfRenderer : public PageSink {
 public:
  // write takes the PDF's bytes in order and returns false when it could
  // not write them; nothing more is written after that.  face: the font's
  // family, as fontconfig names it.
  using Write = std::function<bool(std::string_view bytes)>;
  explicit PdfRenderer(Write write, const std::string& face = kListingFace);
  ~PdfRenderer() override;
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  void TakePage(const Page& page) override;
  // Writes what completes the PDF (its fonts and its index) after the last
  // page.
  void Finish();
  // kOk while all went well, else the DOS error number of what failed:
  // kNotEnoughMemory, or kDiskWrite (a write, or Cairo itself).
  int Error() const;

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

}  // namespace wordstar
