// Points the built-in table's entries that need the program (boxes, the
// song, the selection, the edit commands) at their handlers, and the run
// entry's body at the forEachEvent command.
#pragma once

void InstallQslProgramBuiltins();
