/*
 * Holds the ten reference books as one table, built once on the first call of Books() by MakeBooks
 * from shared column descriptors, width functions and the plain lambda for the id-and-name books.
 * FindBook and BookOfFocus look a book up by its digit in that table. BookTable turns a book's
 * base name into its database table, the selected month's table for monthly books.
 */
#include "settings/books.h"

#include "data/selected_month.h"

namespace tv::settings {
namespace {

// The entry labels line up on their right end through leading blanks.
std::string Padded(int blanks, const char* text) { return std::string(static_cast<size_t>(blanks), ' ') + text; }

// Column 0 is always 50 wide; the visible columns together are as wide as the grid.
std::vector<double> IdAndName(double w) { return {50, w - 50}; }
// Code, name and settlement share what is left after column 0: at w = 450, {50, 200, 200}.
std::vector<double> Streets(double w) { return {50, (w - 50) / 2, (w - 50) / 2}; }
// The unit column keeps 100 and the name takes the rest: at w = 650, {50, 500, 100}.
std::vector<double> ChargeKinds(double w) { return {50, w - 150, 100}; }
// The two tariffs take a sixth plus 20 each and the kind a sixth less 40, so the sum stays w: at w
// = 650, {50, 300, 120, 120, 60}.
std::vector<double> Tariffs(double w) {
  const double sixth = (w - 50) / 6;
  return {50, (w - 50) / 2, sixth + 20, sixth + 20, sixth - 40};
}
// At w = 650 this gives {50, 250, 75, 75, 100, 100}, again summing to w.
std::vector<double> Amenities(double w) {
  const double sixth = (w - 50) / 6;
  return {50, (w - 50) / 3 + 50, sixth - 25, sixth - 25, sixth, sixth};
}

// Both show in column 0 under the same heading; the books whose rows carry a code apart from the
// id use kKodCol.
const BookColumn kIdCol{0, "Код", "id"};
const BookColumn kKodCol{0, "Код", "kod"};
const BookColumn kNameCol{1, "Наименование", "name"};
// Headless column 6 lies past the last column any widths function sizes, and it carries the row's
// id.
const BookColumn kIdHidden{6, nullptr, "id"};

std::vector<Book> MakeBooks() {
  using data::Tables;
  // code_shown has no field, so the panel shows the code without saving it; code saves into kod.
  const EntryRow code_shown{3, Padded(27, "Код"), 0, nullptr};
  const EntryRow code{3, Padded(27, "Код"), 0, "kod"};
  // Only the books built with code_row true (digits 9 and 0) get the shown-only code row.
  auto plain = [&](char digit, const char* caption, const char* table, MemTable Tables::*mem, int height,
                   BookUsage usage, bool code_row) {
    return Book{digit,   caption, table,  false, mem, {kIdCol, kNameCol, kIdHidden}, IdAndName,
                code_row ? std::vector<EntryRow>{code_shown} : std::vector<EntryRow>{}, height, usage};
  };
  return {
      plain('1', "БЮДЖЕТ", "Raion", &Tables::RaionMemTable, 95, {"kart", "raion", "id"}, false),
      plain('2', "НАСЕЛЕННЫЙ ПУНКТ", "np", &Tables::NPMemTable, 95, {"kart", "np", "id"}, false),
      plain('3', "УЧАСТКИ", "route", &Tables::routeMemTable, 95, {"kart", "raute", "id"}, false),
      plain('4', "КОНТРОЛЕРЫ", "kont", &Tables::KontMemTable, 95, {"kart", "kont", "id"}, false),
      Book{'5',
           "УЛИЦЫ",
           "ulic",
           false,
           &Tables::UlMemTable,
           {kKodCol, kNameCol, {2, "Нас. пункт код", "punkt"}, kIdHidden},
           Streets,
           {code, {4, Padded(8, "Нас. пункт код"), 2, "punkt"}},
           145,
           {"kart", "kod_ul", "kod"}},
      Book{'6',
           "ВИД НАЧИСЛЕНИЯ",
           "vid_nachis",
           false,
           &Tables::vid_nachisMemTable,
           {kIdCol, kNameCol, {2, "Ед.изм.", "ei"}, kIdHidden},
           ChargeKinds,
           {{3, Padded(21, "Ед.изм."), 2, "ei"}},
           119,
           {"saldo", "pr_nach", "id"}},
      Book{'7',
           "ТАРИФЫ",
           "tarif",
           true,
           &Tables::tarifMemTable,
           {kKodCol,
            kNameCol,
            {2, "Тар. без НДС", "tnds", FieldKind::Decimal},
            {3, "Тар. с НДС", "tarif", FieldKind::Decimal},
            {4, "Вид", "PR_NACH"},
            kIdHidden},
           Tariffs,
           {code,
            {4, Padded(7, "Тариф без НДС"), 2, "tnds", FieldKind::Decimal},
            {5, Padded(11, "Тариф с НДС"), 3, "tarif", FieldKind::Decimal},
            {6, Padded(6, "Вид начисления"), 4, "PR_NACH"}},
           191,
           {"kart_u", "pr_nach", "PR_NACH"},
           false},
      Book{'8',
           "УДОБСТВА",
           "udob",
           true,
           &Tables::udobMemTable,
           {kKodCol,
            kNameCol,
            {2, "Норма", "norm", FieldKind::Decimal},
            {3, "Тариф", "id_tarf"},
            {4, "Дата нач.", "dn"},
            {5, "Дата кон.", "dk"},
            kIdHidden,
            {7, nullptr, "tip"}},
           Amenities,
           {code,
            {4, Padded(23, "Норма"), 2, "norm", FieldKind::Decimal},
            {5, Padded(23, "Тариф"), 3, "id_tarf"},
            {6, Padded(14, "Дата начала"), 4, "dn"},
            {7, Padded(15, "Дата конца"), 5, "dk"},
            {8, "", 7, "tip", FieldKind::Tick}},
           239,
           {"kart_u", "kod_ud", "kod"},
           false},
      plain('9', "МОДЕЛЬ ПУ", "model_pribor", &Tables::model_priborMemTable, 119, {"counts", "nom_cou", "id"}, true),
      plain('0', "МЕСТО УСТАНОВКИ", "mesto", &Tables::mestoMemTable, 119, {"counts", "mesto", "id"}, true),
  };
}

}  // namespace

// The static local is built on the first call, so the returned reference lasts for the program's
// life.
const std::vector<Book>& Books() {
  static const std::vector<Book> books = MakeBooks();
  return books;
}

// A linear search; a digit of no book gives nullptr.
const Book* FindBook(char digit) {
  for (const Book& b : Books())
    if (b.digit == digit) return &b;
  return nullptr;
}

// A focus shorter than three characters names no book.
const Book* BookOfFocus(const std::string& focus) { return focus.size() >= 3 ? FindBook(focus[2]) : nullptr; }

std::string BookTable(const Book& book, MemTable& periods) {
  return book.monthly ? data::SelectedPeriod(periods).Table(book.table) : std::string(book.table);
}

}  // namespace tv::settings
