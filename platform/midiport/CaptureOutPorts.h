// The driver's output ports: each records what it is sent, with the time of
// the high-resolution counter, into a log of the process. The logging ports
// are listed in the tests' prefix only (TestPortsSetting.h).
#pragma once

#include <windows.h>

namespace vlwmidi {

int CaptureOutCount();
DWORD CaptureOutMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2);

} // namespace vlwmidi
