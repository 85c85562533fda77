#include "src32/wnx/shell/wndbase/BaseWindow.h"

#include "util/containers/TypedDict.h"

namespace {

// Lives for the whole run: views detach from it in their destructors,
// which may run at exit.
CDict<HWND__*, CBaseWindow*>& windowObjects()
{
    static auto* objects = new CDict<HWND__*, CBaseWindow*>(64);
    return *objects;
}

} // namespace

CBaseWindow::~CBaseWindow() = default;

void CBaseWindow::Attach(HWND window)
{
    m_hWnd = window;
    if (!windowObjects().Set(window, this))
        windowObjects().Add(window, this);
}

void CBaseWindow::Detach()
{
    CBaseWindow* entered = nullptr;
    if (m_hWnd && windowObjects().Lookup(m_hWnd, &entered) && entered == this)
        windowObjects().Remove(m_hWnd);
}

CBaseWindow* CBaseWindow::FromHandle(HWND window)
{
    CBaseWindow* object = nullptr;
    if (!window || !windowObjects().Lookup(window, &object) || !object)
        return nullptr;
    return object->m_hWnd == window ? object : nullptr;
}
