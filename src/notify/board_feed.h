#pragma once
// The message-board feed SMSS: a thread for the whole program (Program::threads) that follows the board
// of the month selected when it starts, strictly by id, and shows each new row in the message memo Memo1
// (author line, content line). Other users' ordinary rows go to the spoken queue smsGolos.
//
// It reads the whole board once and waits for the id of its last row, showing that row again (at login:
// the greeting), or for id 1 on an empty board; then, every poll while no job is pending or running
// (focusPr empty), it reads the row it waits for and, when it exists, shows it and waits for the next id.
// A row that carries an account number (LS) is handed to Program::account_announced once shown.
// A missing row keeps it waiting on that id. A failing read (the message database gone) is tried again
// on the next turn; the lost-connection notice tells the operator.

#include <chrono>
#include <stop_token>

#include "program/loading_mark.h"
#include "program/program.h"

namespace tv::notify {

inline constexpr std::chrono::milliseconds kFeedPoll{4000};

// The thread's body. first_turn is ended after the first look at the board.
void SMSS(program::Program& p, std::stop_token stop, program::LoadingMark first_turn,
          std::chrono::milliseconds poll = kFeedPoll);

}  // namespace tv::notify
