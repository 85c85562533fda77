// The script built-ins of the event filters. Each takes the call's
// arguments (index 0 is the built-in itself), raises the script's errors
// for a wrong count (3) or a value out of bounds (14), and answers the
// empty value.
#pragma once

#include "src32/wnx/edit/script/ScriptArgs.h"

// (ResetFilter which include)
ScriptValue QslResetFilter(const IScriptArgs& args);
// (SetFilterKind which kind include): kind by the script's kind codes;
// then the active selection applies filter 0.
ScriptValue QslSetFilterKind(const IScriptArgs& args);
// (SetFilterRange which range inside low high): inside 0 makes the range
// exclude; then the active selection applies filter 0.
ScriptValue QslSetFilterRange(const IScriptArgs& args);

// The include flag word that a script kind code sets, or -1 for a code
// that has none.
int EventFilterKindOfScriptCode(int code);
// The script's name of an include flag word ("NOTE", "SYSX", ...).
const char* EventFilterKindScriptName(int kind);
