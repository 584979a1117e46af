#pragma once
// The SMS settings panel Image371 (service item "44"): the gateway login Edit129, the password Edit130
// (masked), the balance Label285 and the four notice switches CheckBox4 to CheckBox7. Each field saves
// itself on Enter or Down and moves on, the database first: smscentr takes the value only after the
// statement succeeded, and in an older month the save is refused and nothing changes. A save over settings
// another workstation changed since this one read them, or after its closing, writes nothing: the panel
// shows the settings as stored and the keyboard stays where it was. The last switch
// leads to the link to the gateway's site ("441", the key dispatcher's).

#include <string>

#include "program/program.h"

namespace tv::notify {

inline constexpr char kSmsPanelFocus[] = "44";
inline constexpr char kSmsLinkFocus[] = "441";
inline constexpr char kBalancePrefix[] = "Баланс: ";

// The four switches' text: "1" for a ticked box, "0" otherwise, CheckBox4 first.
std::string SwitchText(const program::TForm1& f);

// Attaches the fields' key handlers; they act only while `focus` is "44".
void AttachSmsPanel(program::Program& p);

// Shows the panel filled from smscentr, with the focus in the login field (text selected). With a login
// and a password the gateway's balance is asked in the background and shown when it comes.
void ShowSmsPanel(program::Program& p);

// Hides the panel and its link highlight; the message line gets the keyboard, `focus` stays on the item.
void CloseSmsPanel(program::Program& p);

}  // namespace tv::notify
