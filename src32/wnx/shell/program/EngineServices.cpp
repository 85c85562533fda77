#include "src32/wnx/shell/program/EngineServices.h"

// Constant-initialised, so the start-up may fill it in while the program's
// statics are made.
void (*CloseEngineEntry)() = nullptr;

void CloseProgramEngine()
{
    if (CloseEngineEntry)
        CloseEngineEntry();
}
