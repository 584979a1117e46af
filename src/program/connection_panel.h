#pragma once
// The connection panel Image362 ("ПАРАМЕТРЫ"): the server field Edit128, the path field Edit127 and the
// full database string Edit126 that the two build. At start-up it comes up when the test connection
// fails; the settings menu opens it with focus "57", which changes what Up and Esc do.
//
// Enter or Down in the path field tries the full string: on success conn.txt lines 0-2 take the three
// fields and every connection uses the new database; on failure the panel stays and the operator hears
// what failed: kDatabaseNotFound for a missing file, else the reason (no access, no database file, in use
// by another program, login refused, no server), shown with the database's own text beneath; the
// panel's reason line then says it too, and keeps saying it once the notice has gone.

#include <string>
#include <string_view>

#include "data/db_error_text.h"

namespace tv::program {

class Program;

using data::kDatabaseNotFound;
// focus while the settings menu holds the panel open.
inline constexpr std::string_view kSettingsConnectionFocus = "57";

// The full database string: server + ":" + path, each without the blanks around it. With no server the
// path alone, which the embedded engine opens as a file of this computer.
std::string FullDatabaseString(std::string_view server, std::string_view path);

// Attaches Edit128KeyDown and Edit127KeyDown.
void AttachConnectionPanel(Program& program);

// Shows the panel with lines 0-2 of parconn in the three fields (all empty when parconn has no line 2),
// the reason it came up in its reason line (empty from the settings menu) and the focus in the server
// field, its text selected.
void ShowConnectionPanel(Program& program, const std::string& reason = {});

}  // namespace tv::program
