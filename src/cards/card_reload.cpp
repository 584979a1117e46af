#include "cards/card_reload.h"

#include <memory>
#include <vector>

namespace tv::cards {

namespace {

struct Piece {
  const char* base;
  MemTable* target;
  bool whole;  // the whole month, not the account's rows
};

}  // namespace

void CardReload(program::Program& p, const std::string& id, const data::PeriodCode& month, size_t fields) {
  data::Tables& t = p.tables;
  const std::array<Piece, 8> pieces{{{"udob", &t.udobMemTable, true},
                                     {"tarif", &t.tarifMemTable, true},
                                     {"kart_u", &t.kart_uMemTable, false},
                                     {"nach", &t.nachMemTable, false},
                                     {"Plat", &t.PlatMemTable, false},
                                     {"counts", &t.countsMemTable, false},
                                     {"saldo", &t.saldoMemTable, false},
                                     {"kart", &t.karttMemTable, false}}};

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

  for (size_t i = 0; i < pieces.size(); ++i) {
    auto hold = pieces[i].target->Hold();
    pieces[i].target->CopyFrom(*fresh[i]);
  }
  p.loader.nachi = 0;
  p.loader.Plati = 0;
  p.loader.kart_ui = 0;
  p.loader.saldoi = 0;
  p.loader.countsi = 0;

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

}  // namespace tv::cards
