/*
 * Registers the four window classes of the track view and creates its single window in the MDI
 * client. RegisterClasses has to succeed before Init, since the window is created by class name.
 * Init fixes the zoom button size first, because the layout reads it, then creates the window and
 * loads its view data before showing it. CreateOrActivate makes nothing: it hands out
 * TheTrackView, which the frame's WM_CREATE handler sets.
 */
#include "src32/wnx/views/track/TrackViewFactory.h"

#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/TrackView.h"
#include "src32/wnx/views/track/TrackViewIds.h"

int TrackViewButtonWidth = 0;
int TrackViewButtonHeight = 0;

// The message handlers of the four classes (TrackViewFrame.cpp,
// TrackListInput.cpp, TrackClipsPane.cpp), each behind the exception guard.
LRESULT TrackViewFrameMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackListMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackSplitterMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackClipsMessage(HWND, UINT, WPARAM, LPARAM);

namespace {

void SetButtonSize()
{
    TrackViewButtonWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    TrackViewButtonHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (HBITMAP select = ::LoadBitmapA(g_hInstance, "SELECT"))
    {
        BITMAP info = {};
        ::GetObjectA(select, sizeof info, &info);
        ::DeleteObject(select);
        // The larger of scroll bar and bitmap counts, plus 3 pixels: widths of 17 and 14 give 20.
        TrackViewButtonWidth = (info.bmWidth > TrackViewButtonWidth ? info.bmWidth : TrackViewButtonWidth) + 3;
        TrackViewButtonHeight = (info.bmHeight > TrackViewButtonHeight ? info.bmHeight : TrackViewButtonHeight) + 3;
    }
}

bool RegisterOne(const char* name, WNDPROC proc, UINT style, HICON icon, HCURSOR cursor, HBRUSH background)
{
    WNDCLASSA existing = {};
    // A class that is already registered counts as success, as RegisterClassA would fail on the
    // second try.
    if (::GetClassInfoA(g_hInstance, name, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = g_hInstance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) != 0;
}

} // namespace

void CTrackViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x14646780, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CTrackViewFactory::CreateOrActivate()
{
    return TheTrackView;
}

int CTrackViewFactory::RegisterClasses()
{
    // A system colour index plus one stands for a brush in a window class. The list and clips
    // panes pass null for brush and cursor, so Windows neither erases their background nor sets a
    // cursor for them; the splitter needs CS_DBLCLKS to receive the double click that toggles its
    // position.
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    return RegisterOne(kTrackViewClass, GuardedWindowProc<TrackViewFrameMessage>, 0, ::LoadIconA(g_hInstance, "TrkView"),
                       ::LoadCursor(nullptr, IDC_ARROW), face) &&
                   RegisterOne(kTrackListClass, GuardedWindowProc<TrackListMessage>, CS_DBLCLKS, nullptr, nullptr, nullptr) &&
                   RegisterOne(kTrackClipsClass, GuardedWindowProc<TrackClipsMessage>, CS_HREDRAW, nullptr, nullptr, nullptr) &&
                   RegisterOne(kTrackSplitterClass, GuardedWindowProc<TrackSplitterMessage>, CS_VREDRAW | CS_DBLCLKS, nullptr,
                               ::LoadCursorA(g_hInstance, "SIZEBARH"), face)
               ? 1
               : 0;
}

int CTrackViewFactory::Init()
{
    SetButtonSize();
    if (!MdiClientWindow)
        return 0;
    RECT client = {};
    ::GetClientRect(MdiClientWindow, &client);
    const std::string title = LoadProgramString(IDS_TV_TITLE);
    CAppView* view = CreateViewWindow(kTrackViewClass, title.empty() ? "Track" : title.c_str(), 0, 0, 0,
                                      client.right, client.bottom / 2, 0);
    if (!view)
        return 0;
    view->LoadViewData();
    view->ShowViewWindow(1);
    return 1;
}

CTrackViewFactory& GetTrackViewFactory()
{
    // Built on the first call, so the order of static initialisation does not matter.
    static CTrackViewFactory factory;
    return factory;
}
