/*
 * Registers the audio view's window classes, measures its layout and routes window messages to the
 * CAudioView behind each window. The classes have to be registered before a view window can be
 * created; its WM_CREATE then builds the CAudioView and its WM_DESTROY deletes it. The wave, ruler
 * and header panes keep no object pointer of their own: their procedures look the view up through
 * the parent chain, hand it mouse and key input, and leave painting and the rest to paneMessage.
 * The layout metrics and the default settings are shared by all audio views.
 */
#include "src32/wnx/views/audio/AudioView.h"


#include <algorithm>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/views/audio/frame/AudioViewRecord.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"

// Filled by CAudioViewFactory::Init. The mouse code takes the knob size and the marker strip's
// height from it, so Init has to run before a view is used.
AudioViewLayoutMetrics AudioViewLayout;
// Holds bare pointers: a view has to leave the set before it is freed, or
// ClearAudioViewPictureCaches would reach a dead object.
std::set<CAudioView*> OpenAudioViews;
CAudioView* ActiveAudioView = nullptr;

namespace
{

// Climbs from the window through its parents to the first one backed by a CAudioView. The result
// is null while the view object does not exist, so callers have to test it.
CAudioView* viewOf(HWND window)
{
    for (HWND w = window; w; w = ::GetParent(w))
    {
        if (auto* view = dynamic_cast<CAudioView*>(CBaseWindow::FromHandle(w)))
            return view;
        // Only child windows lead further up. For an owned popup GetParent returns the owner, and
        // the search must not cross into that window.
        if (::GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)
        {
            char name[8] = "";
            ::GetClassNameA(w, name, sizeof name);
            // A view window without its object, as during destruction: no window further up can be
            // the right view.
            if (std::strcmp(name, kViewClass) == 0)
                return nullptr;
            continue;
        }
        break;
    }
    return nullptr;
}

// Ties the CAudioView's lifetime to its window. Messages that come before WM_CREATE or after the
// deletion find no object and get the default handling.
LRESULT viewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        auto* view = new CAudioView(window);
        if (!view->Setup())
        {
            // Returning -1 makes Windows destroy the window and the creating call return null, so
            // the half-built view is deleted first.
            delete view;
            return -1;
        }
        return 0;
    }
    CAudioView* view = dynamic_cast<CAudioView*>(CBaseWindow::FromHandle(window));
    if (message == WM_DESTROY)
    {
        if (view)
        {
            // The parent gets WM_DESTROY before its children do, so the wave pane still exists
            // here and can be taken off the drop targets.
            if (view->m_wave)
                ::DragAcceptFiles(view->m_wave, FALSE);
            delete view;
        }
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    return view->OnMessage(message, wParam, lParam);
}

// Common tail of the three pane procedures; the paint argument selects which CAudioView method
// draws the pane.
LRESULT paneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void (CAudioView::*paint)(HWND))
{
    CAudioView* view = viewOf(::GetParent(window));
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT: (view->*paint)(window); return 0;
    // Reports the background as erased, which avoids flicker but obliges the paint method to cover
    // the whole invalid area.
    case WM_ERASEBKGND: return 1;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT waveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CAudioView* view = viewOf(::GetParent(window));
    if (message == WM_DROPFILES)
    {
        // A drop handle has to be released even if no view is there to take it; otherwise its
        // memory would leak.
        if (view)
            view->OnDropFiles(reinterpret_cast<HDROP>(wParam));
        else
            ::DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    if (view)
    {
        // The cast to short keeps the sign. While the mouse is captured the pointer can be left of
        // or above the pane, and -1 would otherwise arrive as 65535.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        const UINT keys = static_cast<UINT>(wParam);
        switch (message)
        {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: view->OnWaveMouseDown(window, message == WM_LBUTTONDBLCLK, x, y, keys); return 0;
        case WM_RBUTTONDOWN: view->OnRightButtonDown(window, x, y, keys); return 0;
        case WM_MOUSEMOVE: view->OnMouseMove(window, x, y, keys); return 0;
        case WM_LBUTTONUP: view->OnWaveMouseUp(window, x, y, keys); return 0;
        case WM_CANCELMODE: view->OnWaveCancelMode(window); return 0;
        case WM_CAPTURECHANGED: view->OnWaveCaptureChanged(window); return 0;
        default: break;
        }
    }
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintWavePane);
}

// Like waveMessage, plus the keys. The wave pane's cancel handler serves here too, since it also
// ends a marker drag.
LRESULT rulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CAudioView* view = viewOf(::GetParent(window)))
    {
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        const UINT keys = static_cast<UINT>(wParam);
        switch (message)
        {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: view->OnRulerMouseDown(window, message == WM_LBUTTONDBLCLK, x, y, keys); return 0;
        case WM_MOUSEMOVE: view->OnRulerMouseMove(window, x, y, keys); return 0;
        case WM_LBUTTONUP: view->OnRulerMouseUp(window, x, y, keys); return 0;
        case WM_RBUTTONDOWN: view->OnRulerRightButtonDown(window, x, y); return 0;
        case WM_CAPTURECHANGED: view->OnRulerCaptureChanged(window); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: view->OnRulerKey(window, static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
        case WM_CANCELMODE: view->OnWaveCancelMode(window); return 0;
        default: break;
        }
    }
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintRuler);
}
LRESULT headerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
    {
        if (CAudioView* view = viewOf(::GetParent(window)))
            view->OnHeaderMouseDown(window, message == WM_LBUTTONDBLCLK, static_cast<short>(LOWORD(lParam)),
                                    static_cast<short>(HIWORD(lParam)), static_cast<UINT>(wParam));
        return 0;
    }
    if (message == WM_MOUSEMOVE)
    {
        if (CAudioView* view = viewOf(::GetParent(window)))
            view->OnMouseMove(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                              static_cast<UINT>(wParam));
        return 0;
    }
    // Two of these messages carry no pointer position, so the coordinates passed along mean
    // something for WM_LBUTTONUP only.
    if (message == WM_LBUTTONUP || message == WM_CANCELMODE || message == WM_CAPTURECHANGED)
    {
        if (CAudioView* view = viewOf(::GetParent(window)))
            view->OnHeaderCapturedMouse(window, message, static_cast<short>(LOWORD(lParam)),
                                        static_cast<short>(HIWORD(lParam)), static_cast<UINT>(wParam));
        return 0;
    }
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintHeaders);
}

// CS_DBLCLKS is needed by all four classes: without it Windows sends no WM_LBUTTONDBLCLK, and the
// second press would look like a first one.
int registerClass(const char* name, WNDPROC procedure, HCURSOR cursor, HBRUSH background, HICON icon)
{
    return RegisterViewClass(name, procedure, CS_DBLCLKS, cursor, background, icon);
}

} // namespace

// Defaults and factory.

AudioViewDefaultSettings& GetAudioViewDefaults()
{
    static AudioViewDefaultSettings defaults;
    return defaults;
}

// Starts from a fresh settings object, so values set earlier in the session are dropped. Any
// non-zero ini value counts as 1.
void InitAudioViewDefaults()
{
    AudioViewDefaultSettings& d = GetAudioViewDefaults();
    d = AudioViewDefaultSettings();
    d.drawPlayingAudio = GetIniInt("DerIdod", "DrawPlayingAudio", 0) ? 1 : 0;
    d.snapToZero = 1;
}

void CAudioViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x388C04E0, 0x5458, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
}

// Each call asks for a new window; no search for an existing view is made here.
CAppView* CAudioViewFactory::CreateOrActivate()
{
    return CreateViewWindow(kViewClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            WS_CLIPSIBLINGS);
}

// The chain stops at the first class that fails and then returns 0. The panes get neither cursor
// nor background brush: OnMouseMove sets the pointer itself, and a class cursor would replace it
// on every move.
int CAudioViewFactory::RegisterClasses()
{
    return registerClass(kViewClass, GuardedWindowProc<viewMessage>, ::LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), ::LoadIconA(AudioViewResources(), "AudView")) &&
           registerClass(kWaveClass, GuardedWindowProc<waveMessage>, nullptr, nullptr, nullptr) &&
           registerClass(kRulerClass, GuardedWindowProc<rulerMessage>, nullptr, nullptr, nullptr) &&
           registerClass(kHeaderClass, GuardedWindowProc<headerMessage>, nullptr, nullptr, nullptr);
}

// The order matters, as each size builds on the ones before. With 17 pixel scroll bars and a 16
// pixel square bitmap, scrollWidth and scrollHeight become 20, buttonWidth 20 + 5 = 25,
// buttonHeight 20 + 1 = 21, stripHeight 42 / 3 + 2 = 16 and paneTop 2 * 22 + 16 = 60.
int CAudioViewFactory::Init()
{
    AudioViewLayoutMetrics& m = AudioViewLayout;
    m.scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m.scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    // If the bitmap can't be loaded, the plain scroll bar sizes stay and the layout is still
    // complete.
    if (HBITMAP bitmap = ::LoadBitmapA(AudioViewResources(), "SELECT"))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        m.scrollWidth = std::max<int>(m.scrollWidth, info.bmWidth) + 3;
        m.scrollHeight = std::max<int>(m.scrollHeight, info.bmHeight) + 3;
        ::DeleteObject(bitmap);
    }
    m.buttonWidth = m.scrollWidth + (m.scrollWidth >> 2);
    m.buttonHeight = m.scrollHeight + m.scrollHeight / 12;
    m.buttonTop = 1;
    m.stripHeight = (2 * m.buttonHeight) / 3 + 2;
    m.paneTop = 2 * (m.buttonTop + m.buttonHeight) + m.stripHeight;
    m.headerWidth = m.buttonWidth;
    m.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    InitAudioViewDefaults();
    return 1;
}

CAudioViewFactory& GetAudioViewFactory()
{
    static CAudioViewFactory factory;
    return factory;
}

// Only the caches are emptied; no window is invalidated here, so the new audio shows at the next
// repaint.
void ClearAudioViewPictureCaches()
{
    for (CAudioView* view : OpenAudioViews)
        view->m_cache.Clear();
}

