// The library's process-wide state. Everything runs on the caller's
// user-interface thread, so it is unguarded.
#pragma once
#include "netcaster/FlavorSlots.h"
#include "platform/raenc/RaEncoder.h"
#include <windows.h>
#include <memory>

namespace netcast {

struct NetcasterState
{
    HINSTANCE module = nullptr;     // for the string table
    HWND owner = nullptr;           // of message boxes; set by DoInit
    int encoding = 0;               // 1 while DoEncode runs, until aborted
    RAencInstance encoder = 0;      // of the running DoEncode
    RAencFlavor flavor = 0;
    std::unique_ptr<SlotTable> slots;  // from DoInit to DoAbort or DoEnd
};

NetcasterState& State();

} // namespace netcast
