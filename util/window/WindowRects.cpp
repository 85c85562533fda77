// Rectangle and coordinate conveniences over the platform's window calls.
#include "util/window/WindowRects.h"

RECT GetShellWorkspaceRect()
{
    RECT work = {0, 0, 0, 0};
    // SPI_GETWORKAREA describes the primary monitor only.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        ::GetWindowRect(GetDesktopWindow(), &work);
    return work;
}

RECT GetWindowRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    // The second argument selects the platform's function; with one argument the call would come
    // back here.
    if (!::GetWindowRect(window, &rect))
        SetRectEmpty(&rect);
    return rect;
}

RECT GetClientRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    if (!::GetClientRect(window, &rect))
        SetRectEmpty(&rect);
    return rect;
}

// A client rectangle starts at (0, 0), so the width equals right; a failed query gives 0.
int GetClientCX(HWND window)
{
    RECT rect = GetClientRect(window);
    return rect.right - rect.left;
}

int GetClientCY(HWND window)
{
    RECT rect = GetClientRect(window);
    return rect.bottom - rect.top;
}

BOOL PtInRect(RECT* rect, int x, int y)
{
    // No rectangle contains no point. For (0, 0, 10, 10), (9, 9) is inside and (10, 9) is not.
    if (!rect)
        return 0;
    POINT point = {x, y};
    return ::PtInRect(rect, point) ? 1 : 0;
}

void ClientToScreen(HWND window, int* x, int* y)
{
    // If either pointer is null, neither value is changed.
    if (!x || !y)
        return;
    POINT point = {*x, *y};
    ::ClientToScreen(window, &point);
    *x = point.x;
    *y = point.y;
}

void ScreenToClient(HWND window, int* x, int* y)
{
    if (!x || !y)
        return;
    POINT point = {*x, *y};
    ::ScreenToClient(window, &point);
    *x = point.x;
    *y = point.y;
}
