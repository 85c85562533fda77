// Mouse moves generated while the left button is held.
#include "util/window/MouseMoveGenerator.h"

namespace {

bool leftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

} // namespace

void GenerateMouseMoveWhileLButtonIsDown(HWND window, HWND windowToUpdate, int delay)
{
    DWORD deadline = static_cast<DWORD>(GetMessageTime()) + static_cast<DWORD>(delay);
    if (windowToUpdate && IsWindow(windowToUpdate))
        UpdateWindow(windowToUpdate);

    // The button is looked at before every wait and once more at the end.
    // Ticks are compared by their signed difference, which stays right when
    // the tick count wraps around.
    for (;;) {
        if (!leftButtonDown())
            return;
        if (static_cast<long>(GetTickCount() - deadline) >= 0)
            break;
        Sleep(1);
    }

    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    ScreenToClient(window, &cursor);
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
}
