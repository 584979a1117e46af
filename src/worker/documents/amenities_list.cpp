/*
 * Fills the amenities list sheet after four passes over the month's tables, each keyed by
 * AmenityKey so that codes written differently still match: the selected accounts by id, their
 * balances by charge kind, their services by norm code, and the tariffs. It then walks
 * setup.kinds. For each kind that has a balance it writes a title row, a two-row header and one
 * row for each norm of that kind that has services in the selection. The signature row comes last.
 * Residents' counts and coefficients that cannot be read become notes for the operator, not
 * errors.
 */
#include "worker/documents/amenities_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "billing/row_reader.h"
#include "platform/office/text_fit.h"
#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "platform/value/value.h"
#include "worker/documents/document_frame.h"

namespace tv::worker {
namespace {

// The table's rightmost column: titles, headers and the signature row merge from column 2 through
// this one, and the borders end here.
constexpr int kAmenitiesLastColumn = 10;
// The list's body font, points.
constexpr double kAmenitiesFont = 10;

// Codes compare as numbers when both read as numbers ("1" and "1.0"), else as texts without blanks.
std::string AmenityKey(std::string_view code) {
  // Example: " 1.0 " and "1" both read as 1 and share the key CountText(1); a code that does not
  // parse keys as its trimmed text.
  const std::string_view t = text::Trim(code);
  if (std::optional<double> n = ParseDecimal(t)) return CountText(*n);
  return std::string(t);
}

struct Counts {
  double services = 0, coefficients = 0, residents = 0;
  // Called once for each service row, and the account's residents are added on every call, so an
  // account with two service rows under one norm adds its residents twice.
  void Add(double koif, double people) {
    services += 1;
    coefficients += koif;
    residents += people;
  }
};

struct NormCounts {
  Counts all, by_norm;  // every selected account; those without a valid meter
};

struct Selected {
  double residents;
  bool by_norm;
};

// Compares at kopecks: 0.004 rounds to 0.00 and counts as zero.
bool Zero(double amount) { return os::Round(amount, 2) == 0; }

}  // namespace

std::string CountText(double count) {
  std::string s = Value(count).AsText();
  std::replace(s.begin(), s.end(), os::kDecimalPoint, os::kDecimalSeparator);
  return s;
}

std::vector<std::string> FillAmenitiesList(office::Worksheet& sheet, data::Tables& month, const AmenitiesSetup& setup) {
  std::vector<std::string> notes;
  // The five tables are held for the whole fill while the readers below walk them.
  auto hold_k = month.KartMemTable.Hold();
  auto hold_u = month.kart_uMemTable.Hold();
  auto hold_s = month.saldoMemTable.Hold();
  auto hold_d = month.udobMemTable.Hold();
  auto hold_t = month.tarifMemTable.Hold();

  // The selection, by id: residents and whether the account is billed by norm.
  std::unordered_map<std::string, Selected> selected;
  {
    const billing::RowReader acc(month.KartMemTable, {"id", "kod", "k_chel", "vm_pri"});
    for (int rec = 1; rec <= acc.Count(); ++rec) {
      const std::string people = acc.Text(rec, 2);
      // An empty count is taken as 0 without a note; only text that fails to parse gives one.
      std::optional<double> residents = people.empty() ? 0.0 : ParseDecimal(people);
      if (!residents)
        notes.push_back("Лицевой счет " + acc.Text(rec, 1) + ": количество проживающих \"" + people +
                        "\" не число, принято 0");
      // Ids match case-insensitively, and with duplicate ids the first row wins. An account is
      // billed by norm when its vm_pri is empty.
      selected.try_emplace(text::ToUpper(acc.Text(rec, 0)), Selected{residents.value_or(0), acc.Text(rec, 3).empty()});
    }
  }
  auto find = [&](const std::string& id) -> const Selected* {
    auto it = selected.find(text::ToUpper(id));
    return it == selected.end() ? nullptr : &it->second;
  };

  // Balances of the selected accounts by charge kind.
  std::unordered_map<std::string, std::pair<double, double>> balances;  // debit, credit
  {
    const billing::RowReader rows(month.saldoMemTable, {"id", "pr_nach", "summa"});
    for (int rec = 1; rec <= rows.Count(); ++rec) {
      if (!find(rows.Text(rec, 0))) continue;
      const double amount = rows.Number(rec, 2);
      // Positive amounts add to debit, zero and negative ones to credit, so credit stays at or
      // below zero and is printed through fabs.
      auto& [debit, credit] = balances[AmenityKey(rows.Text(rec, 1))];
      (amount > 0 ? debit : credit) += amount;
    }
  }

  // The selected accounts' services by norm code.
  std::unordered_map<std::string, NormCounts> services;
  {
    const billing::RowReader rows(month.kart_uMemTable, {"id", "kod_ud", "koif"});
    for (int rec = 1; rec <= rows.Count(); ++rec) {
      const Selected* account = find(rows.Text(rec, 0));
      if (!account) continue;
      const std::string coefficient = rows.Text(rec, 2);
      // An empty coefficient counts as 0 and the service is still counted; one that cannot be read
      // drops the service from both counts.
      std::optional<double> koif = coefficient.empty() ? 0.0 : ParseDecimal(coefficient);
      if (!koif) {
        notes.push_back("Лицевой счет с кодом " + rows.Text(rec, 0) + ": коэффициент услуги \"" + coefficient +
                        "\" не число, услуга пропущена");
        continue;
      }
      NormCounts& norm = services[AmenityKey(rows.Text(rec, 1))];
      // all takes every selected account and by_norm only those with an empty vm_pri; the meter
      // columns print the difference of the two.
      norm.all.Add(*koif, account->residents);
      if (account->by_norm) norm.by_norm.Add(*koif, account->residents);
    }
  }

  std::unordered_map<std::string, double> tariffs;
  {
    const billing::RowReader rows(month.tarifMemTable, {"kod", "tarif"});
    // With duplicate tariff codes the first row's tariff is kept.
    for (int rec = 1; rec <= rows.Count(); ++rec) tariffs.try_emplace(AmenityKey(rows.Text(rec, 0)), rows.Number(rec, 1));
  }

  sheet.Cells(2, 2) = "Список удобств за " + os::FormatDateTime("mmmm yyyy", FirstDayOf(setup.month));
  if (!setup.filter_line.empty()) {
    sheet.Range(3, 2, 3, kAmenitiesLastColumn).MergeCells(true);
    sheet.Cells(3, 2).HorizontalAlignment(kLeft) = setup.filter_line;
  }

  // Column indices into the norms reader, in the order of its column list.
  enum { kKod, kPrNach, kIdTarf, kName, kNorm };
  const billing::RowReader norms(month.udobMemTable, {"kod", "pr_nach", "id_tarf", "name", "norm"});
  // i stays two below the last row written, so the first kind's title lands on row 4, where the
  // borders begin.
  int i = 1;
  for (const ChargeKind& kind : setup.kinds) {
    ++i;
    const std::string kind_key = AmenityKey(kind.id);
    // Checking count before operator[] keeps a kind without balances out of the map.
    const auto [debit, credit] = balances.count(kind_key) ? balances[kind_key] : std::pair{0.0, 0.0};
    // A kind without balances of the selection leaves its one row empty.
    if (Zero(debit) && Zero(credit)) continue;

    sheet.Range(i + 2, 2, i + 2, kAmenitiesLastColumn).MergeCells(true).HorizontalAlignment(kLeft);
    sheet.Cells(i + 2, 2) = kind.name + ". Дебиторская задолженность " + os::FormatFloat("0.00", debit) +
                            ". Кредиторская задолженность " + os::FormatFloat("0.00", std::fabs(credit));
    ++i;
    // Trace for the first kind: title on row 4, header rows 5 and 6, and its first norm on row 7
    // after the loop's ++i.
    const int h = i + 2;
    sheet.Range(h, 2, h + 1, kAmenitiesLastColumn).HorizontalAlignment(kCentre);
    for (int col : {2, 3, 4}) sheet.Range(h, col, h + 1, col).MergeCells(true);
    sheet.Range(h, 5, h, 7).MergeCells(true);
    sheet.Range(h, 8, h, 10).MergeCells(true);
    sheet.Cells(h, 2) = "Наименование";
    sheet.Cells(h, 3) = "Тариф";
    sheet.Cells(h, 4) = "Норма";
    sheet.Cells(h, 5) = "По норме потребления";
    sheet.Cells(h, 8) = "По приборам учета";
    for (int col : {5, 8}) {
      sheet.Cells(h + 1, col) = "Коэф. кол.";
      sheet.Cells(h + 1, col + 1) = "Абон. кол.";
      sheet.Cells(h + 1, col + 2) = "К. чел.";
    }
    ++i;

    // A norm of the kind that has no services among the selected accounts gets no row.
    for (int rec = 1; rec <= norms.Count(); ++rec) {
      if (AmenityKey(norms.Text(rec, kPrNach)) != kind_key) continue;
      auto found = services.find(AmenityKey(norms.Text(rec, kKod)));
      if (found == services.end()) continue;
      const Counts& all = found->second.all;
      const Counts& by_norm = found->second.by_norm;
      ++i;
      const int r = i + 2;
      sheet.Cells(r, 2).HorizontalAlignment(kLeft) = norms.Text(rec, kName);
      office::Range tariff = sheet.Cells(r, 3);
      tariff.HorizontalAlignment(kRight);
      // A norm whose id_tarf matches no tariff keeps its tariff cell empty.
      if (auto t = tariffs.find(AmenityKey(norms.Text(rec, kIdTarf))); t != tariffs.end())
        tariff = os::FormatFloat("0.00", t->second);
      sheet.Cells(r, 4).HorizontalAlignment(kRight) = os::FormatFloat("0.00", norms.Number(rec, kNorm));
      sheet.Cells(r, 5) = os::FormatFloat("0.00", by_norm.coefficients);
      sheet.Cells(r, 6) = CountText(by_norm.services);
      sheet.Cells(r, 7) = CountText(by_norm.residents);
      sheet.Cells(r, 8) = os::FormatFloat("0.00", all.coefficients - by_norm.coefficients);
      sheet.Cells(r, 9) = CountText(all.services - by_norm.services);
      sheet.Cells(r, 10) = CountText(all.residents - by_norm.residents);
      sheet.Range(r, 5, r, 10).HorizontalAlignment(kRight);
      // A long norm name wraps between words and its row grows, the figures level with its first line.
      office::FitBlock(sheet, sheet.Cells(r, 2), kAmenitiesFont);
      sheet.Range(r, 2, r, kAmenitiesLastColumn).VerticalAlignment(1);
    }
    // Applied again after each kind, always from row 4 down, so the last pass frames the whole
    // table, including the empty rows left by skipped kinds.
    sheet.Range(4, 2, i + 2, kAmenitiesLastColumn).Borders().LineStyle(kContinuous);
  }

  // The signature goes on the row right after the last one written; when kinds were skipped, it
  // comes below their empty rows.
  sheet.Range(i + 3, 2, i + 3, kAmenitiesLastColumn).MergeCells(true).HorizontalAlignment(kLeft);
  sheet.Cells(i + 3, 2) = setup.signature;
  return notes;
}

}  // namespace tv::worker
