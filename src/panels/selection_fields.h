#pragma once
// What the operator set on the two document panels, read once when a job starts: the job works on these
// values and the selected month whatever is typed on the panels while it runs.

#include <string>

#include "data/period_code.h"
#include "program/program.h"

namespace tv::panels {

struct LegalFields {
  std::string budget;      // Edit61 "Бюджет"
  std::string settlement;  // Edit62 "Нас. пункт"
  std::string street;      // Edit63 "Улица"
  std::string period;      // Edit64 "Отчетный период"
  std::string service;     // Edit65 "Вид услуги"
  std::string amenity;     // Edit66 "Вид удобства"
  std::string threshold;   // Edit67 "Входящее сальдо выше"
};

struct IndividualFields {
  std::string period;      // Edit71 "Отчетный период"
  std::string area;        // Edit68 "Участок"
  std::string controller;  // Edit90 "Контролёр"
  std::string settlement;  // Edit69 "Нас. пункт"
  std::string street;      // Edit70 "Улица"
  std::string house;       // Edit78 "Дом"
  std::string service;     // Edit72 "Вид услуги"
  std::string amenity;     // Edit73 "Вид удобства"
  std::string residents;   // Edit145 "Количество проживающих"
  bool with_meter = false;     // CheckBox8 "С прибором"
  bool without_meter = false;  // CheckBox9 "Без прибора"
  std::string threshold;   // Edit74 "Входящее сальдо выше"
  std::string from;        // Edit75 "от" (registers)
  std::string to;          // Edit76 "до"
  std::string payment_kind;  // Edit77
};

// A panel as a job sees it: its fields and the month selected when the job started.
template <class Fields>
struct PanelAtStart {
  Fields fields;
  data::PeriodCode month;
};

// Read on the event thread (the caller may be the worker; it waits for the reading). Throws when no
// month is selected.
PanelAtStart<LegalFields> ReadLegalPanel(program::Program& p);
PanelAtStart<IndividualFields> ReadIndividualPanel(program::Program& p);

}  // namespace tv::panels
