/*
 * Reads norms and tariffs, and optionally the kind names, from their tables into hash maps keyed
 * by code, holding each table while it is read. The finders look a code up and return null or
 * nullopt when it is absent. try_emplace keeps the first row of a repeated code.
 */
#include "billing/charge_books.h"

#include "billing/row_reader.h"
#include "platform/os/date_serial.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::billing {

TextDate TextDate::Read(std::string text) {
  TextDate d;
  // A text of only spaces and tabs gives an empty date. A non-blank text that does not parse keeps
  // its text with no serial, so a caller can name it.
  if (text.find_first_not_of(" \t") == std::string::npos) return d;
  if (const auto day = os::ParseShortDate(text)) d.serial = os::ToSerial(*day);
  d.text = std::move(text);
  return d;
}

ChargeBooks ChargeBooks::Read(data::Tables& t) {
  ChargeBooks b;
  {
    auto hold = t.udobMemTable.Hold();
    enum { kKod, kTarf, kTip, kNorm, kDn, kDk };
    RowReader r(t.udobMemTable, {"kod", "id_tarf", "tip", "norm", "dn", "dk"});
    for (int rec = 1; rec <= r.Count(); ++rec) {
      Norm n{r.Text(rec, kKod), r.Text(rec, kTarf), r.Text(rec, kTip), r.Number(rec, kNorm),
             TextDate::Read(r.Text(rec, kDn)), TextDate::Read(r.Text(rec, kDk))};
      b.norms_.try_emplace(n.kod, std::move(n));
    }
  }
  {
    auto hold = t.tarifMemTable.Hold();
    RowReader r(t.tarifMemTable, {"kod", "tarif"});
    for (int rec = 1; rec <= r.Count(); ++rec) b.tariffs_.try_emplace(r.Text(rec, 0), r.Number(rec, 1));
  }
  return b;
}

ChargeBooks ChargeBooks::ReadWithNames(data::Tables& t) {
  ChargeBooks b = Read(t);
  // A table that is not active adds no names, so every lookup in it returns nullopt.
  auto names = [](MemTable& table, std::string_view key, auto& into) {
    auto hold = table.Hold();
    if (!table.Active()) return;
    RowReader r(table, {key, "name"});
    for (int rec = 1; rec <= r.Count(); ++rec) into.try_emplace(text::ToLower(r.Text(rec, 0)), r.Text(rec, 1));
  };
  names(t.vid_nachisMemTable, "id", b.kinds_);
  names(t.korrMemTable, "kod", b.payment_kinds_);
  return b;
}

const Norm* ChargeBooks::FindNorm(std::string_view kod) const {
  // The view is copied into a std::string because these maps use the default hash and have no
  // transparent lookup.
  auto it = norms_.find(std::string(kod));
  return it == norms_.end() ? nullptr : &it->second;
}

std::optional<double> ChargeBooks::FindTariff(std::string_view kod) const {
  auto it = tariffs_.find(std::string(kod));
  if (it == tariffs_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ChargeBooks::ChargeKindName(std::string_view id) const {
  // The id is folded to lower case the same way the keys were when stored.
  auto it = kinds_.find(text::ToLower(id));
  if (it == kinds_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ChargeBooks::PaymentKindName(std::string_view kod) const {
  auto it = payment_kinds_.find(text::ToLower(kod));
  if (it == payment_kinds_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tv::billing
