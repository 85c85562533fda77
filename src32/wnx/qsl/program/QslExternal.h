// The built-ins that reach outside the song: "sendMIDI" straight to the
// MIDI output ports, and "DLL", a call of a procedure of a library.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {
struct QslScope;
}

namespace qslprogram {

qsl::QslValue QslSendMidi(int n, char** args, qsl::QslScope* scope);
qsl::QslValue QslDll(int n, char** args, qsl::QslScope* scope);

} // namespace qslprogram
