/*
 * Reads and checks the cash-collection centre's dBase payment and reading files without posting
 * anything. KindOfCentreFile picks the check by the file name. AccountsOfCentreFile lists the
 * known accounts a file names, so the caller can load their meters, and MetersOfAccounts groups
 * those meters by account. Both checks walk every undeleted record. Each record adds a normalised
 * line to records; a record with an unknown account goes to skipped; an unreadable value or date
 * of a known account goes to errors; an accepted record goes to payments or readings.
 */
#include "worker/exchange/cash_centre_file.h"

#include <charconv>
#include <cmath>

#include "billing/row_reader.h"
#include "data/loaded_files.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"
#include "worker/month/import_values.h"

namespace tv::worker {
namespace {

// Readings are compared in thousandths, so that 0.1 and 100.1 are exactly 100 apart.
constexpr long long kLargestStep = static_cast<long long>(kCentreReadingStep) * 1000;

// Blanks are dropped anywhere in the text, not only at its ends: "12 345" becomes "12345".
std::string NoBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// A number field gives every place after the point its width holds: 199.900 is read as 199.9.
std::string WithoutTrailingZeros(std::string number) {
  // Zeros are cut only after a point, so "1000" stays whole, "199.900" becomes "199.9" and
  // "200.000" becomes "200".
  if (number.find('.') == std::string::npos) return number;
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number;
}

std::string RecordNote(int record, const std::string& what) { return "Запись " + std::to_string(record) + ": " + what; }

// Commas become points first, so "12,5" reads as 12.5. Empty text, text with anything left after
// the number, and values that are not finite all give nothing.
std::optional<double> ReadNumber(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  double v = 0;
  // Without exponents, as every load reads a number's text: "1e2" is no reading.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Rounding to whole thousandths removes binary error: 100.1 gives 100100 and 0.1 gives 100, a
// difference of exactly 100000.
long long Thousandths(double v) { return std::llround(v * 1000); }

// The fields a kind of file needs; the first it lacks is an error of the whole file.
struct Fields {
  int ls = -1, value = -1, date = -1;
  std::optional<int> serial;
};

// The fields are looked up in the order ls, value, date, and the first missing one gives the only
// error. The value field must then have one of the types N, F, Y, B or I.
std::optional<Fields> FindFields(const dbf::TableReader& table, const char* value, std::vector<std::string>& errors) {
  Fields f;
  for (auto [name, place] : {std::pair{"ls", &f.ls}, std::pair{value, &f.value}, std::pair{"date", &f.date}}) {
    const std::optional<int> at = table.Field(name);
    if (!at) {
      errors.push_back(std::string("в файле нет поля ") + name);
      return std::nullopt;
    }
    *place = *at;
  }
  // A sum or a reading only from a field of a numeric type: a memo's block number or a text field's letters
  // are no amount.
  const char type = table.Definition(f.value).type;
  if (std::string_view("NFYBI").find(type) == std::string_view::npos) {
    errors.push_back(std::string("в файле поле ") + value + " не числового типа (тип " + text::Head(std::string(1, type)) +
                     "), а должно быть числовым (N)");
    return std::nullopt;
  }
  // The serial field may be absent, and then no record names its meter.
  f.serial = table.Field("serial");
  return f;
}

// The account a record names, by its number without blanks, in any letter case.
const std::string* CentreAccountOfNumber(const std::string& number,
                                const std::unordered_map<std::string, std::string>& accounts) {
  // The map's keys are lower-case, so the number is folded before the lookup. The returned pointer
  // points into the map.
  const auto found = accounts.find(text::ToLower(number));
  return found == accounts.end() ? nullptr : &found->second;
}

// The record's account: its ID, or a note for the skipped list.
std::optional<std::string> Account(const dbf::TableReader& table, int record, int field,
                                   const std::unordered_map<std::string, std::string>& accounts,
                                   std::vector<std::string>& skipped) {
  const std::string number = NoBlanks(table.Text(record, field));
  if (const std::string* id = CentreAccountOfNumber(number, accounts)) return *id;
  skipped.push_back(
      RecordNote(record + 1, number.empty() ? "нет номера лицевого счета" : "лицевой счет " + number + " не найден"));
  return std::nullopt;
}

// A date field (D, or the date of a T field) as dd.mm.yyyy; the field's text in `shown` for the note.
std::optional<std::string> Date(const dbf::TableReader& table, int record, int field, std::string& shown) {
  // Only the first 10 characters are taken, which is the date part of a T field. shown is set even
  // when parsing fails, so the note can quote it.
  shown = std::string(text::Trim(table.Text(record, field).substr(0, 10)));
  if (!os::ParseShortDate(shown)) return std::nullopt;
  return shown;
}

}  // namespace

std::optional<CentreFileKind> KindOfCentreFile(const std::filesystem::path& file) {
  // In any letter case: DOS programs write OPL_UP.DBF.
  const std::string name = text::ToLower(file.filename().string());
  const bool payments = name.find("opl") != std::string::npos;
  const bool readings = name.find("pok") != std::string::npos;
  if (payments == readings) return std::nullopt;
  return payments ? CentreFileKind::Payments : CentreFileKind::Readings;
}

std::vector<std::string> AccountsOfCentreFile(const dbf::TableReader& table,
                                              const std::unordered_map<std::string, std::string>& accounts) {
  std::vector<std::string> ids;
  const std::optional<int> ls = table.Field("ls");
  if (!ls) return ids;
  // Deleted records and unknown numbers are passed over. An account named by several records
  // appears once for each of them.
  for (int rec = 0; rec < table.RecordCount(); ++rec) {
    if (table.Deleted(rec)) continue;
    if (const std::string* id = CentreAccountOfNumber(NoBlanks(table.Text(rec, *ls)), accounts)) ids.push_back(*id);
  }
  return ids;
}

MetersByAccount MetersOfAccounts(MemTable& counts) {
  MetersByAccount out;
  auto hold = counts.Hold();
  const billing::RowReader r(counts, {"id", "IND_COU", "vm_nomer", "vm_pokn", "VM_MAX"});
  for (int rec = 1; rec <= r.Count(); ++rec) {
    const std::string previous(text::Trim(r.Text(rec, 3)));
    // A blank or unreadable previous reading counts as 0. Its text is "0" when blank and otherwise
    // the trimmed text. The maximum is left unset when VM_MAX is blank or unreadable.
    CentreMeter m{r.Text(rec, 1), std::string(text::Trim(r.Text(rec, 2))), ReadNumber(previous).value_or(0),
                  previous.empty() ? "0" : previous, ReadNumber(std::string(text::Trim(r.Text(rec, 4))))};
    out[std::string(text::Trim(r.Text(rec, 0)))].push_back(std::move(m));
  }
  return out;
}

CentreFileCheck CheckCentrePayments(const dbf::TableReader& table,
                                    const std::unordered_map<std::string, std::string>& accounts) {
  CentreFileCheck out;
  const std::optional<Fields> f = FindFields(table, "summa", out.errors);
  if (!f) return out;
  for (int rec = 0; rec < table.RecordCount(); ++rec) {
    if (table.Deleted(rec)) continue;
    // Read without the places the field's width adds, quoted to the operator as the file writes it.
    const std::string written(text::Trim(table.Text(rec, f->value)));
    const std::string amount_text = WithoutTrailingZeros(NoBlanks(written));
    const std::optional<double> read = ReadAmountText(amount_text);
    const std::optional<std::string> refusal = read ? AmountRefusal("сумма", written, *read, true) : std::nullopt;
    const double amount = read.value_or(0);
    const bool taken = read && !refusal;
    std::string date_text;
    const std::optional<std::string> date = Date(table, rec, f->date, date_text);
    // The key holds the account number, the amount in kopecks when it was taken or else its text,
    // and the date text, so the same payment gives the same key in any file.
    const std::string key = data::RecordLine(
        {text::ToLower(NoBlanks(table.Text(rec, f->ls))), taken ? data::KopecksText(amount) : amount_text, date_text});
    // Every undeleted record is added here before its account is checked, so records of unknown
    // accounts also reach the digest.
    out.records.push_back(data::RecordLine({key, std::to_string(rec + 1)}));
    // An unknown account only skips the record, even when its amount or date would not read.
    const std::optional<std::string> account = Account(table, rec, f->ls, accounts, out.skipped);
    if (!account) continue;
    // The checks run in order (readable, allowed, dated, date allowed), and only the first failure
    // is noted for a record.
    if (!read) {
      out.errors.push_back(RecordNote(rec + 1, amount_text.empty() ? "сумма не указана"
                                                                   : "сумма \"" + written + "\" не читается"));
    } else if (refusal) {
      out.errors.push_back(RecordNote(rec + 1, *refusal));
    } else if (!date) {
      out.errors.push_back(RecordNote(rec + 1, BadDateNote("дата оплаты", date_text)));
    } else if (const auto date_refusal = PaymentDateRefusal("дата оплаты", date_text, *os::ParseShortDate(*date))) {
      out.errors.push_back(RecordNote(rec + 1, *date_refusal));
    } else {
      out.payments.push_back({rec + 1, *account, *date, amount, os::FormatFloat("0.00", amount, '.'), key});
    }
  }
  return out;
}

CentreFileCheck CheckCentreReadings(const dbf::TableReader& table,
                                    const std::unordered_map<std::string, std::string>& accounts,
                                    const MetersByAccount& meters) {
  CentreFileCheck out;
  const std::optional<Fields> f = FindFields(table, "pok", out.errors);
  if (!f) return out;
  for (int rec = 0; rec < table.RecordCount(); ++rec) {
    if (table.Deleted(rec)) continue;
    const std::string written(text::Trim(table.Text(rec, f->value)));
    std::string value = NoBlanks(written);
    for (char& c : value)
      if (c == ',') c = '.';
    const std::optional<double> reading = ReadNumber(value);
    // Zeros are trimmed only from a reading that reads, so "12.500" is kept as "12.5".
    if (reading) value = WithoutTrailingZeros(value);
    std::string date_text;
    const std::optional<std::string> date = Date(table, rec, f->date, date_text);
    // This line is the reading's key: records.back() is still this record's line when the reading
    // is accepted.
    out.records.push_back(data::RecordLine(
        {text::ToLower(NoBlanks(table.Text(rec, f->ls))), value, date_text,
         f->serial ? std::string(text::Trim(table.Text(rec, *f->serial))) : std::string()}));
    const std::optional<std::string> account = Account(table, rec, f->ls, accounts, out.skipped);
    if (!account) continue;
    if (!reading) {
      out.errors.push_back(RecordNote(rec + 1, value.empty() ? "показания не указаны"
                                                             : "показания \"" + written + "\" не читаются"));
      continue;
    }
    if (const std::optional<std::string> refusal = QuantityRefusal("показания", written, *reading)) {
      out.errors.push_back(RecordNote(rec + 1, *refusal));
      continue;
    }
    if (!date) {
      out.errors.push_back(RecordNote(rec + 1, BadDateNote("дата показаний", date_text)));
      continue;
    }
    const auto own = meters.find(*account);
    if (own == meters.end() || own->second.empty()) {
      out.skipped.push_back(RecordNote(rec + 1, "у лицевого счета нет приборов учета"));
      continue;
    }
    const std::string named = f->serial ? std::string(text::Trim(table.Text(rec, *f->serial))) : std::string();
    const CentreMeter* meter = nullptr;
    if (!named.empty()) {
      // The loop does not stop at a match, so of two meters with the same number the later one is
      // chosen.
      for (const CentreMeter& m : own->second)
        if (text::EqualNoCase(m.number, named)) meter = &m;
      if (!meter) {
        out.skipped.push_back(RecordNote(rec + 1, "прибор учета " + named + " не найден у лицевого счета"));
        continue;
      }
    } else if (own->second.size() > 1) {
      out.skipped.push_back(RecordNote(rec + 1, "у лицевого счета несколько приборов учета, а прибор не указан"));
      continue;
    } else {
      meter = &own->second.front();
    }
    // Previous 12.5 and reading 112.5 give a step of 100000, which is refused. A reading of
    // 112.499 gives 99999 and is taken, and an equal reading gives 0 and is refused.
    const long long step = Thousandths(*reading) - Thousandths(meter->previous);
    if (step <= 0 || step >= kLargestStep) {
      out.skipped.push_back(RecordNote(rec + 1, "показания " + value + " не приняты: предыдущие " +
                                                    meter->previous_text));
      continue;
    }
    // A reading equal to the maximum is still taken.
    if (meter->maximum && *reading > *meter->maximum) {
      out.skipped.push_back(RecordNote(rec + 1, "показания " + value + " больше предельного значения прибора"));
      continue;
    }
    out.readings.push_back({rec + 1, *account, meter->key, value, *date, out.records.back()});
  }
  return out;
}

}  // namespace tv::worker
