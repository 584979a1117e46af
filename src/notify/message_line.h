#pragma once
// The operator's message line Edit2: on the release of Enter with text in the line, the text is posted to
// the board of the selected month (for the open one, the open month as the database holds it when the
// line is stored: after another workstation's closing, the new month's) under the logged-in user's name,
// with the id the feed waits for (or the next free one, see data::PostBoardRow), and the line is emptied.
// The line holds no more characters than the board's column (its MaxLength). The feed then shows it like
// any other row. A failing post reaches the exception sink and the line keeps its text. The key-down of the
// same Enter has gone to the key dispatcher before.

#include "program/program.h"

namespace tv::notify {

void Edit2KeyUp(program::Program& p, int& key, char32_t& ch);

}  // namespace tv::notify
