#pragma once
// The reference books a first load finds rows in by name and extends: read in the load's transaction, a
// missing name added with the next id after the largest the book holds, so that two loads, or a load and
// an operator's edit, never take one id twice. Names compare without regard to letter case.

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sql/query.h"

namespace tv::worker {

// A book of id and name (route, kont, np, mesto, pribuch, vid_nachis).
class NamedBook {
 public:
  // name_column: "name", or "prib" for the meter kinds.
  NamedBook(sql::Query& q, std::string table, std::string name_column);
  // The row's id; a missing name is inserted (nothing for an empty name).
  std::string IdOf(const std::string& name);
  std::optional<std::string> Find(const std::string& name) const;
  int Added() const { return added_; }

 private:
  sql::Query& q_;
  std::string table_, name_column_;
  std::unordered_map<std::string, std::string> ids_;
  long long max_id_ = 0;
  int added_ = 0;
};

// The streets, each within its settlement; a new street takes one number as id and code, above every id
// and code already given.
class StreetBook {
 public:
  explicit StreetBook(sql::Query& q);
  // The street's code.
  std::string CodeOf(const std::string& settlement_id, const std::string& name);

 private:
  sql::Query& q_;
  std::unordered_map<std::string, std::string> codes_;  // settlement id + "\n" + lower-case name
  long long max_ = 0;
};

// The tariffs and norms of the month: a tariff by its name, a norm by its name, each new one numbered
// above the month's largest id and code.
struct TariffRow {
  std::string code;
  std::optional<double> price;  // as stored
};
struct NormRow {
  std::string code, tariff_code;
  std::optional<double> norm;  // as stored
};
class MonthPriceBooks {
 public:
  MonthPriceBooks(sql::Query& q, std::string tarif_table, std::string udob_table);
  std::optional<TariffRow> FindTariff(const std::string& name) const;
  std::optional<NormRow> FindNorm(const std::string& name) const;
  // New rows as the charges workbook gives them.
  TariffRow AddTariff(const std::string& name, const std::string& first_day, double price, const std::string& kind_id);
  NormRow AddNorm(const std::string& name, const std::string& kind_id, const std::string& tariff_code,
                  std::optional<double> norm, const std::string& type, const std::string& from, const std::string& to);

 private:
  sql::Query& q_;
  std::string tarif_table_, udob_table_;
  std::unordered_map<std::string, TariffRow> tariffs_;
  std::unordered_map<std::string, NormRow> norms_;
  long long max_tariff_ = 0, max_norm_ = 0;
};

// The largest whole number among texts that are whole numbers (0 when none is).
long long LargestNumber(long long so_far, const Value& v);

}  // namespace tv::worker
