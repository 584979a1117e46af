/*
 * Maps the columns a first load reads to where they stand on the sheet, by matching row 1's
 * headers against each column's known headers for the workbook's kind. Each header is reduced to a
 * key of its lower-case letters and digits, so spacing, punctuation and case do not matter. A
 * column read is refused when no header matches it or when two sheet columns match it. Only when
 * every column is placed exactly once is the book given the mapping, with the column for notes
 * added to it.
 */
#include "worker/exchange/first_load_columns.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/text.h"
#include "worker/exchange/first_load.h"

namespace tv::worker {
namespace {

// A column as its reader counts it and the headers it is known by; the first is the one a refusal names.
struct HeaderColumn {
  // The reader's own number for the column, used as the index into the mapping given to the book,
  // not a position on the sheet.
  int col;
  // Every alias is compared through HeaderKey, so each needs to be written only once, not in each
  // spelling.
  std::vector<std::string_view> names;
};

// The tables are built once on first call and returned by reference. Numbers left out of a list
// (17, 20 and 21 for accounts) have no header looked up for them, so their slots in the mapping
// stay 0.
const std::vector<HeaderColumn>& Columns(FirstLoadKind kind) {
  using K = FirstLoadKind;
  // Shared by every kind, so the account column is always the first one checked and the first one
  // named when missing.
  static const HeaderColumn kAccount{1, {"Лицевой счет", "Лицевой", "ЛС", "Номер лицевого счета", "Номер ЛС"}};
  static const std::vector<HeaderColumn> kAccounts = {
      kAccount,
      {2, {"ФИО", "Владелец", "Абонент"}},
      {3, {"Населенный пункт", "Пункт", "НП"}},
      {4, {"Улица"}},
      {5, {"Дом"}},
      {6, {"Корпус"}},
      {7, {"Квартира", "Кв"}},
      {8, {"Проживает", "Проживающих", "Количество проживающих", "Кол-во проживающих"}},
      {9, {"Телефон", "Тел"}},
      {10, {"Участок"}},
      {11, {"Контролер"}},
      {12, {"Организация"}},
      {13, {"Юр. адрес", "Юридический адрес"}},
      {14, {"ИНН"}},
      {15, {"КПП"}},
      {16, {"Р/с", "Расчетный счет"}},
      {18, {"Дата рождения"}},
      {19, {"Договор", "Номер договора"}},
      {22, {"Дата начала"}}};
  static const std::vector<HeaderColumn> kPayments = {kAccount,
                                                      {2, {"Сумма"}},
                                                      {3, {"Дата", "Дата оплаты"}},
                                                      {4, {"Документ", "Номер документа"}},
                                                      {5, {"Комментарий", "Примечание"}}};
  static const std::vector<HeaderColumn> kMeters = {kAccount,
                                                    {2, {"Тип", "Тип прибора"}},
                                                    {3, {"Место", "Место установки"}},
                                                    {4, {"Установлен", "Дата установки"}},
                                                    {5, {"Поверка до", "Дата поверки"}},
                                                    {6, {"Предыдущие", "Предыдущие показания"}},
                                                    {7, {"Текущие", "Текущие показания"}},
                                                    {8, {"Номер", "Номер прибора"}},
                                                    {9, {"Пломба", "Номер пломбы"}},
                                                    {10, {"Номер ГИС", "Номер в ГИС ЖКХ", "Номер ГИС ЖКХ"}},
                                                    {11, {"Связь"}},
                                                    {12, {"Дата показаний"}}};
  static const std::vector<HeaderColumn> kCharges = {kAccount,
                                                     {2, {"Вид начисления", "Вид"}},
                                                     {3, {"Норматив"}},
                                                     {4, {"Тариф"}},
                                                     {5, {"Норма"}},
                                                     {6, {"Тип нормы", "Тип"}},
                                                     {7, {"Норма с"}},
                                                     {8, {"Норма по"}},
                                                     {9, {"Коэффициент", "Коэфф", "Коэф"}},
                                                     {10, {"Прибор"}},
                                                     {11, {"Услуга с"}},
                                                     {12, {"Услуга по"}}};
  static const std::vector<HeaderColumn> kBalances = {kAccount,
                                                      {2, {"Количество", "Кол-во"}},
                                                      {3, {"Сумма"}},
                                                      {4, {"Вид начисления", "Вид"}},
                                                      {5, {"Норматив"}}};
  switch (kind) {
    case K::Accounts: return kAccounts;
    case K::Payments: return kPayments;
    case K::Meters: return kMeters;
    case K::Charges: return kCharges;
    // Balances leaves the switch, so it and any value outside the enum get the balances list from
    // the return below.
    case K::Balances: break;
  }
  return kBalances;
}

constexpr std::string_view kNotesHeader = "Ошибки";

// A header by its letters and digits alone, in lower case and with ё read as е: "Юр. адрес", "юр адрес"
// and "ЮР.АДРЕС" are one header, "Р/с" and "РС" another.
std::u32string HeaderKey(std::string_view header) {
  std::u32string key;
  for (char32_t c : text::Decode(text::ToLower(header))) {
    // Cyrillic а to я is one contiguous range that excludes ё, so ё must be mapped before the
    // range test below or it would be dropped.
    if (c == U'ё') c = U'е';
    // Everything else is left out, including spaces, dots and slashes: "Кол-во" becomes "колво"
    // and "Р/с" becomes "рс".
    if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я')) key += c;
  }
  return key;
}

// The sheet a refusal is about, in a book of several: the first is read, which may not be the one its author
// meant.
std::string SheetWords(const InputWorkbook& book) {
  // A one-sheet book gets no sheet words, so the refusal starts straight with "в строке 1".
  if (book.SheetCount() < 2) return {};
  return "на листе \"" + text::Head(book.SheetName()) + "\" (читается первый лист книги из " +
         std::to_string(book.SheetCount()) + ") ";
}

}  // namespace

std::optional<std::string> UseFirstLoadHeaders(InputWorkbook& book, FirstLoadKind kind) {
  const std::vector<std::string> headers = book.SheetHeaders();
  std::vector<std::u32string> keys;
  for (const std::string& h : headers) keys.push_back(HeaderKey(h));
  // Dropping key 0 makes sheet[i] the header of sheet column i + 1, and headers[n] the text of
  // sheet column n.
  const std::span<const std::u32string> sheet(keys.begin() + 1, keys.end());  // column 1 first

  // Slot n holds the 1-based sheet position of the reader's column n; 0 means the column is not
  // read from the sheet.
  std::vector<int> at(kFirstLoadNoteColumn + 3, 0);
  std::vector<std::string> missing;
  for (const HeaderColumn& column : Columns(kind)) {
    std::vector<int> found;
    // Every sheet column is checked against every alias. The break stops one column that matches
    // two aliases from being counted twice.
    for (size_t i = 0; i < sheet.size(); ++i)
      for (std::string_view name : column.names)
        if (!sheet[i].empty() && sheet[i] == HeaderKey(name)) {
          found.push_back(static_cast<int>(i) + 1);
          break;
        }
    if (found.empty()) {
      missing.push_back("\"" + std::string(column.names.front()) + "\"");
    } else if (found.size() > 1) {
      return SheetWords(book) + "в строке 1 два столбца \"" + text::Head(headers[static_cast<size_t>(found[0])]) +
             "\" (" + std::to_string(found[0]) + " и " + std::to_string(found[1]) + "), неясно, какой из них читать";
    } else {
      at[static_cast<size_t>(column.col)] = found[0];
    }
  }
  // Every missing column is gathered before refusing, so one message names them all by their first
  // alias, joined with ", ".
  if (!missing.empty()) {
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    return SheetWords(book) +
           (missing.size() == 1 ? "в строке 1 нет заголовка столбца " : "в строке 1 нет заголовков столбцов ") + names;
  }
  // The notes go where the reasons stood before, or else past every header, never over a column read.
  const auto notes = std::find(sheet.begin(), sheet.end(), HeaderKey(kNotesHeader));
  // Column 20 as ever when the sheet is narrower.
  int last = 0;
  // Only non-empty keys count, so blank or punctuation-only trailing headers do not push the notes
  // further out.
  for (size_t i = 0; i < sheet.size(); ++i)
    if (!sheet[i].empty()) last = static_cast<int>(i) + 1;
  at[kFirstLoadNoteColumn] =
      notes != sheet.end() ? static_cast<int>(notes - sheet.begin()) + 1 : std::max(last + 1, kFirstLoadNoteColumn);
  // Reached only after every check has passed, so a refused book is never given a partial mapping.
  book.UseColumns(std::move(at));
  return std::nullopt;
}

}  // namespace tv::worker
