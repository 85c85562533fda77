// The base of the views' mouse tools (select, draw, erase, scrub...): the
// tool's cursor and the mouse events a view's pane forwards to it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CTool
{
public:
    // The cursor is shared (loaded from resources); the tool does not own it.
    explicit CTool(HCURSOR cursor);
    // Puts the arrow back when the tool's cursor is showing.
    virtual ~CTool();
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    virtual void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys);
    virtual void OnMouseMove(HWND window, int x, int y, UINT keys);
    virtual void OnMouseUp(HWND window, int x, int y, UINT keys);
    virtual void OnCancelMode(HWND window);
    // A select tool switches between its move and copy cursors here.
    virtual void OnModifierChange(int flag);

    void SetCursor();
    // Moves the mouse to where it is, so the window under it sets its
    // cursor again.
    static void RefreshCursor();
    HCURSOR GetCursor() const { return m_hCursor; }

protected:
    HCURSOR m_hCursor;
};
