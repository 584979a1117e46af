#pragma once
// What the card's key blocks share: whether a card is open and the message line empty, and the highlight
// images of the card's command rows and print menu by their focKart code.

#include <string>

#include "program/program.h"

namespace tv::dispatch {

// focus "112" or "122".
bool CardShown(program::Program& p);
// A card is shown and the message line holds no text: the card's own keys act.
bool CardKeys(program::Program& p);

// The highlight of a command row's or the print menu's code ("111" to "113", "311" to "313", "511",
// "512", "610" to "619"); nullptr for another code.
tv::form::Image* CommandHighlight(program::TForm1& f, const std::string& code);

// Moves the highlight and focKart from one code to another.
void MoveCommand(program::Program& p, const std::string& from, const std::string& to);

// Right from the print menu's left column to the item beside it ("612" to "617"), Left back; empty when
// the key has no move from the code.
std::string PrintColumnTarget(const std::string& code, int key);

}  // namespace tv::dispatch
