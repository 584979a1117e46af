#include "worker/documents/court_documents.h"

#include <array>

#include "cards/chronology_row.h"
#include "data/text_helpers.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/office/text_fit.h"

namespace tv::worker {

namespace {

std::string Year(std::chrono::year_month_day day) { return std::to_string(static_cast<int>(day.year())); }

// The claim's rows: the notice down to the cutting line, then the slip the holder signs.
constexpr int kCutLineRow = 34, kClaimLastRow = 48;
// The height an A4 page gives the claim's rows inside the template's top and bottom margins of 0.6 inch,
// in the sheet's points: the page is printed at about 0.82 of the sheet's size (its columns fitted to the
// page's width); 0.85 is counted, so that a claim near the limit rather starts a page too many than
// splits its slip.
constexpr double kPrintScale = 0.85;
constexpr double kPageRoom = (841.9 - 2 * 0.6 * 72) / kPrintScale;

// A claim whose texts grew past one page starts the slip on a page of its own, so that a page never
// breaks through it.
void KeepSlipWhole(office::Worksheet& sheet, int top) {
  double height = 0;
  for (int row = 1; row <= kClaimLastRow; ++row) height += sheet.RowHeight(top + row);
  if (height > kPageRoom) sheet.AddRowBreak(top + kCutLineRow - 1);
}

}  // namespace

ClaimRequisites ReadClaimRequisites(MemTable& last) {
  auto hold = last.Hold();
  if (!last.Active() || last.IsEmpty()) return {};
  last.First();
  auto f = [&last](const char* name) { return last.FieldByName(name).AsString(); };
  return {f("predpri"), f("pred"), f("adresall"), f("telur"), f("mail")};
}

std::optional<Identity> ReadIdentity(sql::Query& q, const std::string& kod) {
  const auto rows = q.Select({"select pasp, inn, snils from fias where id = ?", {kod}}).rows;
  if (rows.empty()) return std::nullopt;
  return Identity{rows[0][0].AsText(), rows[0][1].AsText(), rows[0][2].AsText()};
}

std::string ServicesList(const std::vector<std::string>& kinds) {
  std::string list;
  for (const std::string& kind : kinds) list += (list.empty() ? "" : ", ") + kind;
  return text::ToLower(list) + ".";
}

std::string ClaimSum(double sum) { return os::FormatFloat("0.00", sum); }

void FillPreCourtClaim(office::Worksheet& sheet, int top, const panels::ClaimAccount& a, double sum,
                       const ClaimRequisites& org, std::chrono::year_month_day month_start) {
  const std::string s = ClaimSum(sum);
  const std::string on = os::FormatDateTime("dd.mm.yyyyг.", month_start);
  auto cell = [&sheet, top](int row, int col) { return sheet.Cells(top + row, col); };
  cell(2, 3) = org.predpri;
  cell(7, 2) = "Лицевой счет: " + a.kod;
  cell(12, 2) = "Уважаемый(ая) " + a.name;
  cell(13, 2) = "Адрес: " + a.adr;
  cell(19, 2) = ServicesList(a.kinds);
  cell(23, 2) = "  Сообщаем, что в сумму иска, кроме величины задолженности в сумме " + s + " на " + on +
                " будут включены следующие судебные расходы:";
  cell(30, 2) = org.adresall;
  cell(39, 2) = "Лицевой счет: " + a.kod;
  cell(41, 2) = a.name;
  cell(43, 5) = a.data_r.empty() ? std::string(28, '_') : a.data_r;
  cell(44, 5) = a.adr;
  cell(45, 2) = "Уведомлен(а) о том, что моя задолженность перед " + org.pred + " на " + on + " составляет " + s + ".";
  // The blocks that hold what the database gives grow with it, to the longest value stored.
  constexpr double kFont = 10, kBoldFont = 11;
  office::FitBlock(sheet, sheet.Range(top + 2, 3, top + 2, 8), kBoldFont);
  for (int row : {12, 41}) office::FitBlock(sheet, sheet.Range(top + row, 2, top + row, 8), kBoldFont);
  for (int row : {13, 19, 23, 30, 45}) office::FitBlock(sheet, sheet.Range(top + row, 2, top + row, 8), kFont);
  office::FitBlock(sheet, sheet.Range(top + 44, 5, top + 44, 8), kFont);
  KeepSlipWhole(sheet, top);
}

void FillCourtApplication(office::Worksheet& sheet, const panels::CourtOrder& o, const CourtApplicationSetup& setup) {
  const panels::ClaimAccount& a = o.account;
  const ClaimRequisites& org = setup.org;
  const std::string s = ClaimSum(o.sum);
  const std::string words = data::SumNumToFull(o.sum);
  const std::string year = Year(setup.month_start);
  std::string since = o.since;
  for (char& c : since)
    if (c == ',') c = '.';
  sheet.Cells(3, 12) = "Судебного участка № " + o.section;
  sheet.Cells(5, 12) = o.judge;
  sheet.Cells(7, 2) = text::ToUpper(org.predpri);
  sheet.Cells(10, 2) = "(" + org.pred + ")\n" + org.adresall + "\nТел/факс." + org.telur + "\ne-mail: " + org.mail;
  sheet.Cells(14, 12) = a.name + " " + a.adr;
  sheet.Cells(15, 2) = "«_____»____________" + year + " г     №_________";
  sheet.Cells(17, 2) = "На  №________ от «_____»__________" + year + " г";
  sheet.Cells(18, 8) = "Взыскиваемая сумма: " + s + ".";
  sheet.Cells(19, 8) = "";
  sheet.Cells(21, 8) = "Дата рождения: " + a.data_r + " г.";
  if (setup.identity) {
    std::string id;
    if (!setup.identity->pasp.empty()) id += "Паспорт: " + setup.identity->pasp;
    if (!setup.identity->inn.empty()) id += " ИНН: " + setup.identity->inn;
    if (!setup.identity->snils.empty()) id += " СНИЛС: " + setup.identity->snils;
    sheet.Cells(22, 8) = id;
  }
  sheet.Cells(47, 2) = "образовалась задолженность с " + since + " г. по " + os::FormatShortDate(setup.today) +
                       " г. в размере " + s + " (" + words +
                       ").Данное обстоятельство подтверждается выпиской из лицевого счета абонента.";
  sheet.Cells(69, 2) = "    1. Взыскать с должника " + o.from_debtor + " задолженность за предоставленные услуги " +
                       ServicesList(a.kinds) + " в  пользу " + org.pred + " в сумме " + s + " (" + words + ").";
  sheet.Cells(73, 2) =
      "   2. Прошу отсрочить уплату государственной пошлины до рассмотрения дела по существу, в связи с "
      "ограничением движения денежных средств на расчетном счету.";
  sheet.Cells(81, 4) = "4. Копия Постановление № " + o.resolution;
  sheet.Cells(82, 4) = "5. Копия доверенности № " + o.attorney;
  sheet.Cells(83, 4) = "6. Реквизиты для перечисления " + org.pred;
  sheet.Cells(85, 4) = "7. Выписка с расчетного счета.";
  sheet.Cells(98, 11) = setup.user;
  // The blocks that hold what the database and the panel give grow with it, to the longest value stored.
  constexpr double kFont = 10, kTitleFont = 11;
  office::FitBlock(sheet, sheet.Range(7, 2, 8, 9), kTitleFont);
  for (const auto& [row, col, last_row, last_col] :
       {std::array{3, 12, 3, 16}, {5, 12, 5, 16}, {10, 2, 12, 9}, {14, 12, 14, 16}, {18, 8, 18, 16}, {21, 8, 21, 16},
        {22, 8, 22, 16}, {47, 2, 50, 16}, {69, 2, 72, 16}, {73, 2, 75, 16}, {81, 4, 81, 16}, {82, 4, 82, 16},
        {83, 4, 83, 16}, {98, 11, 98, 16}})
    office::FitBlock(sheet, sheet.Range(row, col, last_row, last_col), kFont);
}

void WriteMarks(sql::Connection& connection, sql::Query& q, const data::PeriodCode& month, const std::string& mark,
                const std::string& action, const std::vector<MarkedAccount>& accounts, const std::string& user,
                std::chrono::year_month_day today) {
  if (accounts.empty()) return;
  sql::Transaction transaction(connection);
  const std::string update = "update " + month.Table("kart") + " set sood = ? where id = ?";
  for (const MarkedAccount& a : accounts) {
    q.Execute({update, {mark, a.id}});
    cards::ChronologyRow row;
    row.id = a.id;
    row.oper = user;
    row.dei = action + ClaimSum(a.sum);
    row.dat = today;
    q.Execute(cards::ChronologyInsert(row));
  }
  transaction.Commit();
}

}  // namespace tv::worker
