#include "playlist/app/window/MainWindow.h"

#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"

void OnIdleWhilePlaying()
{
    PollSequencerIdle();
}

namespace {

// While playing, the idle poll runs this often when no message comes: the
// song's end and the position readout need no more, and the wait leaves the
// processor to the engine's timing threads instead of spinning.
const DWORD kIdlePollMs = 10;

void Dispatch(HWND main, MSG& msg)
{
    if (g_srk.fileInfo && ::IsDialogMessageA(g_srk.fileInfo, &msg))
        return;
    if (g_srk.accelerators && ::TranslateAcceleratorA(main, g_srk.accelerators, &msg))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

} // namespace

int RunMessageLoop(HWND main)
{
    MSG msg;
    for (;;)
    {
        if (g_srk.playlist && g_srk.playlist->m_bPlaying)
        {
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (msg.message == WM_QUIT)
                    break;
                Dispatch(main, msg);
            }
            else
            {
                OnIdleWhilePlaying();
                ::MsgWaitForMultipleObjectsEx(0, nullptr, kIdlePollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            }
        }
        else
        {
            if (::GetMessageA(&msg, nullptr, 0, 0) <= 0)
                break;
            Dispatch(main, msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
