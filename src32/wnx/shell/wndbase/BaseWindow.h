// Binds an object to its window handle so that window procedures find
// their object: a process-wide dictionary from handle to object.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CBaseWindow
{
public:
    CBaseWindow() = default;
    virtual ~CBaseWindow();
    CBaseWindow(const CBaseWindow&) = delete;
    CBaseWindow& operator=(const CBaseWindow&) = delete;

    // Remembers the window and enters window -> this object.
    void Attach(HWND window);
    // Removes the entry of the object's window when it names this object.
    void Detach();
    HWND GetHandle() const { return m_hWnd; }

    // The object entered for the window; null when there is none or when
    // that object no longer holds this handle.
    static CBaseWindow* FromHandle(HWND window);

protected:
    HWND m_hWnd = nullptr;
};
