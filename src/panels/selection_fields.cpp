/*
 * Copies the texts and check boxes of the legal or the individuals' panel, together with the
 * selected month, into a PanelAtStart. The copy is made inside p.loop.Invoke, whose lambda result
 * is returned to the caller.
 */
#include "panels/selection_fields.h"

#include "data/selected_month.h"

namespace tv::panels {

PanelAtStart<LegalFields> ReadLegalPanel(program::Program& p) {
  return p.loop.Invoke([&p] {
    const auto& f = p.form;
    LegalFields fields{f.Edit61.Text(), f.Edit62.Text(), f.Edit63.Text(), f.Edit64.Text(),
                       f.Edit65.Text(), f.Edit66.Text(), f.Edit67.Text()};
    // The month is read in the same call as the fields, so both belong to one moment of the panel.
    return PanelAtStart<LegalFields>{std::move(fields), data::SelectedPeriod(p.tables.PERIODMemTable)};
  });
}

PanelAtStart<IndividualFields> ReadIndividualPanel(program::Program& p) {
  return p.loop.Invoke([&p] {
    const auto& f = p.form;
    IndividualFields fields;
    fields.period = f.Edit71.Text();
    fields.area = f.Edit68.Text();
    fields.controller = f.Edit90.Text();
    fields.settlement = f.Edit69.Text();
    fields.street = f.Edit70.Text();
    fields.house = f.Edit78.Text();
    fields.service = f.Edit72.Text();
    fields.amenity = f.Edit73.Text();
    fields.residents = f.Edit145.Text();
    // Both boxes are copied as they stand; MeterCondition decides what both on or both off select.
    fields.with_meter = f.CheckBox8.IsChecked();
    fields.without_meter = f.CheckBox9.IsChecked();
    fields.threshold = f.Edit74.Text();
    fields.from = f.Edit75.Text();
    fields.to = f.Edit76.Text();
    fields.payment_kind = f.Edit77.Text();
    return PanelAtStart<IndividualFields>{std::move(fields), data::SelectedPeriod(p.tables.PERIODMemTable)};
  });
}

}  // namespace tv::panels
