// The sequencing engine as the frame reaches it (to close it when Windows
// ends the session), without including the start-up code that opens it:
// the start-up fills the entry in as the program starts; an empty entry
// does nothing.
#pragma once

extern void (*CloseEngineEntry)();

// Closes the engine and the current song; later calls do nothing.
void CloseProgramEngine();
