// F7 on the open card: a free note added to the account's chronology from a one-line panel.

#include <algorithm>
#include <optional>
#include <string>

#include "cards/card_write.h"
#include "cards/chronology_row.h"
#include "data/column_widths.h"
#include "dispatch/card_keys.h"
#include "dispatch/families.h"
#include "platform/form/keys.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/db_error.h"
#include "platform/text/text.h"

namespace tv::dispatch {

namespace vk = tv::form::vk;

namespace {

inline constexpr const char* kNoteAdded = "Добавлено: ";
inline constexpr const char* kNoteNotSaved = "Запись не добавлена в хронологию!";

void CloseNote(program::TForm1& f) {
  f.Edit2.SetFocus();
  f.Image391.Hide();
}

}  // namespace

void AddChronologyNote(Dispatcher& d, program::Program& p) {
  d.form_blocks.Add(FormKeySlot::CardMarks, {"card: F7 opens the chronology note", vk::F7,
                                             [&p] { return p.form.ImKart.Visible(); },
                                             [&p](KeyPress&) {
                                               program::TForm1& f = p.form;
                                               f.Image391.Show();
                                               f.Memo14.SetShowScrollBars(false);
                                               f.Memo14.ClearLines();
                                               f.Memo14.SetFocus();
                                             },
                                             Consumes::No});
  p.form.Memo14.OnKeyDown = [&p](tv::form::Control&, int& key, char32_t&, unsigned) {
    program::TForm1& f = p.form;
    if (key == vk::Enter) {
      key = 0;
      std::string id;
      {
        auto hold = p.tables.KartMemTable.Hold();
        id = p.tables.KartMemTable.FieldByName("ID").AsString();
      }
      // The note is kept after its prefix in the action's column: what is left of the column is its limit.
      const std::string note = f.Memo14.Text();
      const size_t prefix = text::Length(kNoteAdded);
      if (const std::optional<int> width = data::ColumnWidths(p.db.PassTable, "NEW_TABLE").Of("dei");
          width && prefix + text::Length(note) > static_cast<size_t>(*width)) {
        const size_t limit = static_cast<size_t>(*width) - std::min(prefix, static_cast<size_t>(*width));
        p.Refuse(std::string(kNoteNotSaved) + " Заметка длиннее " + std::to_string(limit) + " символов.");
        return;  // the panel stays open with the note
      }
      try {
        cards::WriteChronologyRow(p.runner, {id, "", "", p.g.polzovatel, kNoteAdded + note, os::Today()});
      } catch (const sql::DbError& e) {
        p.Refuse(cards::RefusalWords(e, kNoteNotSaved));  // the database's own text goes to the log
        return;
      }
      CloseNote(f);
    } else if (key == vk::Esc) {
      key = 0;
      CloseNote(f);
    } else if (key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down) {
      key = 0;
    }
  };
}

}  // namespace tv::dispatch
