#include "cards/card_documents.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "cards/chronology_reader.h"
#include "cards/nach.h"
#include "cards/panel_fields.h"
#include "cards/reference_name.h"
#include "data/text_helpers.h"
#include "platform/office/text_fit.h"
#include "platform/os/workstation_format.h"

namespace tv::cards {

namespace {

using office::Worksheet;

constexpr int kLeft = 2;
constexpr int kCentre = 3;
constexpr int kTop = 1;
// The templates' fonts, points: the body, and the holder's bold line of k2.xlsx and the certificate's
// bold letterhead (bold letters are counted a tenth wider).
constexpr double kFont = 10, kHolderFont = 12, kBold = 1.1;
// The body's rows count from 1 at sheet row 5, under the header block.
constexpr int kBodyOffset = 4;
constexpr int kFirstColumn = 2;  // B
constexpr int kLastColumn = 11;  // K


std::string Pred(data::Tables& t) {
  MemTable& last = t.lastMemTable;
  auto hold = last.Hold();
  if (!last.Active() || last.IsEmpty()) return {};
  last.First();
  return ColumnText(last, "pred");
}

int Row(int i) { return i + kBodyOffset; }

// A line over B:K, merged, with its text; a long one wraps between words and its row grows.
void FullLine(Worksheet& s, int row, int align, const std::string& text) {
  office::Range line = s.Range(row, kFirstColumn, row, kLastColumn);
  line.MergeCells(true).HorizontalAlignment(align);
  s.Cells(row, kFirstColumn) = text;
  office::FitWrappedText(s, line, kFont);
}

void Merge(Worksheet& s, int row, int col1, int col2) { s.Range(row, col1, row, col2).MergeCells(true); }

// A table row's cells read from their tops, and each of its texts wrapped in its cell (a merged one
// from `blocks`): the row takes the height of its longest text.
void FitTableRow(Worksheet& s, int row, int last, std::initializer_list<std::pair<int, int>> blocks) {
  s.Range(row, kFirstColumn, row, last).VerticalAlignment(kTop);
  for (auto [first, end] : blocks) office::FitWrappedText(s, s.Range(row, first, row, end), kFont);
}

void Centre(Worksheet& s, int row, std::initializer_list<int> cols) {
  for (int col : cols) s.Cells(row, col).HorizontalAlignment(kCentre);
}

void Frame(Worksheet& s, int top, int bottom, int right) {
  s.Range(top, kFirstColumn, bottom, right).Borders().LineStyle(1);
}

std::string Amount(double value) { return os::FormatFloat("0.00", value); }

// A number kept as text in a reference row ("40", "25.5", "25,5").
double Number(const std::string& text, const char* what) {
  const auto n = ParseDecimal(text);
  if (!n) throw std::runtime_error(std::string(what) + ": \"" + text + "\" не является числом");
  return *n;
}

// Owner, address and account number, then the birth date, phone and residents in B3.
void WriteHeader(Worksheet& s, data::Tables& t, const CardDocumentContext& c) {
  MemTable& kart = t.KartMemTable;
  auto hold = kart.Hold();
  s.Cells(1, 2) = ColumnText(kart, "name");
  s.Cells(2, 2) = "Адрес: " + ColumnText(kart, "adr");
  s.Cells(1, 10) = "Л/С: " + ColumnText(kart, "kod");
  // A long holder and address wrap and their rows grow; the account number stays beside the first line.
  office::FitWrappedText(s, s.Range(1, 2, 1, 9), kHolderFont * kBold);
  s.Range(1, 10, 1, 11).VerticalAlignment(kTop);
  office::FitWrappedText(s, s.Range(2, 2, 2, kLastColumn), kFont);
  std::string details;
  const std::string born = ColumnText(kart, "data_r");
  const std::string phone = ColumnText(kart, "N_TEL");
  if (!born.empty()) details = "Дата рождения " + born + " ";
  if (!phone.empty()) details += "Номер тел.: " + phone;
  if (!details.empty()) {
    details += '\n';
    s.SetRowHeight(3, s.RowHeight(3) * 2);
  }
  details += c.residents;
  s.Cells(3, 2) = details;
  office::FitWrappedText(s, s.Range(3, 2, 3, kLastColumn), kFont);
}

// The signature and the supplier's name close the card's documents.
void WriteSignature(Worksheet& s, data::Tables& t, const CardDocumentContext& c, int i) {
  FullLine(s, Row(i), kLeft, c.signature);
  FullLine(s, Row(i + 1), kLeft, Pred(t));
}

// Each section: its header row h, one row per source row, framed, then one empty row.
int WriteMeters(Worksheet& s, data::Tables& t, int i) {
  MemTable& meters = t.countsMemTable;
  auto hold = meters.Hold();
  if (!meters.Active() || meters.IsEmpty()) return i;
  const int h = Row(i);
  Merge(s, h, 2, 4);
  s.Cells(h, 2) = "Прибор учета";
  Merge(s, h, 5, 6);
  s.Cells(h, 5) = "Номер";
  s.Cells(h, 7) = "Тек. пок.";
  s.Cells(h, 8) = "Дата пок.";
  s.Cells(h, 9) = "Срок до";
  Centre(s, h, {5, 7, 8, 9});
  for (meters.First(); !meters.Eof(); meters.Next()) {
    const int r = Row(++i);
    Merge(s, r, 2, 4);
    if (auto kind = ReferenceName(t.pribuchMemTable, "id", ColumnText(meters, "pr_count"), "prib")) s.Cells(r, 2) = *kind;
    Merge(s, r, 5, 6);
    s.Cells(r, 5).SetText(ColumnText(meters, "vm_nomer"));
    s.Cells(r, 7) = ColumnText(meters, "vm_pokk");
    s.Cells(r, 8) = ColumnText(meters, "data_pokk");
    s.Cells(r, 9) = ColumnText(meters, "vm_dk");
    Centre(s, r, {5, 7, 8, 9});
    FitTableRow(s, r, 9, {{2, 4}, {5, 6}, {7, 7}, {8, 8}, {9, 9}});
  }
  Frame(s, h, Row(i), 9);
  return i + 2;
}

int WriteServices(Worksheet& s, data::Tables& t, int i) {
  MemTable& balances = t.saldoMemTable;
  auto hold = balances.Hold();
  if (!balances.Active() || balances.IsEmpty()) return i;
  const int h = Row(i);
  Merge(s, h, 2, 5);
  s.Cells(h, 2) = "Услуга";
  s.Cells(h, 6) = "Тариф";
  Centre(s, h, {2, 6});
  for (balances.First(); !balances.Eof(); balances.Next()) {
    const int r = Row(++i);
    Merge(s, r, 2, 5);
    if (auto tariff = ReferenceName(t.tarifMemTable, "kod", ColumnText(balances, "id_tarif"), "tarif"))
      s.Cells(r, 6) = Amount(Number(*tariff, "Тариф"));
    Centre(s, r, {6});
    if (auto kind = ReferenceName(t.vid_nachisMemTable, "id", ColumnText(balances, "pr_nach"))) s.Cells(r, 2) = *kind;
    FitTableRow(s, r, 6, {{2, 5}, {6, 6}});
  }
  Frame(s, h, Row(i), 6);
  return i + 2;
}

int WriteAmenities(Worksheet& s, data::Tables& t, int i) {
  MemTable& services = t.kart_uMemTable;
  auto hold = services.Hold();
  if (!services.Active() || services.IsEmpty()) return i;
  const int h = Row(i);
  Merge(s, h, 2, 5);
  s.Cells(h, 2) = "Удобства";
  s.Cells(h, 6) = "Коэф.";
  s.Cells(h, 7) = "Норма";
  s.Cells(h, 8) = "Срок от";
  s.Cells(h, 9) = "Срок до";
  Centre(s, h, {2, 6, 7, 8, 9});
  MemTable& norms = t.udobMemTable;
  auto norms_hold = norms.Hold();
  for (services.First(); !services.Eof(); services.Next()) {
    const int r = Row(++i);
    // A service whose norm is gone keeps its row, empty, inside the frame.
    const std::string code = ColumnText(services, "kod_ud");
    const auto name = ReferenceName(norms, "kod", code);
    if (!name) continue;
    Merge(s, r, 2, 5);
    s.Cells(r, 2) = *name;
    s.Cells(r, 6) = ColumnText(services, "koif");
    s.Cells(r, 7) = Amount(Number(ReferenceName(norms, "kod", code, "norm").value_or("0"), "Норма"));
    s.Cells(r, 8) = ColumnText(services, "data_n");
    s.Cells(r, 9) = ColumnText(services, "data_k");
    Centre(s, r, {6, 7, 8, 9});
    FitTableRow(s, r, 9, {{2, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}});
  }
  Frame(s, h, Row(i), 9);
  return i + 2;
}

// Ap is released on every way out, a failure included.
template <class Fill>
void Make(program::Program& p, const char* template_name, Fill fill) {
  program::ReleaseDocument release{p.documents};
  fill(p.documents.OpenTemplate(template_name).ActiveSheet());
  p.documents.FinishDocument();
}

}  // namespace

CardDocumentContext CardContext(program::Program& p) {
  const std::string position = p.g.polzovateld;
  const std::string name = p.g.polzovatel;
  return {p.form.L4.Text(), position + ": ________________ " + name, os::Today()};
}

void WriteChronology(Worksheet& s, data::Tables& t, const CardDocumentContext& c) {
  WriteHeader(s, t, c);
  int i = 1;
  FullLine(s, Row(i), kCentre, "ИСТОРИЯ СОБЫТИЙ");
  MemTable& hron = t.hronMemTable;
  {
    auto hold = hron.Hold();
    const bool empty = !hron.Active() || hron.IsEmpty();
    if (!empty) {
      for (hron.First(); !hron.Eof(); hron.Next()) {
        FullLine(s, Row(++i), kLeft, ColumnText(hron, "oper") + " " + ChronologyDay(ColumnText(hron, "dat")));
        FullLine(s, Row(++i), kLeft, ChronologyDetail(hron));
      }
    } else {
      FullLine(s, Row(++i), kLeft, kNoChronology);
    }
  }
  WriteSignature(s, t, c, i + 2);
}

void WriteAccountStatement(Worksheet& s, data::Tables& t, const CardDocumentContext& c) {
  WriteHeader(s, t, c);
  int i = 1;
  i = WriteMeters(s, t, i);
  i = WriteServices(s, t, i);
  i = WriteAmenities(s, t, i);
  WriteSignature(s, t, c, i);
}

void WriteDebtCertificate(Worksheet& s, data::Tables& t, const CardDocumentContext& c) {
  const std::string pred = Pred(t);
  MemTable& kart = t.KartMemTable;
  auto hold = kart.Hold();
  s.Cells(4, 2) = os::FormatDateTime("dd mmmm yyyy", c.today);
  s.Cells(4, 7) = pred + "\nЛицевой счет № " + ColumnText(kart, "kod");
  const double saldo = kart.FieldByName("saldo").AsFloat();
  const std::string whom = " Дана " + ColumnText(kart, "name") + "\nпроживающему(ей) по адресу " + ColumnText(kart, "adr");
  const std::string on = data::DataProp(c.today);
  // Compared in kopecks: a balance that rounds to 0,00 owes nothing.
  const bool owes = os::FormatFloat("0.00", saldo) != os::FormatFloat("0.00", 0) && saldo > 0;
  if (owes)
    s.Cells(9, 2) = whom + " в том что задолженность перед " + pred + " на " + on + " составляет " +
                    data::SumNumToFull(saldo) + ".";
  else
    s.Cells(9, 2) = whom + " в том что на " + on + " задолженности перед " + pred + " нет.";
  s.Cells(17, 2) = c.signature;
  // The supplier's box, the text and the signature grow with a long name; the date stays beside the box's
  // first line.
  s.Cells(4, 2).VerticalAlignment(kTop);
  office::FitWrappedText(s, s.Range(4, 7, 5, kLastColumn), kFont * kBold);
  office::FitWrappedText(s, s.Range(9, 2, 15, kLastColumn), kFont);
  office::FitWrappedText(s, s.Range(17, 2, 17, kLastColumn), kFont);
}

void MakeChronology(program::Program& p) {
  ShowStoredCard(p);
  ReloadChronology(p);
  const CardDocumentContext c = CardContext(p);
  Make(p, kCardTemplate, [&](Worksheet& s) { WriteChronology(s, p.tables, c); });
}

void MakeAccountStatement(program::Program& p) {
  ShowStoredCard(p);
  const CardDocumentContext c = CardContext(p);
  Make(p, kCardTemplate, [&](Worksheet& s) { WriteAccountStatement(s, p.tables, c); });
}

void MakeDebtCertificate(program::Program& p) {
  ShowStoredCard(p);
  const CardDocumentContext c = CardContext(p);
  Make(p, kCertificateTemplate, [&](Worksheet& s) { WriteDebtCertificate(s, p.tables, c); });
}

}  // namespace tv::cards
