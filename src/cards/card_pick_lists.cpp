/*
 * Wires Enter and Esc on the card's three pick lists. A list's handler finds the target whose code
 * equals ListB2 and whose list is this one. On Enter it copies the selected item into that field,
 * if an item is selected; on Esc it swallows the key. Both keys hide the target's frame and select
 * the field's text. Choosing for code "4" also fills the service's meter and start date.
 */
#include "cards/card_pick_lists.h"

#include "billing/charge_run.h"
#include "cards/service_panel.h"
#include "platform/form/keys.h"

namespace tv::cards {

namespace {

namespace vk = tv::form::vk;
using tv::form::Edit;
using tv::form::Image;
using tv::form::ListBox;

struct Target {
  const char* code;
  ListBox* list;
  Image* frame;
  Edit* field;
};

// Codes 1 to 3 belong to ListBox2, 4 and 5 to ListBox3, and 6 to 11 to ListBox4; a code paired
// with another list matches nothing, so the key is ignored.
std::vector<Target> Targets(program::TForm1& f) {
  return {{"1", &f.ListBox2, &f.Image77, &f.Edit24},  {"2", &f.ListBox2, &f.Image77, &f.Edit25},
          {"3", &f.ListBox2, &f.Image77, &f.Edit28},  {"4", &f.ListBox3, &f.Image97, &f.Edit34},
          {"5", &f.ListBox3, &f.Image97, &f.Edit38},  {"6", &f.ListBox4, &f.Image106, &f.Edit36},
          {"7", &f.ListBox4, &f.Image106, &f.Edit37}, {"8", &f.ListBox4, &f.Image106, &f.Edit52},
          {"9", &f.ListBox4, &f.Image106, &f.Edit42}, {"10", &f.ListBox4, &f.Image106, &f.Edit43},
          {"11", &f.ListBox4, &f.Image106, &f.Edit45}};
}

// A norm chosen for a service row: the row's meter and the first day of the card's month.
void NormChosen(program::Program& p) {
  program::TForm1& f = p.form;
  data::Tables& t = p.tables;
  std::string link;
  {
    auto hold = t.kart_uMemTable.Hold();
    if (!t.kart_uMemTable.IsEmpty()) link = t.kart_uMemTable.FieldByName("prib").AsString();
  }
  // Edit38 keeps its text when no meter text comes back.
  if (const std::string meter = ServiceMeterText(t, link); !meter.empty()) f.Edit38.SetText(meter);
  f.Edit39.SetText(billing::SelectedMonth(t).FirstDay());
}

void Close(const Target& target) {
  target.frame->Hide();
  tv::form::FocusSelected(*target.field);
}

}  // namespace

void AttachCardPickLists(program::Program& p) {
  for (ListBox* list : {&p.form.ListBox2, &p.form.ListBox3, &p.form.ListBox4}) {
    list->OnKeyDown = [&p, list](tv::form::Control&, int& key, char32_t&, unsigned) {
      if (key != vk::Enter && key != vk::Esc) return;
      const std::string code = p.g.ListB2;
      for (const Target& target : Targets(p.form)) {
        if (code != target.code || target.list != list) continue;
        if (key == vk::Enter) {
          // An empty list has nothing to give: the field keeps its text.
          if (list->ItemIndex() >= 0) target.field->SetText(list->Selected());
          if (code == "4") NormChosen(p);
          Close(target);
        } else {
          Close(target);
          key = 0;
        }
        return;
      }
    };
  }
}

}  // namespace tv::cards
