// "real2.xlsx": the realisation of the month by meters, a line per settlement: the quantities and amounts
// charged for water and sewerage to accounts with a valid meter and to the others, and the amount charged.

#include "summary_form.h"
#include "templates.h"

namespace tv::templates {

void WriteReal2(const std::string& file) {
  WriteSummaryForm(file,
                   {"Вода", "Стоки", "Вода", "Стоки", "Вода", "Стоки", "Вода", "Стоки", "Всего, руб."},
                   {{2, "С прибором учета, м³"}, {2, "Без прибора учета, м³"}, {2, "С прибором учета, руб."},
                    {2, "Без прибора учета, руб."}, {1, ""}},
                   true);
}

}  // namespace tv::templates
