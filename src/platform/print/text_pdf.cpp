#include "platform/print/text_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/print/print_error.h"
#include "platform/text/text.h"

namespace tv::print {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageWidth = 210 * kPointsPerMm, kPageHeight = 297 * kPointsPerMm;
// Margins that every office printer can print inside.
constexpr double kMargin = 10 * kPointsPerMm;
// Line pitch in font sizes: room for the accents of capitals and the tails of "у" and "р".
constexpr double kLinePitch = 1.2;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

double Advance(cairo_t* cr, const char* utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8, &e);
  return e.x_advance;
}

// cairo keeps one scaled font for every drawing of a face at one size and holds its lock while a page is
// drawn, so that documents drawn at once on several threads would wait for each other page by page. A
// size that differs in the twelfth digit gives each drawing under way a scaled font of its own; on
// paper nothing changes.
double DrawingOwnSize() {
  static std::atomic<unsigned> drawings{0};
  return 1 + static_cast<double>(drawings.fetch_add(1) % 64) * 1e-12;
}

// The font's glyph of each character, looked up once per document: a page is then drawn in one call of
// positioned glyphs, each in its cell, and the blanks between them are not drawn at all.
class PdfGlyphCache {
 public:
  explicit PdfGlyphCache(cairo_scaled_font_t* font) : font_(font) {}
  unsigned long Index(char32_t c) {
    auto [it, added] = indices_.try_emplace(c, 0);
    if (added) {
      const std::string utf8 = text::Encode(std::u32string(1, c));
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                           nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
          count > 0)
        it->second = glyphs[0].index;
      cairo_glyph_free(glyphs);
    }
    return it->second;
  }

 private:
  cairo_scaled_font_t* font_;
  std::unordered_map<char32_t, unsigned long> indices_;
};

}  // namespace

std::string RenderPdf(const TextJob& job, const std::string& title) {
  if (job.Pages().empty()) throw PrintError("Нет текста для печати");
  std::string pdf;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create_for_stream(Append, &pdf, kPageWidth, kPageHeight), cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_t* c = cr.get();
  cairo_select_font_face(c, kTextFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c, 1.0);

  // The columns are only kept if every character takes one cell: a proportional font standing in for
  // a missing one would be found here, not on paper.
  double cell = Advance(c, "0");
  for (const char* probe : {"i", "W", "Ж", "ш", "№"})
    if (std::abs(Advance(c, probe) - cell) > 1e-6 * cell)
      throw PrintError(std::string("Шрифт ") + kTextFont + " не найден или не моноширинный (пакет fonts-dejavu-core)");

  const TextPageFormat& format = job.Format();
  double pitch = (kPageHeight - 2 * kMargin) / format.lines_per_page;
  double size = std::min((kPageWidth - 2 * kMargin) / (format.columns * cell), pitch / kLinePitch);
  cairo_set_font_size(c, size * DrawingOwnSize());
  cairo_font_extents_t font;
  cairo_font_extents(c, &font);
  cairo_set_source_rgb(c, 0, 0, 0);
  const double advance = Advance(c, "0");
  PdfGlyphCache glyph_of(cairo_get_scaled_font(c));
  std::vector<cairo_glyph_t> glyphs;
  for (const TextPage& page : job.Pages()) {
    glyphs.clear();
    for (size_t i = 0; i < page.size(); ++i) {
      const double y = kMargin + static_cast<double>(i) * pitch + font.ascent;
      const std::u32string line = text::Decode(page[i]);
      for (size_t column = 0; column < line.size(); ++column)
        if (line[column] != U' ')
          glyphs.push_back({glyph_of.Index(line[column]), kMargin + static_cast<double>(column) * advance, y});
    }
    if (!glyphs.empty()) cairo_show_glyphs(c, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_show_page(c);
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("Не удалось построить страницы: ") + cairo_status_to_string(cairo_surface_status(surface.get())));
  return pdf;
}

}  // namespace tv::print
