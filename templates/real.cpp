// "real.xlsx": the realisation of the month, a line per budget or settlement: the quantities and amounts
// charged for water and sewerage, the share of accounts without consumption and the amount charged.

#include "summary_form.h"
#include "templates.h"

namespace tv::templates {

void WriteReal(const std::string& file) {
  WriteSummaryForm(file,
                   {"Вода, м³", "Стоки, м³", "Вода, руб.", "Стоки, руб.", "Без потребления, %", "Всего, руб."}, {},
                   false);
}

}  // namespace tv::templates
