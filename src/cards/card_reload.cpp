#include "cards/card_reload.h"

#include <memory>
#include <span>
#include <vector>

#include "billing/charge_run.h"

namespace tv::cards {

namespace {

// Which rows of a table a card holds.
enum class Rows {
  Book,   // a reference book that is not a month's: all its rows
  Month,  // the month's table whole (its norms, its tariffs)
  Account // the account's rows of the month's table
};

struct Piece {
  const char* base;
  MemTable* target;
  Rows rows;
};

// What a card holds of its month: the books its charges and balance block read first, the kart row last.
std::array<Piece, 9> CardPieces(data::Tables& t) {
  return {{{"vid_nachis", &t.vid_nachisMemTable, Rows::Book},
           {"udob", &t.udobMemTable, Rows::Month},
           {"tarif", &t.tarifMemTable, Rows::Month},
           {"kart_u", &t.kart_uMemTable, Rows::Account},
           {"nach", &t.nachMemTable, Rows::Account},
           {"Plat", &t.PlatMemTable, Rows::Account},
           {"counts", &t.countsMemTable, Rows::Account},
           {"saldo", &t.saldoMemTable, Rows::Account},
           {"kart", &t.karttMemTable, Rows::Account}}};
}

// Each piece's rows of month read into a table of its own, in order; nothing is put in place.
std::vector<std::unique_ptr<MemTable>> ReadPieces(program::Program& p, const std::string& id,
                                                  const data::PeriodCode& month, std::span<const Piece> pieces) {
  std::vector<std::unique_ptr<MemTable>> fresh;
  for (const Piece& piece : pieces) {
    const std::string table = piece.rows == Rows::Book ? std::string(piece.base) : month.Table(piece.base);
    std::string statement = "SELECT * FROM " + table;
    std::vector<Value> params;
    if (piece.rows == Rows::Account) {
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

// The stored mark into the account's row of the list, which CopyCardFields leaves as the list read it: the
// charge rules clear a mark by the balance, and must see the mark another workstation set or cleared.
void CopyMark(program::Program& p, const std::string& id) {
  MemTable& list = p.tables.KartMemTable;
  MemTable& row = p.tables.karttMemTable;
  auto hold = list.Hold();
  row.First();
  if (row.IsEmpty() || list.FieldByName("ID").AsString() != id) return;
  list.Edit();
  list.FieldByName("SOOD").Set(row.FieldByName("SOOD").AsValue());
  list.Post();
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
  const std::array<Piece, 9> pieces = CardPieces(p.tables);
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
  const std::array<Piece, 9> pieces = CardPieces(t);
  std::vector<std::unique_ptr<MemTable>> fresh = ReadPieces(p, id, month, pieces);
  // The books whole, as another workstation may have changed a price or a norm, and the kart row (the last
  // piece) in place of the one the card read; of the other tables the other accounts' rows stay.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].rows == Rows::Account && i + 1 < pieces.size()) {
      ReplaceAccountRows(*pieces[i].target, *fresh[i], id);
    } else {
      auto hold = pieces[i].target->Hold();
      pieces[i].target->CopyFrom(*fresh[i]);
    }
  }
  CopyCardFields(p, id, kCardFields.size());
  CopyMark(p, id);
}

}  // namespace tv::cards
