// Waiting for what real input brings: the test's thread handles its
// messages until a condition holds.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Handles what arrives until the condition holds; false when it does not
// within the bound of rounds (each ends when input arrives or after a short
// wait).
template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int round = 0; round < 400; ++round)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (condition())
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
    return condition();
}
