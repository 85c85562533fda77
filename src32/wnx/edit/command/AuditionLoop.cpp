/*
 * Keeps a thread's windows working while it waits for playback to end, pumping messages and
 * calling the idle function in turn.
 */
#include "src32/wnx/edit/command/AuditionLoop.h"

bool RunAuditionLoop(const std::function<bool()>& playing, const std::function<void()>& idle,
                     DWORD pollMilliseconds)
{
    while (playing())
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        idle();
        // The idle call may have ended playback, so this asks again before sleeping for nothing.
        if (!playing())
            break;
        // A message, or the end of the period for the transport's next poll.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMilliseconds, QS_ALLINPUT);
    }
    return true;
}
