/*
 * Builds the settings menu's list of gaps. The requisites count as missing when the table has no
 * record or any listed field is blank, and each reference book with no records adds its own line.
 */
#include "dispatch/missing_settings.h"

#include <utility>

#include "platform/text/text.h"

namespace tv::dispatch {
namespace {

// The requisites every document prints.
constexpr const char* kRequisites[] = {"pred", "predpri", "adres",  "adresall", "fiodir", "dir",
                                       "GBUH", "FABO",    "telfiz", "telur",    "INN",    "KPP",
                                       "BANK", "KCOUN",   "RC",     "bik",      "mail"};

bool AnyRequisiteEmpty(MemTable& last) {
  auto hold = last.Hold();
  // No record at all counts as every requisite missing.
  if (last.RecordCount() == 0) return true;
  for (const char* field : kRequisites)
    if (text::Trim(last.FieldByName(field).AsString()).empty()) return true;  // blanks are nothing filled in
  return false;
}

}  // namespace

std::string MissingSettings(data::Tables& t) {
  std::string text = kMissingHeading;
  if (AnyRequisiteEmpty(t.lastMemTable)) text += "\n   Реквизиты";
  const std::pair<MemTable*, const char*> books[] = {
      {&t.tarifMemTable, "   Тарифы"}, {&t.udobMemTable, "   Удобства"}, {&t.NPMemTable, "   Населенный пункт"},
      {&t.RaionMemTable, "   Бюджет"}, {&t.routeMemTable, "   Участки"}, {&t.UlMemTable, "   Улицы"}};
  for (const auto& [table, line] : books) {
    if (table->RecordCount() == 0) {
      text += '\n';
      text += line;
    }
  }
  // Text still equal to the heading means no line was added, so the all-clear message replaces it.
  return text == kMissingHeading ? std::string(kNothingMissing) : text;
}

}  // namespace tv::dispatch
