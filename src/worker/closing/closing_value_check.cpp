/*
 * Scans the money and quantity columns of four month tables for NaN or infinity, held as a number
 * or as text, and throws on the first one found. Account numbers are first gathered from the cards
 * by ID so that the message can name the account. Each table is then walked unfiltered, column by
 * column and row by row.
 */
#include "worker/closing/closing_value_check.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/text/text.h"
#include "worker/month/month_data.h"

namespace tv::worker {
namespace {

// A value the closing cannot take as a number: a NaN or infinity, held as a number or as its text.
bool NoNumber(const Value& v) {
  // A number that cannot be read falls back to 0, which is finite and so passes.
  if (v.IsNumber()) return !std::isfinite(v.AsNumber().value_or(0));
  if (!v.IsText()) return false;
  const std::string t = text::ToLower(text::Trim(v.Text()));
  // The text is trimmed and lowercased first, and one leading sign is dropped, so "-INF" and "
  // +NaN " are caught as well.
  const std::string_view bare = t.starts_with('-') || t.starts_with('+') ? std::string_view(t).substr(1) : t;
  return bare == "nan" || bare == "inf" || bare == "infinity";
}

// Names are compared without regard to case; -1 means the table has no such column.
int ColumnOf(MemTable& t, std::string_view name) {
  for (int c = 0; c < t.FieldCount(); ++c)
    if (text::EqualNoCase(t.Fields(c).FieldName(), name)) return c;
  return -1;
}

}  // namespace

void RefuseValuesThatAreNoNumbers(data::Tables& month, const data::PeriodCode& closed) {
  struct Checked {
    const char* base;
    const char* columns[2];
  };
  static constexpr Checked kChecked[] = {
      {"Kart", {"SALDO", "SUMMA_OP"}}, {"saldo", {"SUMMA", "KOL"}}, {"nach", {"SUMMA", "KOL"}}, {"Plat", {"SUMMA", "KOL"}}};
  std::unordered_map<std::string, std::string> numbers;  // account ID -> its number
  {
    MemTable& kart = month.KartMemTable;
    auto hold = kart.Hold();
    const int id = ColumnOf(kart, "ID"), kod = ColumnOf(kart, "KOD");
    // Without an ID or KOD column the map stays empty, and every message shows "?" for the number.
    if (id >= 0 && kod >= 0)
      for (int rec = 1; rec <= kart.RecordCount(); ++rec)
        numbers.try_emplace(std::string(text::Trim(kart.At(rec, id).AsText())),
                            std::string(text::Trim(kart.At(rec, kod).AsText())));
  }
  for (const Checked& c : kChecked) {
    MemTable& t = MonthTable(month, c.base);
    auto hold = t.Hold();
    // Unfiltered, so rows hidden by a filter are checked as well.
    t.SetFiltered(false);
    const int id = ColumnOf(t, "ID");
    for (const char* name : c.columns) {
      const int col = ColumnOf(t, name);
      // A column the table lacks is skipped, not refused.
      if (col < 0) continue;
      for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        const Value v = t.At(rec, col);
        if (!NoNumber(v)) continue;
        // A table without an ID column reports an empty account.
        const std::string account = id >= 0 ? std::string(text::Trim(t.At(rec, id).AsText())) : std::string();
        const auto number = numbers.find(account);
        throw std::runtime_error("Месяц " + closed.Text() + " не закрыт: у лицевого счета " +
                                 (number == numbers.end() ? "?" : number->second) + " (ID " + account + ") в таблице " +
                                 text::ToUpper(closed.Table(c.base)) + " поле " + name + " хранит \"" + v.AsText() +
                                 "\", а не число. Исправьте это значение и повторите закрытие");
      }
    }
  }
}

}  // namespace tv::worker
