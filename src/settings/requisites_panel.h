#pragma once
// The organisation's requisites panel Image343: the 23 fields of the one-row table `last` that documents,
// registers and exchange files print. Each field saves itself on Enter or Down and moves on; Up moves
// back without saving. A save reaches the database first: lastMemTable takes the row as stored only after
// the statement succeeded. In an older month, after another workstation closed the month, or when the stored
// requisites are no longer what lastMemTable read, the save is refused and nothing is written; in the last
// case lastMemTable and the fields take the requisites as stored.

#include <string>
#include <vector>

#include "program/program.h"

namespace tv::settings {

// A field of the panel and the column of `last` it edits, in the panel's order.
struct RequisiteField {
  tv::form::Control& control;  // an Edit or a Memo
  const char* column;
  const tv::form::Label& caption;  // the caption above it, which a refusal names it by
};
std::vector<RequisiteField> RequisiteFields(program::TForm1& f);

// Attaches the fields' key handlers; they act only while `focus` is the settings item "55".
void AttachRequisitesPanel(program::Program& p);

// Shows the panel with every field filled from lastMemTable and the focus in the first one, text selected.
void ShowRequisitesPanel(program::Program& p);
// Closes the panel, brings back the settings menu and the start summary it hid, the focus on the line.
void HideRequisitesPanel(program::Program& p);

}  // namespace tv::settings
