#include "wordstar/pdf_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "runtime/errors.h"
#include "text/cp437.h"
#include "wordstar/page_setup.h"

namespace wordstar {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kColumnWidth = kPointsPerInch / kCharactersPerInch;
constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
constexpr double kPageWidth = kPaperColumns * kColumnWidth;
// Pango counts in 1024ths of a point: a column is 7,372.8 of them, so that
// a row of 85 columns ends within a fiftieth of a point of its place.
// A positive constant, rounded by hand: std::lround is not constexpr.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
constexpr int kColumnUnits = static_cast<int>(kColumnWidth * PANGO_SCALE + 0.5);
constexpr double kMeasuredSize = 10;  // points

cairo_status_t WriteBytes(void* closure, const unsigned char* data,
                          unsigned int length) {
  const auto& write = *static_cast<const PdfRenderer::Write*>(closure);
  return write(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void Insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t begin,
            std::size_t end) {
  attribute->start_index = static_cast<guint>(begin);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

// The row's characters as UTF-8, their emphasis as attributes on it.
PangoAttrList* TextOf(const StyledText& text, std::string& utf8) {
  PangoAttrList* attributes = pango_attr_list_new();
  ForEachRun(text, [&](std::size_t begin, std::size_t end, std::uint8_t e) {
    const std::size_t from = utf8.size();
    for (std::size_t i = begin; i < end; ++i) {
      cp437::AppendUtf8(utf8, text.chars[i]);
    }
    if (LooksBold(e)) {
      Insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD), from,
             utf8.size());
    }
    if (e & kUnderline) {
      Insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from,
             utf8.size());
    }
  });
  return attributes;
}

// The byte where the cluster behind glyph i of the run begins, or the end
// of the run's text.
int NextCluster(const PangoGlyphItem& run, int i) {
  const PangoGlyphString& glyphs = *run.glyphs;
  for (int j = i + 1; j < glyphs.num_glyphs; ++j) {
    if (glyphs.log_clusters[j] != glyphs.log_clusters[i]) {
      return glyphs.log_clusters[j];
    }
  }
  return run.item->length;
}

// Gives the first glyph of every cluster the width of its characters'
// columns, and the others of it none: each character on its column.
void PutOnColumns(PangoLayoutLine* line, const std::string& utf8) {
  for (GSList* r = line->runs; r != nullptr; r = r->next) {
    const auto& run = *static_cast<PangoGlyphItem*>(r->data);
    const char* text = utf8.data() + run.item->offset;
    PangoGlyphString& glyphs = *run.glyphs;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
      const int cluster = glyphs.log_clusters[i];
      const bool first = i == 0 || glyphs.log_clusters[i - 1] != cluster;
      const glong characters =
          first ? g_utf8_strlen(text + cluster, NextCluster(run, i) - cluster)
                : 0;
      glyphs.glyphs[i].geometry.width =
          static_cast<int>(characters) * kColumnUnits;
    }
  }
}

}  // namespace

struct PdfRenderer::Drawing {
  Drawing(Write w, const Sheet& s, const std::string& face)
      : write(std::move(w)), sheet(s) {
    surface = cairo_pdf_surface_create_for_stream(WriteBytes, &write,
                                                  sheet.width, sheet.height);
    cr = cairo_create(surface);
    font_map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(font_map);
    // Outlines as designed, at the positions given: no hinting to a grid of
    // device pixels, which a PDF does not have.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_cairo_update_context(cr, context);
    layout = pango_layout_new(context);
    font = pango_font_description_new();
    pango_font_description_set_family(font, face.c_str());
    FitFontToColumns();
  }
  ~Drawing() {
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(font_map);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // The size at which the face's advance is a column, and the baseline that
  // shares a line's height between its ascent and descent as the face does.
  void FitFontToColumns() {
    pango_font_description_set_absolute_size(font, kMeasuredSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "0", 1);
    PangoRectangle advance;
    pango_layout_get_extents(layout, nullptr, &advance);
    const double size = advance.width > 0 ? kMeasuredSize * kColumnWidth *
                                                PANGO_SCALE / advance.width
                                          : kMeasuredSize;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(context, font, nullptr);
    const double ascent = pango_font_metrics_get_ascent(metrics);
    const double descent = pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    baseline = ascent + descent > 0 ? kLineHeight * ascent / (ascent + descent)
                                    : kLineHeight;
  }

  void DrawRow(const Row& row) {
    if (row.text.empty()) return;
    std::string utf8;
    PangoAttrList* attributes = TextOf(row.text, utf8);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    // The row holds no line break (the code page's characters have none),
    // so the layout is one line.
    PangoLayoutLine* line = pango_layout_get_line(layout, 0);
    PutOnColumns(line, utf8);
    // A row at another pitch is the same drawing, smaller, on the same
    // baseline.
    const double smaller = static_cast<double>(kCharactersPerInch) / row.pitch;
    cairo_save(cr);
    cairo_translate(cr, row.offset * kColumnWidth,
                    (row.line - 1) * kLineHeight + baseline);
    cairo_scale(cr, smaller, smaller);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout_line(cr, line);
    cairo_restore(cr);
  }

  void DrawPage(const Page& page) {
    const Placement at =
        PlaceOnSheet(sheet, kPageWidth, page.length * kLineHeight);
    cairo_save(cr);
    cairo_translate(cr, at.left, at.top);
    cairo_scale(cr, at.scale, at.scale);
    for (const Row& row : page.rows) DrawRow(row);
    cairo_restore(cr);
  }

  Write write;
  Sheet sheet;
  cairo_surface_t* surface;
  cairo_t* cr;
  PangoFontMap* font_map;
  PangoContext* context;
  PangoLayout* layout;
  PangoFontDescription* font;
  double baseline = 0;  // from the top of a line
};

PdfRenderer::PdfRenderer(Write write, const Sheet& sheet,
                         const std::string& face)
    : drawing_(std::make_unique<Drawing>(std::move(write), sheet, face)) {}

PdfRenderer::~PdfRenderer() = default;

void PdfRenderer::TakePage(const Page& page) {
  if (Error() != runtime::kOk) return;
  drawing_->DrawPage(page);
  cairo_show_page(drawing_->cr);
}

void PdfRenderer::Finish() { cairo_surface_finish(drawing_->surface); }

int PdfRenderer::Error() const {
  cairo_status_t status = cairo_status(drawing_->cr);
  if (status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_status(drawing_->surface);
  }
  switch (status) {
    case CAIRO_STATUS_SUCCESS:
      return runtime::kOk;
    case CAIRO_STATUS_NO_MEMORY:
      return runtime::kNotEnoughMemory;
    default:
      return runtime::kDiskWrite;
  }
}

}  // namespace wordstar

// Fontconfig keeps a few hundred bytes of its configuration unreachable
// once loaded, in every program that draws text with it; the leak checker of
// the sanitizer build would fail each run that makes a PDF for them, or
// report on standard error that it passed them over.
#if defined(__SANITIZE_ADDRESS__)
#define WORDSTAR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDSTAR_LEAK_CHECKED 1
#endif
#endif
#ifdef WORDSTAR_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
