/*
 * Lookup books over reference tables: each constructor reads its whole table once into a map keyed
 * by the trimmed, lower-cased name and keeps the largest numeric id or code it saw. A name missing
 * from the map is inserted with the next number and added to the map, so the same name asked for
 * twice in one load gets one id. Later lookups go only to the map, so rows another writer adds
 * after construction are not seen.
 */
#include "worker/exchange/first_load_books.h"

#include <charconv>

#include "platform/text/text.h"

namespace tv::worker {
namespace {

// " Oak St" and "oak st" give one key, so case and outer spaces never create a second entry.
std::string BookKey(const std::string& name) { return text::ToLower(text::Trim(name)); }

}  // namespace

// A number cell counts by its value, truncated to an integer. A text counts only when all of it,
// once trimmed, is an integer. With so_far 7, " 12 " gives 12, while "12a" or an empty text keeps
// 7.
long long LargestNumber(long long so_far, const Value& v) {
  if (v.IsNumber()) return std::max(so_far, static_cast<long long>(v.AsNumber().value_or(0)));
  const std::string t(text::Trim(v.AsText()));
  long long n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || end != t.data() + t.size()) return so_far;
  return std::max(so_far, n);
}

NamedBook::NamedBook(sql::Query& q, std::string table, std::string name_column)
    : q_(q), table_(std::move(table)), name_column_(std::move(name_column)) {
  const ResultSet rs = q_.Select({"select id, " + name_column_ + " from " + table_, {}});
  for (const auto& row : rs.rows) {
    max_id_ = LargestNumber(max_id_, row[0]);
    // If two rows share a name, try_emplace keeps the first row's id.
    ids_.try_emplace(BookKey(row[1].AsText()), row[0].AsText());
  }
}

std::optional<std::string> NamedBook::Find(const std::string& name) const {
  const auto it = ids_.find(BookKey(name));
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

std::string NamedBook::IdOf(const std::string& name) {
  // A blank name yields an empty id and inserts nothing.
  if (text::Trim(name).empty()) return {};
  if (auto id = Find(name)) return *id;
  // With stored ids 3 and "10", the new id is "11".
  const std::string id = std::to_string(++max_id_);
  q_.Execute({"insert into " + table_ + " (id, " + name_column_ + ") VALUES (?, ?)", {id, std::string(text::Trim(name))}});
  ids_.emplace(BookKey(name), id);
  ++added_;
  return id;
}

StreetBook::StreetBook(sql::Query& q) : q_(q) {
  const ResultSet rs = q_.Select({"select id, kod, punkt, name from ulic", {}});
  for (const auto& row : rs.rows) {
    // One counter covers both id and kod, and a new street takes the same number for both. With id
    // 5 and kod 9, the next street is 10/10.
    max_ = LargestNumber(LargestNumber(max_, row[0]), row[1]);
    // The key is the settlement and the name joined by a newline, so one street name in two
    // settlements keeps two codes.
    codes_.try_emplace(std::string(text::Trim(row[2].AsText())) + "\n" + BookKey(row[3].AsText()), row[1].AsText());
  }
}

std::string StreetBook::CodeOf(const std::string& settlement_id, const std::string& name) {
  const std::string key = settlement_id + "\n" + BookKey(name);
  if (auto it = codes_.find(key); it != codes_.end()) return it->second;
  const std::string k = std::to_string(++max_);
  q_.Execute({"insert into ulic (id, kod, punkt, name) VALUES (?, ?, ?, ?)",
              {k, k, settlement_id, std::string(text::Trim(name))}});
  codes_.emplace(key, k);
  return k;
}

MonthPriceBooks::MonthPriceBooks(sql::Query& q, std::string tarif_table, std::string udob_table)
    : q_(q), tarif_table_(std::move(tarif_table)), udob_table_(std::move(udob_table)) {
  // Tariffs and norms each keep their own counter over both id and kod.
  for (const auto& row : q_.Select({"select id, kod, name, tarif from " + tarif_table_, {}}).rows) {
    max_tariff_ = LargestNumber(LargestNumber(max_tariff_, row[0]), row[1]);
    tariffs_.try_emplace(BookKey(row[2].AsText()), TariffRow{row[1].AsText(), row[3].AsNumber()});
  }
  for (const auto& row : q_.Select({"select id, kod, name, id_tarf, norm from " + udob_table_, {}}).rows) {
    max_norm_ = LargestNumber(LargestNumber(max_norm_, row[0]), row[1]);
    norms_.try_emplace(BookKey(row[2].AsText()), NormRow{row[1].AsText(), row[3].AsText(), row[4].AsNumber()});
  }
}

std::optional<TariffRow> MonthPriceBooks::FindTariff(const std::string& name) const {
  const auto it = tariffs_.find(BookKey(name));
  if (it == tariffs_.end()) return std::nullopt;
  return it->second;
}

std::optional<NormRow> MonthPriceBooks::FindNorm(const std::string& name) const {
  const auto it = norms_.find(BookKey(name));
  if (it == norms_.end()) return std::nullopt;
  return it->second;
}

TariffRow MonthPriceBooks::AddTariff(const std::string& name, const std::string& first_day, double price,
                                     const std::string& kind_id) {
  const long long k = ++max_tariff_;
  // The name is written as given, while the map key is trimmed and lower-cased. TNDS and TARIF
  // both receive the same price.
  q_.Execute({"insert into " + tarif_table_ + " (ID, KOD, NAME, DATA_N, TNDS, TARIF, PR_NACH) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {k, std::to_string(k), name, first_day, price, price, kind_id}});
  return tariffs_.emplace(BookKey(name), TariffRow{std::to_string(k), price}).first->second;
}

NormRow MonthPriceBooks::AddNorm(const std::string& name, const std::string& kind_id, const std::string& tariff_code,
                                 std::optional<double> norm, const std::string& type, const std::string& from,
                                 const std::string& to) {
  const long long k = ++max_norm_;
  // A missing norm is written as an empty Value rather than zero.
  q_.Execute({"insert into " + udob_table_ + " (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP, DN, DK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {k, std::to_string(k), kind_id, tariff_code, name, norm ? Value(*norm) : Value(), type, from, to}});
  return norms_.emplace(BookKey(name), NormRow{std::to_string(k), tariff_code, norm}).first->second;
}

}  // namespace tv::worker
