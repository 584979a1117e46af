#pragma once
// The three documents of the open account made at once from its card's print menu: the chronology and
// the account statement on k2.xlsx, the debt certificate on "с17.xlsx". Each is filled from the card's
// rows (the per-month tables hold the account alone while its card is open), read again as stored first,
// and ends with the document output step. Event thread.
//
// The writers fill a sheet and nothing else, so that they can be timed and read back on their own.

#include <chrono>
#include <string>

#include "data/tables.h"
#include "platform/office/worksheet.h"
#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kCardTemplate = "k2.xlsx";
inline constexpr const char* kCertificateTemplate = "с17.xlsx";

// What the documents take from outside the tables.
struct CardDocumentContext {
  std::string residents;  // the card's line of residents and controller (L4)
  std::string signature;  // position + ": ________________ " + name of the logged-in user
  std::chrono::year_month_day today;
};

CardDocumentContext CardContext(program::Program& p);

// hronMemTable holds the account's chronology (ReloadChronology). Throws when a row's date is no date.
void WriteChronology(office::Worksheet& sheet, data::Tables& t, const CardDocumentContext& c);
void WriteAccountStatement(office::Worksheet& sheet, data::Tables& t, const CardDocumentContext& c);
void WriteDebtCertificate(office::Worksheet& sheet, data::Tables& t, const CardDocumentContext& c);

// From template to output; the document is released also when filling or output fails, and the error
// goes on to the caller.
void MakeChronology(program::Program& p);
void MakeAccountStatement(program::Program& p);
void MakeDebtCertificate(program::Program& p);

}  // namespace tv::cards
