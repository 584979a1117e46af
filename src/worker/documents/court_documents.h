#pragma once
// The documents of debt recovery: the pre-court claim (preds.xlsx) and the court application (3.xlsx),
// written from values the jobs took at their start, and the marks with their chronology rows that record
// them on the accounts. Nothing here reads the screen.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/period_code.h"
#include "panels/court_order.h"
#include "platform/memtable/memtable.h"
#include "platform/office/worksheet.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::worker {

inline constexpr const char* kClaimTemplate = "preds.xlsx";
inline constexpr const char* kCourtTemplate = "3.xlsx";
inline constexpr const char* kNoBirthDate = "1Дата рождения не указана!";
inline constexpr const char* kCourtAction = "Передача документов в суд на сумму ";
inline constexpr const char* kNoticeAction = "Извещение о задолженности в сумме ";

// The organisation as the documents name it (the one row of `last`).
struct ClaimRequisites {
  std::string predpri, pred, adresall, telur, mail;
};
ClaimRequisites ReadClaimRequisites(MemTable& last);

// The account's identity row (fias, by account number); none when it has none.
struct Identity {
  std::string pasp, inn, snils;
};
std::optional<Identity> ReadIdentity(sql::Query& q, const std::string& kod);

// "водоснабжение, водоотведение.": the kinds in lower case, "." alone without any.
std::string ServicesList(const std::vector<std::string>& kinds);
// A sum as the documents show it: "1700,50".
std::string ClaimSum(double sum);

// The pre-court claim of one account into the rows from `top` + 1 on (top 0: the template's own rows).
void FillPreCourtClaim(office::Worksheet& sheet, int top, const panels::ClaimAccount& account, double sum,
                       const ClaimRequisites& org, std::chrono::year_month_day month_start);

struct CourtApplicationSetup {
  ClaimRequisites org;
  std::optional<Identity> identity;
  std::chrono::year_month_day month_start, today;
  std::string user;
};
void FillCourtApplication(office::Worksheet& sheet, const panels::CourtOrder& order, const CourtApplicationSetup& setup);

// One account marked: its id and the sum its chronology row names.
struct MarkedAccount {
  std::string id;
  double sum = 0;
};

// Writes the mark of each account into the month's kart table and its chronology row (action + the sum),
// all in one transaction on `connection`: either every account is marked or none.
void WriteMarks(sql::Connection& connection, sql::Query& q, const data::PeriodCode& month, const std::string& mark,
                const std::string& action, const std::vector<MarkedAccount>& accounts, const std::string& user,
                std::chrono::year_month_day today);

}  // namespace tv::worker
