// "dbal.xlsx": the imbalance of the month, a line per settlement: the quantities and amounts charged for
// water and sewerage, the payments assigned to each, the charges not covered and their share.

#include "summary_form.h"
#include "templates.h"

namespace tv::templates {

void WriteDbal(const std::string& file) {
  WriteSummaryForm(file,
                   {"Начислено вода, м³", "Начислено стоки, м³", "Начислено вода, руб.", "Начислено стоки, руб.",
                    "Оплачено за воду, руб.", "Оплачено за стоки, руб.", "Не оплачено, руб.", "Не оплачено, %"},
                   {}, true);
}

}  // namespace tv::templates
