// Tool-tip windows for controls.
#include "util/window/ToolTip.h"

#include <commctrl.h>
#include <cstring>

#include "util/strings/ResourceStrings.h"

namespace {

// The tip shows even while its owner window is inactive.
const DWORD kAlwaysTipStyle = TTS_ALWAYSTIP;

// The first tool-information layout, which every version of the common
// controls accepts (later versions reject sizes they do not know).
const UINT kToolInfoSize = TTTOOLINFOA_V1_SIZE;

} // namespace

CToolTip::CToolTip() : m_hWnd(nullptr), m_hWndOwner(nullptr), m_hInstance(nullptr)
{
}

CToolTip::~CToolTip()
{
    Destroy();
}

BOOL CToolTip::Create(HWND owner, HINSTANCE module, int active)
{
    Destroy();
    m_hWndOwner = owner;
    m_hInstance = module;

    // The window class belongs to the common controls, which register it
    // when they are initialised.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);

    m_hWnd = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, kAlwaysTipStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, module,
                             nullptr);
    if (!m_hWnd)
        return 0;
    Enable(active);
    return 1;
}

void CToolTip::Enable(int active)
{
    if (m_hWnd)
        SendMessageA(m_hWnd, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void CToolTip::Destroy()
{
    // The window may already be gone with its owner.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

BOOL CToolTip::Add(HWND tool, const char* text, HWND owner)
{
    if (!m_hWnd)
        return 0;
    TOOLINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = kToolInfoSize;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner ? owner : m_hWndOwner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.hinst = m_hInstance;
    info.lpszText = const_cast<char*>(text ? text : "");
    return SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) ? 1 : 0;
}

BOOL CToolTip::Add(HWND tool, int stringId, HWND owner)
{
    return Add(tool, LoadStringPtr(m_hInstance, stringId), owner);
}
