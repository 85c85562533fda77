/*
 * Each constructor sets a cursor and keeps the one SetCursor returns, so nested objects must end
 * in reverse order.
 */
#include "src32/wnx/shell/errors/WaitCursor.h"

CWaitCursor::CWaitCursor()
    : m_hPrevious(::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT))))
{
}

CWaitCursor::CWaitCursor(HINSTANCE instance, const char* cursorName)
    : m_hPrevious(::SetCursor(::LoadCursorA(instance, cursorName)))
{
}

CWaitCursor::~CWaitCursor()
{
    ::SetCursor(m_hPrevious);
}
