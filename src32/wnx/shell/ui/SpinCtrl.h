// "SpinCtrl": the small up/down control beside numeric fields. Held on its
// upper or lower part it steps its buddy window (the creation parameter)
// with WM_VSCROLL at once, after 500 ms, then every 50 ms; dragged from
// its middle part it steps once per mouse movement.
#pragma once

#include <windows.h>

// What the press loop reads from the system; tests replace it with a clock
// and a mouse of their own.
struct SpinEnvironment
{
    DWORD (*now)();
    // Whether the left or right mouse button is still held.
    bool (*buttonDown)(bool right);
    // The cursor in screen coordinates, and moving it (the drag part).
    POINT (*cursor)();
    void (*setCursor)(POINT screen);
    // Waits for input or until the given number of milliseconds passed.
    void (*wait)(DWORD milliseconds);
};

// Returns the environment in use before; null sets the system's.
SpinEnvironment SetSpinEnvironment(const SpinEnvironment* environment);

// The parts of a spin control.
enum SpinPart
{
    SpinNone = -1,
    SpinUpper = 0,
    SpinMiddle = 1,
    SpinLower = 2
};
SpinPart SpinPartAt(HWND spin, POINT client);

// The delays between steps while a part is held.
enum
{
    SpinFirstDelay = 500,
    SpinRepeatDelay = 50
};
