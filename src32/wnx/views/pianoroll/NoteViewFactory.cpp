/*
 * Prepares the piano-roll view type and passes its window's messages on to the view objects. Init
 * and RegisterClasses set up the shared button sizes, the keyboard brush and the window classes,
 * which must exist before CreateOrActivate opens a window. Creating that window brings WM_CREATE
 * to NoteViewWndProc, which picks the track, builds the CNoteView and leaves it attached to the
 * window. Later messages find the object again from the window handle and become calls of its
 * methods. WM_DESTROY deletes the object, so a view lives no longer than its window.
 */
#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewIds.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"

namespace {

const char kViewClass[] = "NV.1";
const UINT kViewCommand = 303;

} // namespace

HINSTANCE NoteViewResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

void CNoteViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x3C01CA00, 0x9009, 0x11D0, {0xBB, 0xF3, 0x00, 0xAA, 0x00, 0xA8, 0x64, 0xA5}};
}

// No track is passed along: the window procedure chooses one while the window is being created,
// and without a track WM_CREATE answers -1 and no window results.
CAppView* CNoteViewFactory::CreateOrActivate()
{
    const char* title = GetCommandMenuTitle(kViewCommand);
    return CreateViewWindow(kViewClass, title && *title ? title : "Piano Roll", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

int CNoteViewFactory::RegisterClasses()
{
    // Windows takes a system colour as a class brush in the form of its index plus one, so that
    // index 0 is not read as no brush.
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    const HINSTANCE module = NoteViewResources();
    // The chain stops at the first class that fails and the result is then 0. A class with a null
    // cursor has to set the pointer itself, and one with a null brush has to paint its own
    // background, because Windows does neither for it.
    return RegisterViewClass(kViewClass, GuardedWindowProc<NoteViewWndProc>, 0, arrow, face,
                             ::LoadIconA(module, "NoteView")) &&
           RegisterViewClass("NV.2", GuardedWindowProc<NotePaneWndProc>, 0, nullptr, nullptr, nullptr) &&
           RegisterViewClass("NV.3", GuardedWindowProc<NoteRulerWndProc>, CS_HREDRAW, nullptr, face, nullptr) &&
           RegisterViewClass("NV.4", GuardedWindowProc<KeyboardPaneWndProc>, CS_VREDRAW | CS_DBLCLKS, arrow, nullptr,
                             nullptr) &&
           RegisterViewClass("NV.5", GuardedWindowProc<NoteSplitterWndProc>, CS_HREDRAW | CS_DBLCLKS,
                             ::LoadCursorA(module, "SIZEBARV"), face, nullptr) &&
           RegisterViewClass("NV.6", GuardedWindowProc<ControllerPaneWndProc>, 0, nullptr, nullptr, nullptr) &&
           RegisterViewClass("NV.7", GuardedWindowProc<ValueScaleWndProc>, CS_VREDRAW, arrow, face, nullptr);
}

int CNoteViewFactory::Init()
{
    CNoteView::s_cxButton = ::GetSystemMetrics(SM_CXVSCROLL);
    CNoteView::s_cyButton = ::GetSystemMetrics(SM_CYHSCROLL);
    char name[64] = "";
    const char* text = LoadStringPtr(NoteViewResources(), IDS_NV_BUTTON_SMALL_MAGNIFIER);
    StripMnemonicPairs(text ? text : "SMLMAG", name, sizeof name);
    if (HBITMAP bitmap = ::LoadBitmapA(NoteViewResources(), name))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        // Buttons take the larger of bitmap and scroll bar plus 3 pixels: a 13-pixel bitmap beside
        // a 17-pixel bar gives 20. When the bitmap cannot be loaded the plain scroll-bar size
        // stays.
        CNoteView::s_cxButton = std::max<int>(info.bmWidth, CNoteView::s_cxButton) + 3;
        CNoteView::s_cyButton = std::max<int>(info.bmHeight, CNoteView::s_cyButton) + 3;
        ::DeleteObject(bitmap);
    }
    if (!CNoteView::s_keyboardBrush)
        CNoteView::s_keyboardBrush = ::CreateSolidBrush(RGB(255, 255, 239));
    return 1;
}

int CNoteViewFactory::Terminate()
{
    if (CNoteView::s_keyboardBrush)
        ::DeleteObject(CNoteView::s_keyboardBrush);
    CNoteView::s_keyboardBrush = nullptr;
    return 1;
}

CNoteViewFactory& GetNoteViewFactory()
{
    static CNoteViewFactory factory;
    return factory;
}

// The track a new view opens on: the active view's (a piano roll gives its
// own, the track view its current track, made when missing), else the
// track view's current track.
static CTrack* trackForNewView()
{
    CSet<CTrack*> tracks;
    if (CAppView* active = GetActiveAppView())
        active->CollectTracks(0, &tracks);
    if (tracks.GetCount() == 0)
        if (CAppView* trackView = GetTrackAppView())
            trackView->CollectTracks(0, &tracks);
    if (tracks.GetCount() > 0)
        return tracks.GetAt(0);
    if (!CurrentSeq)
        return nullptr;
    // A negative current track number is raised to 0 before the track is requested, so the view
    // then opens on track 0.
    const int number = std::max(0, GetCurrentTrackNumber());
    bool created = false;
    if (!EnsureTrack(number, true, &created))
        return nullptr;
    return LookupTrack(CurrentSeq, number);
}

LRESULT NoteViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        CTrack* track = trackForNewView();
        if (!track)
            return -1;
        auto* view = new CNoteView(window, track);
        if (!view->Create())
        {
            // The destructor detaches the window, so the WM_DESTROY that follows the -1 is not
            // meant to find this object again.
            delete view;
            return -1;
        }
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    CNoteView* view = dynamic_cast<CNoteView*>(CBaseWindow::FromHandle(window));
    if (message == WM_DESTROY)
    {
        // The view may be null here, after a failed creation; deleting null does nothing.
        delete view;
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    switch (message)
    {
    case WM_SIZE:
        view->OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_QUERYENDSESSION: return 1;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        char caption[64] = "", name[64] = "";
        ::GetWindowTextA(item->hwndItem, caption, sizeof caption);
        // An owner-drawn button keeps its bitmap's name in its caption, mixed with mnemonic marks
        // that have to be stripped before the bitmap is looked up.
        StripMnemonicPairs(caption, name, sizeof name);
        DrawBitmapButton(NoteViewResources(), name, item);
        return TRUE;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: view->OnKey(static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
    case WM_COMMAND:
        view->OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL: view->OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == view->m_hwndKeyScroll)
            view->ScrollKeys(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        else if (reinterpret_cast<HWND>(lParam) == view->m_hwndCtrlScroll)
            view->ScrollValues(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MDIACTIVATE: break;
    case WM_UPDATEHINT: view->OnUpdateHint(static_cast<unsigned>(wParam), lParam); return 0;
    // CNoteView has two base classes, so the address of its CAppView part can differ from that of
    // the object. The cast must come first, as the receiver gets a bare number and can read it as
    // nothing but a CAppView pointer.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(view));
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}
