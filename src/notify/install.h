#pragma once
// The notifications' handlers on the main screen: the message line's key-up (Edit2KeyUp), the spoken
// queue on the message memo's paint (Memo1Paint) and the SMS settings panel's fields. Their threads, the
// feed SMSS and the open-tasks counter Tarvo, are started by the login (login/).

#include "program/program.h"

namespace tv::notify {

void Install(program::Program& p);

}  // namespace tv::notify
