// The editing and track built-ins: each builds the command its menu item
// builds, fills the command's settings from the script's arguments in
// place of its dialog, runs it on the active selection and leaves it on the
// undo history. And "TrackSelect", which changes the selection directly.
#pragma once

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qslprogram {

// Points the table's editing and track entries at their handlers.
void InstallQslEditBuiltins();

} // namespace qslprogram
