/*
 * Builds the demo company's reference books in memory and writes them into the main database.
 * DemoReferenceBooks fills a ReferenceBooks value from the settlement plan and constant lists.
 * WriteReferenceBooks inserts each book through InsertAll, one batch per table, updates the row of
 * last with the requisites, adds the operator to pass with a hashed password, and writes the chart
 * into graf. The month's tarif and udob tables are named with the month code's suffix, and the
 * update of last relies on the single row InsertSingleRows puts there.
 */
#include "setup/reference_books.h"

#include "platform/sql/query.h"
#include "setup/batch_insert.h"
#include "setup/demo_names.h"
#include "data/password_hash.h"

namespace tv::dbsetup {

namespace {

// One settlement of the plan. town marks the district town. weight is copied into Settlement
// unchanged. area is the id of an entry in areas. streets and lanes say how many names the
// settlement takes from the street list and the lane list.
struct SettlementPlan {
  const char* name;
  bool town;
  double weight;
  int area;
  int streets;
  int lanes;
};

// Сосновка is the district town with apartment blocks; the villages have private houses; Заречье is a
// hamlet without street names.
const SettlementPlan kSettlements[] = {
    {"Сосновка", true, 0.6, 1, 18, 4},        {"Берёзовка", false, 0.04, 3, 10, 2},
    {"Ивановка", false, 0.03, 4, 8, 1},       {"Каменка", false, 0.02, 4, 6, 1},
    {"Красный Яр", false, 0.035, 5, 9, 2},    {"Луговое", false, 0.025, 5, 6, 1},
    {"Новосёлки", false, 0.03, 6, 7, 1},      {"Заречье", false, 0.003, 6, 0, 0},
    {"Михайловка", false, 0.03, 3, 8, 1},     {"Покровка", false, 0.025, 4, 7, 1},
    {"Ключи", false, 0.02, 5, 5, 1},          {"Малиновка", false, 0.025, 6, 7, 1},
    {"Александровка", false, 0.035, 7, 9, 2}, {"Осиновка", false, 0.02, 7, 6, 1},
    {"Большая Речка", false, 0.035, 8, 9, 2}, {"Верхний Бор", false, 0.02, 8, 6, 1},
};

// Every row goes into one BatchInsert with a single commit at the end. The columns and each row's
// values are taken in the same order.
void InsertAll(sql::Connection& c, const std::string& table, const std::vector<std::string>& columns,
               const std::vector<std::vector<Value>>& rows) {
  BatchInsert insert(c, table, columns);
  for (const auto& row : rows) insert.Add(row);
  insert.Commit();
}

// Used for the books that hold only an id and a name; the rows keep the books' order.
std::vector<std::vector<Value>> IdNameRows(const std::vector<NamedRow>& rows) {
  std::vector<std::vector<Value>> out;
  for (const NamedRow& r : rows) out.push_back({r.id, r.name});
  return out;
}

}  // namespace

std::vector<PaymentKind> StandardPaymentKinds() {
  // Corrections (б, и, к, п, ф) change a balance without money; "e" is the kind with a fiscal receipt; "в"
  // and "ю" are the kinds the bank's and the cash centre's files post under.
  return {{1, "о", "Касса", "*"},
          {2, "e", "Касса (фискальный чек)", "*"},
          {3, "в", "Сбербанк", ""},
          {4, "ю", "РКЦ", ""},
          {5, "г", "Почта", ""},
          {6, "а", "Контролер", "*"},
          {7, "н", "Безналичный расчет", ""},
          {8, "б", "Списание безнадежного долга", ""},
          {9, "и", "Исправление ошибки оплаты", ""},
          {10, "к", "Корректировка начислений", ""},
          {11, "п", "Перерасчет", ""},
          {12, "ф", "Перерасчет по показаниям", ""}};
}

// kvit takes each kind's receipt field as given: "*" or empty in the standard list.
void WritePaymentKinds(sql::Connection& main, const std::vector<PaymentKind>& kinds) {
  std::vector<std::vector<Value>> rows;
  for (const PaymentKind& k : kinds) rows.push_back({k.id, k.code, k.name, k.receipt});
  InsertAll(main, "korr", {"ID", "kod", "name", "kvit"}, rows);
}

ReferenceBooks DemoReferenceBooks(const DemoMonth& month) {
  ReferenceBooks b;
  const std::vector<std::string>& streets = StreetNames();
  const std::vector<std::string>& lanes = LaneNames();
  // The index is 0-based; the settlement's id is index + 1.
  int settlement_index = 0;
  for (const SettlementPlan& p : kSettlements) {
    Settlement s{settlement_index + 1, p.name, p.town, p.weight, p.area, {}};
    // Each settlement starts 7 names further into the lists, and the modulo wraps the index. For
    // example, Берёзовка (index 1, 10 streets, 2 lanes) takes streets[(7..16) % size] and
    // lanes[(17..18) % size]. Names can repeat across settlements, and Заречье gets none.
    const size_t offset = static_cast<size_t>(settlement_index) * 7;
    for (int i = 0; i < p.streets + p.lanes; ++i) {
      const std::string& name = i < p.streets ? streets[(offset + static_cast<size_t>(i)) % streets.size()]
                                              : lanes[(offset + static_cast<size_t>(i)) % lanes.size()];
      // s.streets holds 0-based indexes into b.streets. The Street's id is that index + 1, and
      // Street.settlement keeps the 0-based settlement index.
      s.streets.push_back(static_cast<int>(b.streets.size()));
      b.streets.push_back(Street{static_cast<int>(b.streets.size()) + 1, name, settlement_index});
    }
    b.settlements.push_back(std::move(s));
    ++settlement_index;
  }
  b.budgets = {{1, "Население"},
               {2, "Муниципальный бюджет"},
               {3, "Краевой бюджет"},
               {4, "Федеральный бюджет"},
               {5, "Прочие потребители"}};
  b.areas = {{1, "Сосновка-1"},
             {2, "Сосновка-2"},
             {3, "Берёзовка, Михайловка"},
             {4, "Ивановка, Каменка, Покровка"},
             {5, "Красный Яр, Луговое, Ключи"},
             {6, "Новосёлки, Заречье, Малиновка"},
             {7, "Александровка, Осиновка"},
             {8, "Большая Речка, Верхний Бор"}};
  b.controllers = {{1, "Петрова Анна Сергеевна", "89135550101"},   {2, "Козлов Игорь Викторович", "89135550102"},
                   {3, "Никитина Ольга Петровна", "89135550103"},  {4, "Фролов Сергей Иванович", "89135550104"},
                   {5, "Белова Марина Юрьевна", "89135550105"},    {6, "Орлов Дмитрий Николаевич", "89135550106"},
                   {7, "Зайцева Людмила Ивановна", "89135550107"}, {8, "Гусев Павел Андреевич", "89135550108"}};
  b.charge_kinds = {{1, "Холодное водоснабжение", "м³"}, {2, "Водоотведение", "м³"}};
  b.meter_kinds = {{1, "ХВС"}, {2, "Полив"}, {3, "Промышленный"}};
  b.meter_models = {{1, "СВК-15 Х"},    {2, "ВСХ-15 Родник"}, {3, "ТВК-15"}, {4, "Исток-15"},
                    {5, "Ручей СХ-20"}, {6, "Прибой 15У"},    {7, "ВСХН-32"}};
  b.places = {{1, "Кухня"},  {2, "Санузел"}, {3, "Ванная комната"},
              {4, "Подвал"}, {5, "Колодец"}, {6, "Техническое помещение"},
              {7, "Огород"}};
  b.payment_kinds = StandardPaymentKinds();
  b.tariffs = {{1, "1", "Холодное водоснабжение", 45.38, 54.46, 1},
               {2, "2", "Водоотведение", 38.15, 45.78, 2},
               {3, "3", "Холодное водоснабжение (прочие)", 52.60, 63.12, 1},
               {4, "4", "Водоотведение (прочие)", 44.20, 53.04, 2}};
  // Every norm is valid from this date and has an empty end date.
  const std::string from = "01.01.2017";
  b.norms = {{1, "1", "Водопровод, канализация, ванна", 1, "1", 5.1, "1", from, ""},
             {2, "2", "Водопровод, канализация, без ванны", 1, "1", 3.4, "1", from, ""},
             {3, "3", "Водопровод без канализации", 1, "1", 2.6, "1", from, ""},
             {4, "4", "Водоразборная колонка", 1, "1", 1.2, "1", from, ""},
             {5, "5", "Полив земельного участка", 1, "1", 4.8, "0", from, ""},
             {6, "6", "Водоотведение, ванна", 2, "2", 5.1, "1", from, ""},
             {7, "7", "Водоотведение, без ванны", 2, "2", 3.4, "1", from, ""},
             {8, "8", "Водоснабжение по договору", 1, "3", 12, "0", from, ""},
             {9, "9", "Водоотведение по договору", 2, "4", 12, "0", from, ""}};
  // Column and value pairs for the row of last. WriteReferenceBooks joins them into one update, so
  // each name must be a column of last. datadog is the first of January of the year before the
  // open month's year.
  b.requisites.columns = {
      {"pred", "МУП \"Сосновский водоканал\""},
      {"predpri", "Муниципальное унитарное предприятие \"Сосновский водоканал\""},
      {"adres", "п. Сосновка, ул. Центральная, д. 12"},
      {"adresall", "662510, Сосновский район, п. Сосновка, ул. Центральная, д. 12"},
      {"fiodir", "Кузнецов Андрей Петрович"},
      {"dir", "Директор"},
      {"GBUH", "Лебедева Ольга Николаевна"},
      {"FABO", "Морозова Татьяна Викторовна"},
      {"telfiz", "8 (39157) 2-14-35"},
      {"telur", "8 (39157) 2-16-08"},
      {"inn", "2450031826"},
      {"kpp", "245001001"},
      {"BANK", "АО \"Таёжный банк\" г. Сосновка"},
      {"KCOUN", "30101810400000000725"},
      {"rc", "40702810931280001234"},
      {"bik", "040407725"},
      {"mail", "abonent@vodokanal.example"},
      {"ogrn", "1022401534568"},
      {"dognum", "15-В"},
      {"iddog", "3f1c2a64-9d0e-4b7a-8c55-1e2f3a4b5c6d"},
      {"datadog", "01.01." + std::to_string(Year(month.first) - 1)},
      {"usl", "Холодное водоснабжение и водоотведение"},
      {"token", ""},
      {"aktnum", "1"},
      {"dolgsms", "3000"},
  };
  // The password stays plain here and is hashed only when written to pass.
  b.user = {1, "Смирнова Е.В.", "Инженер абонентского отдела", "1", "1234"};
  return b;
}

void WriteReferenceBooks(sql::Connection& main, const DemoCompany& company) {
  const ReferenceBooks& b = company.books;
  // The month's tables are named by appending this suffix, e.g. "tarif" + suffix.
  const std::string suffix = company.month.code.Suffix();
  std::vector<std::vector<Value>> rows;
  for (const Settlement& s : b.settlements) rows.push_back({s.id, s.name});
  InsertAll(main, "np", {"ID", "name"}, rows);
  rows.clear();
  // kod is the street id as text. punkt stores the settlement's id as text, found through the
  // 0-based index in Street.settlement.
  for (const Street& s : b.streets)
    rows.push_back(
        {s.id, std::to_string(s.id), s.name, std::to_string(b.settlements[static_cast<size_t>(s.settlement)].id)});
  InsertAll(main, "ulic", {"ID", "kod", "name", "punkt"}, rows);
  InsertAll(main, "Raion", {"ID", "name"}, IdNameRows(b.budgets));
  InsertAll(main, "route", {"ID", "name"}, IdNameRows(b.areas));
  rows.clear();
  for (const Controller& c : b.controllers) rows.push_back({c.id, c.name, c.phone});
  InsertAll(main, "kont", {"ID", "name", "tel"}, rows);
  rows.clear();
  for (const ChargeKind& k : b.charge_kinds) rows.push_back({k.id, k.name, k.unit});
  InsertAll(main, "vid_nachis", {"ID", "name", "ei"}, rows);
  InsertAll(main, "pribuch", {"ID", "prib"}, IdNameRows(b.meter_kinds));
  InsertAll(main, "model_pribor", {"ID", "name"}, IdNameRows(b.meter_models));
  InsertAll(main, "mesto", {"ID", "name"}, IdNameRows(b.places));
  WritePaymentKinds(main, b.payment_kinds);

  rows.clear();
  // Tariffs of the year: they change on the first of July.
  const int tariff_year = Month(company.month.first) >= 7 ? Year(company.month.first) : Year(company.month.first) - 1;
  for (const Tariff& t : b.tariffs)
    rows.push_back({t.id, t.code, t.name, "01.07." + std::to_string(tariff_year), "", t.without_tax, t.with_tax,
                    std::to_string(t.kind)});
  InsertAll(main, "tarif" + suffix, {"ID", "KOD", "NAME", "DATA_N", "DATA_K", "TNDS", "TARIF", "PR_NACH"}, rows);
  rows.clear();
  for (const Norm& n : b.norms)
    rows.push_back(
        {n.id, n.code, std::to_string(n.kind), n.tariff_code, n.name, n.value, n.tip, n.valid_from, n.valid_to});
  InsertAll(main, "udob" + suffix, {"ID", "KOD", "PR_NACH", "ID_TARF", "NAME", "NORM", "TIP", "DN", "DK"}, rows);

  sql::Query q("PassTable", main);
  // Builds "col1 = ?, col2 = ?, ..." with the values in the same order, so one parameterised
  // update sets every requisite. The update has no where clause and so changes the single row
  // already in last.
  std::string set;
  std::vector<Value> values;
  for (const auto& [column, value] : b.requisites.columns) {
    set += (set.empty() ? "" : ", ") + column + " = ?";
    values.push_back(value);
  }
  q.Execute({"update last set " + set, values});

  const Operator& u = b.user;
  // numkvit starts at company.receipts, written as text.
  q.Execute({"insert into pass (ID, name, dolj, prava, pas, numkvit) values (?, ?, ?, ?, ?, ?)",
             {u.id, u.name, u.position, u.rights, data::HashPassword(u.password), std::to_string(company.receipts)}});

  rows.clear();
  // Each chart entry is a month and a pair of totals: the first goes to nach, the second to opl.
  for (const auto& [month, totals] : company.chart) rows.push_back({month, totals.first, totals.second});
  InsertAll(main, "graf", {"mes", "nach", "opl"}, rows);
}

}  // namespace tv::dbsetup
