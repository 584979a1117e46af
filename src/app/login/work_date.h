#pragma once
// The work-date field Edit23 of the login panel. A typed digit cuts the text at the caret and, at the
// caret positions 2 and 5, adds the dot, so that eight digits typed in a row give "dd.mm.yyyy". Enter
// confirms the date (today's when the field is empty): the password field Edit1 takes the focus, myDate
// the date and Label5 the weekday and the date in words ("Среда 12 Март 2025"); a text that is no date
// is replaced by today's date and the focus stays. Esc before login closes the program.

#include <chrono>
#include <string>

#include "program/program.h"

namespace tv::login {

void Edit23KeyDown(program::Program& p, int& key, char32_t& ch);

// Label5's text for a date: the weekday name, a blank and the date formatted "dd mmmm yyyy".
std::string WeekdayLine(std::chrono::year_month_day date);

}  // namespace tv::login
