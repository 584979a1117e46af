#pragma once
// A change to an account made elsewhere (a payment a cash desk posted, a change on another workstation)
// comes as a message-board row that carries the account's number. An open card of that account is then
// read again from the database and drawn anew, so that its balance, meters, services and header show what
// is stored. Only while the operator stands on the card's menu, on the open month, with no job running: a
// panel with fields being typed stays as it is (its write checks what is stored, and the payment panel
// reads the account as it opens). Event thread.

#include <string>

#include "program/program.h"

namespace tv::cards {

// The card drawn anew when `number` is the number (KOD) of the account it shows; nothing otherwise.
void RedrawAnnouncedCard(program::Program& p, const std::string& number);

// Program::account_announced set to RedrawAnnouncedCard; once, at installation.
void FollowBoardAnnouncements(program::Program& p);

}  // namespace tv::cards
