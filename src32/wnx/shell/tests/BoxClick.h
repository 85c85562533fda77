// A person's click on a box of the running program, through the X server:
// the box is put where its OK button lies over a chosen point of a window
// beneath it, and the pointer presses and, a moment later, releases there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/tests/RunningProgram.h"

// The screen point at the centre of a window.
inline POINT CentreOf(HWND window)
{
    RECT r = {};
    ::GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Moves the box (another process's) so that the centre of its OK button
// lies at the screen point, and waits until the box is drawn there; false
// when that does not happen within the bound.
inline bool PutOkAt(RunningProgram& program, HWND box, POINT at)
{
    HWND ok = ::GetDlgItem(box, IDOK);
    if (!ok)
        return false;
    RECT frame = {};
    ::GetWindowRect(box, &frame);
    const POINT centre = CentreOf(ok);
    ::SetWindowPos(box, nullptr, frame.left + at.x - centre.x, frame.top + at.y - centre.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!program.WaitFor([&] {
            const POINT now = CentreOf(ok);
            return now.x == at.x && now.y == at.y;
        }))
        return false;
    ScreenPicture shown;
    return program.Settle(ok, shown);
}

// The xdotool commands of a click at a screen point: the button is held
// for a tenth of a second, as a hand holds it.
inline std::string ClickAt(POINT at)
{
    return "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " mousedown 1 sleep 0.1 mouseup 1 ";
}
