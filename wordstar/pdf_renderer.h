// The pages as a PDF, drawn with Cairo and Pango.
//
// Each page is 8.5 inches wide and its .pl lines at six an inch high (the
// listing's 66 lines: 8.5 x 11 inches), placed on a sheet of A4 or Letter
// as wordstar/sheet.h places it: 10 mm of paper kept on every side, scaled
// down evenly where it must be, centred.  Every character stands on its own
// column, ten an inch from the page's left edge (a row at elite pitch
// twelve): the glyphs are given the column's width, whatever the font's own
// advance, so that a line neither drifts nor runs short however long it is.
// The face is DejaVu Sans Mono (Debian's fonts-dejavu-core; fontconfig puts
// its nearest monospaced face in its place where it is missing), bold and
// double strike in its bold face, underline underlined, the code page 437
// characters (umlauts, box drawing) as their Unicode characters, so that
// they are drawn and found again by a PDF reader's search.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "wordstar/page.h"
#include "wordstar/sheet.h"

namespace wordstar {

inline constexpr const char* kListingFace = "DejaVu Sans Mono";

class PdfRenderer : public PageSink {
 public:
  // write takes the PDF's bytes in order and returns false when it could
  // not write them; nothing more is written after that.  sheet: the size of
  // each of the PDF's pages.  face: the font's family, as fontconfig names
  // it.
  using Write = std::function<bool(std::string_view bytes)>;
  PdfRenderer(Write write, const Sheet& sheet,
              const std::string& face = kListingFace);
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
