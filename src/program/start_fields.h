#pragma once
// Esc on a start-up field (the work date Edit23, the password Edit1) closes the program while nobody is
// logged in (focus empty). The login's own key handlers keep this as their first step by calling
// EscClosesBeforeLogin; until they are attached, start-up attaches it alone.

namespace tv::program {

class Program;

// Closes the form and consumes the key when it is Esc and focus is empty; true when it did.
bool EscClosesBeforeLogin(Program& program, int& key, char32_t& ch);

// Edit23 and Edit1 get a key handler of that one step.
void AttachStartFieldsExit(Program& program);

}  // namespace tv::program
