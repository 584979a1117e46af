#pragma once
// What the screen shows while the program waits for an attachment to the database: the words with the
// seconds waited so far. At the start they stand in the login panel's place (passWait), where Esc ends the
// program; the connection panel shows them in its reason line.

#include <functional>
#include <string>

#include "program/main_form.h"

namespace tv::program {

// "Подключение к базе… 12 с".
std::string ConnectingText(long seconds);

// The start waits: passWait in the login panel's place (pass hidden), keeping the keyboard; Esc there calls
// give_up, and every other key does nothing. Again when the form is activated: the seconds stay.
void ShowStartWait(TForm1& form, const std::function<void()>& give_up);
// The seconds waited so far.
void ShowStartWaited(TForm1& form, long seconds);
// The wait has ended: passWait leaves, and the login panel is back in its place.
void EndStartWait(TForm1& form);

}  // namespace tv::program
