#pragma once
// The controllers' salary panel Image275 (service item "43"): five bonus rules and the reporting month.
// The month field selects the period as the document panels' month fields do; on the run command the
// rules are read as numbers and job 9 is handed over with them, the month, the panel's captions and the
// operator who signs the sheet. A rule that is no number, or a collection bonus of 0 (the sheet divides by
// it), is refused before the hand-over with the keyboard back in its field.

#include <optional>
#include <string>

#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

inline constexpr const char* kSalaryJob = "9";

// The rules as numbers, each with the text as typed (the sheet's footnote repeats the texts).
struct SalaryRules {
  double readings = 0;     // Edit94: bonus for reading every meter
  double collection = 0;   // Edit91: bonus for collecting from every account, divides the accounts
  double percent = 0;      // Edit92: per cent of what the controller collected
  double salary = 0;       // Edit93: pay when the collection exceeds 100000
  double connections = 0;  // Edit99: finding unauthorised connections (footnote only)
};

struct SalaryTexts {
  std::string readings, collection, percent, salary, connections;
};

// What job 9 is handed.
struct SalaryOrder {
  std::string month;  // the period code of the month chosen on the panel
  SalaryRules rules;
  std::string percent_text;  // the per cent as typed, for the caption of its column
  std::string footnote;
  std::string signature;  // position, signature line, name and the day
};

// Which rule a refusal points at: 0 Edit94, 1 Edit91, 2 Edit92, 3 Edit93, 4 Edit99.
struct SalaryRuleError {
  int rule;
  std::string message;
};

// The rules read as numbers in the workstation's format (a point or a comma); the first rule that is no
// number, or a collection bonus of 0, as an error instead.
std::optional<SalaryRuleError> ParseSalaryRules(const SalaryTexts& texts, SalaryRules& rules);

// The footnote under the sheet: the heading, each rule's caption with its text as typed.
struct SalaryCaptions {
  std::string heading, readings, collection, percent, salary, connections;
};
std::string SalaryFootnote(const SalaryCaptions& captions, const SalaryTexts& texts);

void AttachSalaryPanel(program::Program& p, dispatch::Dispatcher& keys);

}  // namespace tv::panels
