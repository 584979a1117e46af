#pragma once
// The account search: the fields of the search panel turned into a filter over the month's accounts, the
// accounts found listed in address order with their count, residents and debt, and the panel's cursor,
// which stands on a field (that field has the keyboard) or on one of the two commands "Найти" and
// "Дополнительно  " (the message line has the keyboard and the command's highlight shows). Event thread.
//
// The search filters KartMemTable, which a running job walks: while the worker holds a job, opening the
// panel and "Найти" are refused with a message instead.

#include <optional>
#include <string>
#include <vector>

#include "data/tables.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kNothingFound = "По указанному фильтру лицевых счетов не найдено!";
inline constexpr const char* kSearchWhileJob = "Дождитесь окончания задания: поиск сейчас невозможен.";
inline constexpr double kPlainPanelHeight = 222;
inline constexpr double kExtendedPanelHeight = 320;

// The panel's fields as typed; texts are taken whole.
struct SearchFields {
  std::string account, owner, settlement, street, house, building, flat;
  std::string budget, area, controller, residents, service, amenity, balance_from, balance_to;
  bool with_meter = false;
  bool without_meter = false;
};
SearchFields ReadSearchFields(const program::TForm1& form);

// The filter over the account table: one condition per filled field, texts quoted; a reference name that
// matches nothing adds no condition. Empty with no field filled (every account).
std::string SearchFilter(data::Tables& tables, const SearchFields& fields);

struct SearchTotals {
  int found = 0;
  double residents = 0;
  double debt = 0;  // positive balances only
};
// Filters the accounts in address order (settlement, street, house, building, flat) and sums the rows
// found; the cursor goes to the first. A filter that cannot be applied (a flat or balance that is no
// number) throws FilterError and leaves the previous filter.
SearchTotals FindAccounts(MemTable& accounts, const std::string& filter);
// The rows found into the list Grid1 (number, owner, address, balance, mark), the list as high as its
// rows within the chart box.
void ListAccounts(program::TForm1& form, MemTable& accounts, const SearchTotals& totals);
// The list's rows on screen read again from the accounts by the ids the search found (their balances and
// names change with a payment, a saved panel or a recomputation while the list waits under the card); run
// before the list is painted. The list keeps the accounts the search found, an account edited out of the
// search's conditions included, whatever the account table's filter and cursor are by then.
void RefreshListedAccounts(program::TForm1& form, MemTable& accounts);
// The id of the account on the list's highlighted row; empty when there is none.
std::string ListedAccountId(const program::TForm1& form);
// The account table's cursor onto the highlighted row's account (the filter goes off if it hides it). False
// when the month no longer holds that account.
bool SelectListedAccount(program::Program& p);
// A deleted account's row leaves the list; the summary counts what is left and the next row is highlighted.
void DropListedAccount(program::Program& p, const std::string& id);
// The list's summary (Labgrid) counted again over the accounts it lists, from their rows in the table as they
// are now: the balances a card's payment or change left, not the ones the search summed.
void RecountListSummary(program::TForm1& form, MemTable& accounts);
// For each column of an account grid, the index of the table's field it shows (named alike, any case);
// -1 for a column the table lacks.
std::vector<int> GridFields(const tv::form::StringGrid& grid, MemTable& accounts);
// "Найдено лицевых счетов 3. Количество проживающих 7. Общая сумма долга 1234,50."; "Не найдено!".
std::string SearchSummary(const SearchTotals& totals);

// The panel and its cursor.
enum class SearchCommand { Find, More };
bool JobRunning(program::Program& p);
void OpenSearchPanel(program::Program& p);
void CloseSearchPanel(program::Program& p);
void SearchCursorTo(program::Program& p, tv::form::Control& field);
void SearchCursorTo(program::Program& p, SearchCommand command);
std::optional<SearchCommand> SearchCommandUnderCursor(const program::Program& p);
bool SearchCursorOn(const program::Program& p, const tv::form::Control& field);
// "Дополнительно  ": the extended part opens or closes; the fields keep their texts either way.
void ToggleExtendedSearch(program::Program& p);

// "Найти": the list of the accounts found over the chart box, its summary, focus "111" or "121". A field
// that cannot be compared is told ("1Указано неверное значение") and nothing changes.
void RunSearch(program::Program& p);
// The list's keys: Up, Down, PageUp, PageDown move the highlighted row, the account table's cursor follows it.
void MoveListRow(program::Program& p, int key);
// Enter on the list: the card of the account the highlighted row shows.
bool OpenListedAccount(program::Program& p);
// Esc on the list: back to the panel with the cursor on "Найти"; the account table stays filtered.
void CloseAccountList(program::Program& p);

}  // namespace tv::cards
