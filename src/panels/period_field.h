#pragma once
// The reporting-month fields of the document panels ("mm.yyyy"): the typed month selects the period the
// jobs work on (the current row of PERIODMemTable), snapped to a month that exists and never past the
// open month. The individuals' field says what it corrected; the legal entities' corrects silently and
// keeps a typed month that has no period of its own.

#include "platform/form/edit.h"
#include "program/program.h"

namespace tv::panels {

inline constexpr const char* kWrongPeriod = "1Неверно указана дата периода!";
inline constexpr const char* kPeriodCorrected = "1Исправлена указанная дата периода!";

enum class PeriodField { Legal, Individuals };

// Selects the typed month. True when it did (the keyboard may move on); false when the text is no month:
// the field then shows the selected month again, with its text selected.
bool SetPeriod(program::Program& p, tv::form::Edit& field, PeriodField kind);

}  // namespace tv::panels
