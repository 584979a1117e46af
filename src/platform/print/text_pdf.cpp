#include "platform/print/text_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/print/print_error.h"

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
  cairo_set_font_size(c, size);
  cairo_font_extents_t font;
  cairo_font_extents(c, &font);
  cairo_set_source_rgb(c, 0, 0, 0);
  for (const TextPage& page : job.Pages()) {
    for (size_t i = 0; i < page.size(); ++i) {
      cairo_move_to(c, kMargin, kMargin + static_cast<double>(i) * pitch + font.ascent);
      cairo_show_text(c, page[i].c_str());
    }
    cairo_show_page(c);
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("Не удалось построить страницы: ") + cairo_status_to_string(cairo_surface_status(surface.get())));
  return pdf;
}

}  // namespace tv::print
