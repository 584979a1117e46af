// The card's payment panel: opening it from menu item 2, its kind, amount and remark fields, the posting,
// and the receipts that follow a payment or come from the print menu.

#include <memory>

#include "cards/payment.h"
#include "cards/receipts.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

namespace {

// The kind field: Enter opens the pick grid, takes its row, then moves on to the amount; Up and Down move
// in the open grid while the keyboard stays in the field.
void KindKeys(program::Program& p) {
  program::TForm1& f = p.form;
  f.Edit18.OnKeyDown = [&f](tv::form::Control&, int& key, char32_t&, unsigned) {
    tv::form::StringGrid& grid = f.StringGrid4;
    if (key == vk::Enter) {
      if (!f.Edit18.Text().empty()) {
        f.Edit22.SetFocus();
      } else if (grid.Visible()) {
        if (grid.Row() >= 0 && grid.Row() < grid.RowCount())
          f.Edit18.SetText(grid.Cells(0, grid.Row()) + " " + grid.Cells(1, grid.Row()));
        grid.Hide();
        key = 0;
      } else {
        grid.Show();
        grid.SetRow(0);
      }
    } else if (key == vk::Delete) {
      f.Edit18.Clear();
    } else if (key == vk::Down && grid.Visible()) {
      if (grid.Row() < grid.RowCount() - 1) grid.SetRow(grid.Row() + 1);
    } else if (key == vk::Up && grid.Visible()) {
      if (grid.Row() > 0) grid.SetRow(grid.Row() - 1);
    }
  };
  f.Edit22.OnKeyDown = [&f](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (key == vk::Enter) f.Memo2.SetFocus();
  };
  // Enter in the remark highlights "ОПЛАТА" and leaves the key to the form, whose posting block posts.
  f.Memo2.OnKeyDown = [&f](tv::form::Control&, int& key, char32_t&, unsigned) {
    if (key != vk::Enter) return;
    f.Image55.Show();
    f.Edit2.SetFocus();
  };
}

}  // namespace

void AddPayment(Dispatcher& d, program::Program& p) {
  KindKeys(p);
  auto devices = std::make_shared<cards::ReceiptDevices>(p.Folder());
  d.form_blocks.Add(FormKeySlot::CardPayment,
                    {"card: Enter on item 2 opens the payment panel", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "2"; },
                     [&p](KeyPress& k) {
                       cards::OpenPaymentPanel(p);
                       if (p.g.focKart == "21") k.key = 0;  // a refusal leaves the key to the blocks after it
                     },
                     Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardPayment,
                    {"card: Enter on ОПЛАТА posts the payment", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "21" && p.form.Image55.Visible(); },
                     [&p](KeyPress&) { cards::PostFromPanel(p); }});
  d.form_blocks.Add(FormKeySlot::CardReceipts,
                    {"card: Enter on КВИТАНЦИЯ prints the receipt of the payment", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "21" && p.form.Image57.Visible(); },
                     [&p, devices](KeyPress&) { cards::ReceiptAfterPayment(p, *devices); }, Consumes::No});
  d.form_blocks.Add(FormKeySlot::CardReceipts,
                    {"card: Enter on item 617 prints the receipt", vk::Enter,
                     [&p] { return CardKeys(p) && p.g.focKart == "617"; },
                     [&p, devices](KeyPress&) { cards::ReceiptFromPrintMenu(p, *devices); }, Consumes::No});
}

}  // namespace tv::dispatch
