// "sved.xlsx": the balance sheet of the month, a line per budget or settlement: opening balances, charges
// of water and sewerage, payments, closing balances.

#include "summary_form.h"
#include "templates.h"

namespace tv::templates {

void WriteSved(const std::string& file) {
  WriteSummaryForm(file,
                   {"Сальдо на начало, долг", "Сальдо на начало, переплата", "Начислено вода, м³",
                    "Начислено стоки, м³", "Начислено вода, руб.", "Начислено стоки, руб.", "Корректировки, руб.",
                    "Оплачено, руб.", "Сальдо на конец, долг", "Сальдо на конец, переплата"},
                   {}, true);
}

}  // namespace tv::templates
