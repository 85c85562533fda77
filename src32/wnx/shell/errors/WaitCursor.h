// Shows the hourglass (or a cursor resource) for the life of the object
// and puts the previous cursor back.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CWaitCursor
{
public:
    CWaitCursor();
    CWaitCursor(HINSTANCE instance, const char* cursorName);
    ~CWaitCursor();

private:
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    HCURSOR m_hPrevious;
};
