/*
 * Registers the staff windows' classes, opens new staff views and routes the main window's
 * messages to the CStaffView behind it. A view is built with its tracks before its window exists,
 * so CreateOrActivate parks it in ViewBeingCreated and WM_CREATE picks it up. From then on the
 * window side owns the view, and WM_DESTROY deletes it. A pointer still parked after the creation
 * call means the window never took it. The classes must be registered before the first view opens;
 * Init measures the shared sizes and connects the transport.
 */
#include <algorithm>
#include <memory>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/staff/chords/ChordDialogWindow.h"
#include "src32/wnx/views/staff/dialogs/PercPreview.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/StaffViewBroadcast.h"
#include "util/strings/ResourceStrings.h"

StaffViewSizes StaffSizes;

namespace {

const char kStaffViewFactoryViewClass[] = "SV.1";
const int kTrackButtonsBitmapStringId = 1562;

// Reports the meter check's message in the program's error box.
class StaffErrorHost : public IStaffLayoutHost
{
public:
    // Stands in for a real text measure with one unit a character; this host has no window or font
    // to measure with.
    int LyricTextWidth(const char*, int length) override { return length; }
    void ShowErrorId(int id) override { ErrorBoxId(static_cast<UINT>(id)); }
    void CloseView() override {}
};

// The view a window being created takes over (see CreateOrActivate).
CStaffView* ViewBeingCreated = nullptr;

HINSTANCE staffViewFactoryStaffResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

int staffViewFactoryRegisterClass(const char* name, WNDPROC procedure, int extra, HICON icon, HCURSOR cursor, HBRUSH background)
{
    return RegisterViewClass(name, procedure, CS_HREDRAW | CS_VREDRAW, cursor, background, icon, extra);
}

// The tracks a new view shows: the active view's, else the track view's.
void collectViewTracks(CSet<CTrack*>* tracks)
{
    // The track view is asked also when the active view yields no tracks, not just when no view is
    // active.
    if (CAppView* active = GetActiveAppView())
        active->CollectTracks(1, tracks);
    if (tracks->GetCount() == 0)
        if (CAppView* trackView = GetTrackAppView())
            trackView->CollectTracks(1, tracks);
}

} // namespace

void CStaffViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x474F3600, 0x58DB, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
}

CAppView* CStaffViewFactory::CreateOrActivate()
{
    CSeq* song = CurrentSeq;
    if (!song || !MdiClientWindow)
        return nullptr;
    CSet<CTrack*> collected;
    collectViewTracks(&collected);
    if (collected.GetCount() == 0)
        return nullptr;
    StaffErrorHost host;
    // A nonzero result ends the attempt before anything is allocated. The message has gone out
    // through the host, so no second box is shown.
    if (CheckStaffMeters(song, &host))
        return nullptr;

    auto* tracks = new CIntToTrackPtrDict;
    auto* view = new CStaffView(nullptr);
    // Song and ppq are set before SetStaffTracks builds staves on this layout, which is why the
    // view starts with null tracks.
    view->Layout().song = song;
    view->Layout().ppq = song->GetPPQ();
    bool filled = true;
    for (int i = 0; i < collected.GetCount(); ++i)
        if (CTrack* track = collected.GetAt(i))
            if (!tracks->Add(track->GetTrackNumber(), track) && !tracks->Lookup(track->GetTrackNumber(), nullptr))
                filled = false;
    // SetStaffTracks must be tested first: it takes over the dictionary even when filling failed,
    // so deleting the view frees both. With the tests swapped, an incomplete dictionary would
    // leak.
    if (!view->SetStaffTracks(tracks) || !filled)
    {
        delete view;
        ErrorBoxId(StaffOutOfMemoryStringId);
        return nullptr;
    }

    RECT client = {};
    ::GetClientRect(MdiClientWindow, &client);
    // Full width and two thirds of the height, centred: a client area 600 high gives a window 400
    // high at top 100.
    const int height = client.bottom * 2 / 3;
    ViewBeingCreated = view;
    CAppView* made = CreateViewWindow(kStaffViewFactoryViewClass, "", 0, client.left, (client.bottom - height) / 2, client.right,
                                      height, 0);
    // A window that never got as far as WM_CREATE leaves the view to us;
    // otherwise the window's WM_DESTROY has freed it on failure.
    if (ViewBeingCreated)
    {
        ViewBeingCreated = nullptr;
        delete view;
        return nullptr;
    }
    return made;
}

int CStaffViewFactory::RegisterClasses()
{
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    // Only SV.1 reserves window bytes, one pointer for its view. The pane and ruler have no class
    // cursor, so the system does not put an arrow back over a cursor set by their own code. The
    // chain stops at the first class that fails and returns 0.
    return staffViewFactoryRegisterClass(kStaffViewFactoryViewClass, GuardedWindowProc<StaffViewWndProc>, sizeof(LONG_PTR),
                         ::LoadIconA(staffViewFactoryStaffResources(), "StafView"), arrow, face) &&
           staffViewFactoryRegisterClass("SV.2", GuardedWindowProc<StaffPaneWndProc>, 0, nullptr, nullptr, white) &&
           staffViewFactoryRegisterClass("SV.3", GuardedWindowProc<StaffRulerWndProc>, 0, nullptr, nullptr, face) &&
           staffViewFactoryRegisterClass("SV.4", GuardedWindowProc<ChordGridWndProc>, 0, nullptr, arrow, white) &&
           staffViewFactoryRegisterClass("SV.5", GuardedWindowProc<PercPreviewWndProc>, 0, nullptr, arrow, white);
}

int CStaffViewFactory::Init()
{
    StaffSizes.scrollCx = ::GetSystemMetrics(SM_CXVSCROLL);
    StaffSizes.scrollCy = ::GetSystemMetrics(SM_CYHSCROLL);
    char name[64] = "";
    const char* text = LoadStringPtr(staffViewFactoryStaffResources(), kTrackButtonsBitmapStringId);
    StripMnemonicPairs(text ? text : "TRKUPDN", name, sizeof name);
    if (HBITMAP bitmap = ::LoadBitmapA(staffViewFactoryStaffResources(), name))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        // The scroll bars grow to hold the track button bitmap with 3 pixels to spare: a bitmap 20
        // wide against a system width of 17 gives 23. Without the bitmap the system sizes stay.
        StaffSizes.scrollCx = std::max<int>(info.bmWidth, StaffSizes.scrollCx) + 3;
        StaffSizes.scrollCy = std::max<int>(info.bmHeight, StaffSizes.scrollCy) + 3;
        ::DeleteObject(bitmap);
    }
    // Needs LineHeight to be set already. A line of 16 gives 20 for the markers and 24 for the
    // times, 44 together.
    StaffSizes.rulerMarkerHeight = LineHeight * 5 / 4;
    StaffSizes.rulerTimeHeight = LineHeight * 3 / 2;
    StaffSizes.rulerHeight = StaffSizes.rulerMarkerHeight + StaffSizes.rulerTimeHeight;
    // The transport tells the staff views when playback starts and stops.
    StaffViewsTransportHook = NotifyStaffViewsTransport;
    return 1;
}

CStaffViewFactory& GetStaffViewFactory()
{
    static CStaffViewFactory factory;
    return factory;
}

LRESULT StaffViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        CStaffView* view = ViewBeingCreated;
        // Clearing the pointer tells CreateOrActivate that the view has been taken over, so it
        // must happen even if OnCreate fails.
        ViewBeingCreated = nullptr;
        if (!view || !view->OnCreate(window))
        {
            // Returning -1 makes the system destroy the window. If the view is already attached,
            // WM_DESTROY deletes it then; only an unattached view is deleted here, which prevents
            // a double delete.
            if (view && !StaffViewOf(window))
                delete view;
            return -1;
        }
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    // Messages sent before WM_CREATE or after WM_DESTROY find no view and take the default path.
    CStaffView* view = StaffViewOf(window);
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    switch (message)
    {
    case WM_DESTROY:
        // OnDestroy runs while the view is still attached. The slot is cleared before the delete,
        // so that later messages such as WM_NCDESTROY cannot reach a freed view.
        view->OnDestroy();
        ::SetWindowLongPtrA(window, 0, 0);
        delete view;
        return DefViewWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
        view->OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT: view->OnPaint(); return 0;
    case WM_HSCROLL:
        // The position travels in 16 bits and is widened as signed, so a negative value stays
        // negative.
        if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(window, SvHScroll))
            ScrollStaffTime(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(window, SvVScroll))
            ScrollStaffRows(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_COMMAND:
        view->OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_USER + 1: view->OnPedalSettingChanged(); return 0;
    case WM_MEASUREITEM:
        if (view->OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (view->OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: view->OnKey(static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
    case WM_CHAR:
        // Mnemonics are ignored while the mouse is captured, so a key cannot start a command in
        // the middle of a drag.
        if (!::GetCapture())
            DispatchMnemonic(window, static_cast<int>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        // lParam is the window being activated; when it is another one, this view's status text is
        // cleared.
        if (reinterpret_cast<HWND>(lParam) != window)
            ShowStatusLine(nullptr);
        break;
    case WM_UPDATEHINT: view->OnHint(static_cast<unsigned>(wParam), lParam); return 0;
    case WM_USER: view->OnTransportNote(wParam != 0, static_cast<long>(lParam)); return 0;
    // CStaffView has two base classes, so the pointer is converted to CAppView before it becomes a
    // plain number; the receiver cannot adjust it afterwards.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(view));
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}
