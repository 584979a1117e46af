#include "cards/card_reload.h"

#include <memory>
#include <span>
#include <vector>

#include "billing/charge_run.h"

namespace tv::cards {

namespace {

struct Piece {
  const char* base;
  MemTable* target;
  bool whole;  // the whole month, not the account's rows
};

// What a card holds of its month; the kart row last.
std::array<Piece, 8> CardPieces(data::Tables& t) {
  return {{{"udob", &t.udobMemTable, true},
           {"tarif", &t.tarifMemTable, true},
           {"kart_u", &t.kart_uMemTable, false},
           {"nach", &t.nachMemTable, false},
           {"Plat", &t.PlatMemTable, false},
           {"counts", &t.countsMemTable, false},
           {"saldo", &t.saldoMemTable, false},
           {"kart", &t.karttMemTable, false}}};
}

// Each piece's rows of month read into a table of its own, in order; nothing is put in place.
std::vector<std::unique_ptr<MemTable>> ReadPieces(program::Program& p, const std::string& id,
                                                  const data::PeriodCode& month, std::span<const Piece> pieces) {
  std::vector<std::unique_ptr<MemTable>> fresh;
  for (const Piece& piece : pieces) {
    std::string statement = "SELECT * FROM " + month.Table(piece.base);
    std::vector<Value> params;
    if (!piece.whole) {
      statement += " where Id=?";
      params.emplace_back(id);
    }
    auto rows = std::make_unique<MemTable>(piece.target->Name());
    auto cursor = p.db.PassTable.Open({statement, params});
    rows->LoadFrom(*cursor);
    cursor.reset();
    fresh.push_back(std::move(rows));
  }
  return fresh;
}

// The kart row just read into karttMemTable copied into the account's row of the list.
void CopyCardFields(program::Program& p, const std::string& id, size_t fields) {
  data::Tables& t = p.tables;
  MemTable& list = t.KartMemTable;
  MemTable& row = t.karttMemTable;
  auto hold = list.Hold();
  row.First();
  const bool found = !row.IsEmpty();
  list.Edit();
  for (size_t i = 0; i < fields && i < kCardFields.size(); ++i)
    list.FieldByName(kCardFields[i]).Set(found ? row.FieldByName(kCardFields[i]).AsValue() : Value::Null());
  list.Post();
  // A search filter may hide the row once it holds another month's values; find it again if it is shown.
  if (list.FieldByName("ID").AsString() != id) list.Locate("ID", {Value(id)});
}

// The account's rows of target replaced by fresh's; the filter and its switch as they were.
void ReplaceAccountRows(MemTable& target, MemTable& fresh, const std::string& id) {
  auto hold = target.Hold();
  const std::string filter = target.Filter();
  const bool filtered = target.Filtered();
  target.SetFiltered(false);
  target.SetFilter(billing::AccountFilter(id));
  target.SetFiltered(true);
  while (!target.IsEmpty()) {
    target.First();
    target.Delete();
  }
  target.SetFiltered(false);
  for (fresh.First(); !fresh.Eof(); fresh.Next()) {
    target.Append();
    for (int col = 0; col < fresh.FieldCount(); ++col) {
      Field from = fresh.Fields(col);
      target.FieldByName(from.FieldName()).Set(from.AsValue());
    }
    target.Post();
  }
  target.SetFilter(filter);
  target.SetFiltered(filtered);
}

}  // namespace

void CardReload(program::Program& p, const std::string& id, const data::PeriodCode& month, size_t fields) {
  const std::array<Piece, 8> pieces = CardPieces(p.tables);
  std::vector<std::unique_ptr<MemTable>> fresh = ReadPieces(p, id, month, pieces);

  for (size_t i = 0; i < pieces.size(); ++i) {
    auto hold = pieces[i].target->Hold();
    pieces[i].target->CopyFrom(*fresh[i]);
  }
  p.loader.nachi = 0;
  p.loader.Plati = 0;
  p.loader.kart_ui = 0;
  p.loader.saldoi = 0;
  p.loader.countsi = 0;

  CopyCardFields(p, id, fields);
}

void ReloadAccountRows(program::Program& p, const std::string& id, const data::PeriodCode& month) {
  data::Tables& t = p.tables;
  const std::array<Piece, 8> all = CardPieces(t);
  // The account's own rows only: the norms and tariffs (the first two) stay.
  const std::span<const Piece> pieces = std::span(all).subspan(2);
  std::vector<std::unique_ptr<MemTable>> fresh = ReadPieces(p, id, month, pieces);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) ReplaceAccountRows(*pieces[i].target, *fresh[i], id);
  {
    auto hold = t.karttMemTable.Hold();
    t.karttMemTable.CopyFrom(*fresh.back());
  }
  CopyCardFields(p, id, kCardFields.size());
}

}  // namespace tv::cards
