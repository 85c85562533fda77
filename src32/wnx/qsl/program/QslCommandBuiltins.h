// The built-ins whose work another part of the program does: the File
// menu's song commands with a file name, the five Settings dialogs filled
// from the arguments, the event filter, GoTo Search and Track Clone. Each
// hands its arguments (evaluated when the command reads them) to the
// command's script entry and gives back what that answers.
#pragma once

namespace qslprogram {

// Points the table's entries at their handlers.
void InstallQslCommandBuiltins();

} // namespace qslprogram
