/*
 * Builds repeatable synthetic row sources. For an account, each value comes from a hash of the row
 * index and a per-column stream counter; a charge row is plain modular arithmetic on the index.
 * Both hand a fill callback to GeneratedRows, whose Next sizes the row and calls it once per row.
 * The callbacks therefore write by position, in the order of the column list. The same count
 * always yields the same rows.
 */
#include "generated_rows.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace tv::bench {

namespace {

// The sizes of these pools bound the picks below. The settlement and street positions also make
// the NP and KOD_UL codes.
constexpr std::array kSettlements{"ВОДНЫЙ",   "ЛУГОВОЙ",  "СОСНОВКА",  "БЕРЕЗОВКА",   "ЗАРЕЧНЫЙ",     "ЁЛОЧКИ",
                                  "ИВАНОВКА", "ПЕТРОВКА", "ЯБЛОНЕВКА", "ОЗЕРНЫЙ",     "РЕЧНОЙ",       "ПОЛЕВОЙ",
                                  "САДОВЫЙ",  "ЛЕСНОЙ",   "ГОРНЫЙ",    "ЦЕНТРАЛЬНЫЙ", "СТЕПНОЙ",      "КРАСНЫЙ",
                                  "НОВЫЙ",    "СТАРЫЙ",   "ВЕРХНИЙ",   "НИЖНИЙ",      "ДАЛЬНИЙ",      "ЖЕЛЕЗНЫЙ",
                                  "ЗЕЛЕНЫЙ",  "КАМЕННЫЙ", "МИРНЫЙ",    "ОКТЯБРЬСКИЙ", "ПЕРВОМАЙСКИЙ", "ЮЖНЫЙ"};
constexpr std::array kStreets{"ЛЕНИНА",     "МИРА",   "САДОВАЯ",   "ЛЕСНАЯ",    "ШКОЛЬНАЯ", "ЦЕНТРАЛЬНАЯ", "МОЛОДЕЖНАЯ",
                              "НАБЕРЕЖНАЯ", "ПОБЕДЫ", "СОВЕТСКАЯ", "ГАГАРИНА",  "ЧЕХОВА",   "ПУШКИНА",     "ЛЕРМОНТОВА",
                              "ЖУКОВА",     "ЩОРСА",  "ЁЛОЧНАЯ",   "ЯБЛОНЕВАЯ", "ПОЛЕВАЯ",  "ЗАВОДСКАЯ"};
constexpr std::array kSurnames{"Иванов",  "Петров",   "Сидоров", "Кузнецов", "Смирнов", "Попов",    "Васильев",
                               "Соколов", "Михайлов", "Новиков", "Фёдоров",  "Морозов", "Волков",   "Алексеев",
                               "Лебедев", "Семёнов",  "Егоров",  "Павлов",   "Козлов",  "Степанов", "Николаев"};
constexpr std::array kNames{"Иван", "Пётр", "Анна", "Мария", "Сергей", "Ольга", "Елена", "Алексей"};

std::uint64_t Mix(std::uint64_t z) {  // splitmix64
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Zero-padded DD.MM.YYYY, so (5, 3, 2025) gives "05.03.2025".
std::string Date(int day, int month, int year) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
  return buf;
}

}  // namespace

GeneratedRows GeneratedAccounts(int count) {
  const auto T = FieldType::Text;
  const auto F = FieldType::Float;
  // This order fixes the order of the 39 put calls below, from ID to SOOD.
  std::vector<Column> columns{
      {"ID", T},     {"KOD", T},    {"N_DU", T},   {"NAME", T},  {"ADR", T},    {"NP", T},         {"KOD_UL", T},
      {"DOM", T},    {"KORP", T},   {"KV", T},     {"N_TEL", T}, {"K_CHEL", T}, {"K_CHEL_OTS", T}, {"DATA_N", T},
      {"DATA_O", T}, {"VM_PRI", T}, {"DATA_R", T}, {"RAUTE", T}, {"RAION", T},  {"DATA_OP", T},    {"SUMMA_OP", F},
      {"KONT", T},   {"UDOB", T},   {"SALDO", F},  {"GRAF", T},  {"UF", T},     {"UNAME", T},      {"UNAMEALL", T},
      {"UADRES", T}, {"INN", T},    {"KPP", T},    {"RC", T},    {"BANK", T},   {"DOG", T},        {"DOMI", F},
      {"ULI", T},    {"NPI", T},    {"KVI", F},    {"SOOD", T}};
  return GeneratedRows(std::move(columns), count, [](int i, std::vector<Value>& row) {
    // Each column draws from its own stream, so that columns vary independently of each other.
    int stream = 0;
    // Hashes i*64 plus the stream number and reduces it modulo n; row 2's third pick hashes 130.
    // The pick(80) and the second pick(9) run only on some rows, so the streams of all later
    // columns depend on them.
    auto pick = [&](unsigned n) { return static_cast<int>(Mix(static_cast<std::uint64_t>(i) * 64 + stream++) % n); };
    const int np = pick(kSettlements.size());
    const int ul = pick(kStreets.size());
    const int dom = 1 + pick(120);
    // One account in three has no flat (0). That gives an empty KV, no flat part in ADR, and a KVI
    // of 0.
    const int kv = pick(3) == 0 ? 0 : 1 + pick(80);
    // About one account in 31 is a legal entity, and only these get UNAME and INN.
    const bool legal = pick(31) == 0;
    const std::string npi = kSettlements[static_cast<size_t>(np)];
    const std::string uli = kStreets[static_cast<size_t>(ul)];
    std::string name = std::string(kSurnames[static_cast<size_t>(pick(kSurnames.size()))]) + " " +
                       kNames[static_cast<size_t>(pick(kNames.size()))];
    std::string udob = "t1ru" + std::to_string(1 + pick(9)) + "d";
    // Three accounts in four get a second service code, for example "t1ru4d" becomes
    // "t1ru4dt2ru12d".
    if (pick(4) != 0) udob += "t2ru" + std::to_string(10 + pick(9)) + "d";
    size_t c = 0;
    // Fills the next slot; the row already has one slot per column.
    auto put = [&](Value v) { row[c++] = std::move(v); };
    put(std::to_string(i + 1));
    put(std::to_string(100000 + i));
    put("");
    put(std::move(name));
    put(npi + ", ул. " + uli + ", д. " + std::to_string(dom) + (kv ? ", кв. " + std::to_string(kv) : ""));
    put(std::to_string(np + 1));
    // Unique for each settlement and street: settlement 2 with street 5 gives 206.
    put(std::to_string(np * 100 + ul + 1));
    put(std::to_string(dom));
    put(pick(17) == 0 ? "а" : "");
    put(kv ? std::to_string(kv) : "");
    put("8900" + std::to_string(1000000 + i));
    put(std::to_string(1 + pick(5)));
    put("0");
    put(Date(1 + pick(28), 1 + pick(12), 2010 + pick(14)));
    put("");
    put(pick(3) == 0 ? "д" : "");
    put(Date(1 + pick(28), 1 + pick(12), 1940 + pick(60)));
    put(std::to_string(1 + pick(20)));
    put(std::to_string(1 + pick(12)));
    put(Date(1 + pick(28), 3, 2025));
    put(100.0 + pick(5000) / 10.0);
    put(std::to_string(1 + pick(15)));
    put(std::move(udob));
    // pick(900000) - 100000 spans -100000 to 799999, so SALDO runs from -1000.00 to 7999.99 and
    // some balances are negative.
    put(static_cast<double>(pick(900000) - 100000) / 100.0);
    put("0,0,0,0,0,0,0,0,0,0,0,0,");
    put(legal ? "Юр. Лицо" : "Физ. Лицо");
    put(legal ? "ООО \"Ромашка\"" : "");
    put("");
    put("");
    put(legal ? "7701234567" : "");
    put("");
    put("");
    put("");
    put("");
    // DOMI and KVI repeat the house and flat numbers as numbers, in the Float columns.
    put(static_cast<double>(dom));
    put(uli);
    put(npi);
    put(static_cast<double>(kv));
    put("");
  });
}

// Six consecutive rows share an ID. For example i = 13 gives ID 3, KOL 7, SUMMA 178.5, PR_NACH
// "2", PRIBOR "0" and KOD_UDOB 14.
GeneratedRows GeneratedCharges(int count) {
  const auto T = FieldType::Text;
  const auto F = FieldType::Float;
  return GeneratedRows({{"ID", T}, {"KOL", F}, {"SUMMA", F}, {"PR_NACH", T}, {"PRIBOR", T}, {"KOD_UDOB", T}}, count,
                       [](int i, std::vector<Value>& row) {
                         row[0] = Value(std::to_string(1 + i / 6));
                         row[1] = Value(1.0 + i % 7);
                         row[2] = Value(25.5 * (1 + i % 7));
                         row[3] = Value(i % 2 ? "2" : "1");
                         row[4] = Value(i % 3 ? "0" : "1");
                         row[5] = Value(std::to_string(1 + i % 18));
                       });
}

}  // namespace tv::bench
