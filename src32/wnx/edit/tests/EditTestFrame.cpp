/*
 * Runs a real MDI frame whose child windows log the update hints they are sent. OpenView passes a
 * new view through the MDI creation data; the window procedure stores it in the window's user
 * data, logs each hint as text and deletes the view when the window goes. The constructor points
 * the program's globals at this frame and a new song, and the destructor undoes this in an order
 * that keeps the song alive until the views and the application selection are gone.
 */
#include "src32/wnx/edit/tests/EditTestFrame.h"

#include <cstdint>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

const char kEditTestFrameClass[] = "EditTestFrame";
const char kViewClass[] = "EditTestView";

void RegisterOnce(const char* name, WNDPROC proc)
{
    WNDCLASSA wc = {};
    // Window classes last for the whole process, so a second test frame finds them already
    // registered.
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::RegisterClassA(&wc);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // As the program's frame: another program asking for a clipboard format
    // gets the clipboard song rendered into it.
    if (message == WM_RENDERFORMAT)
    {
        // An exception must not leave a window procedure through the system code that called it,
        // so a failed rendering just leaves the format unrendered.
        try
        {
            RenderClipboardFormat(static_cast<UINT>(wParam));
        }
        catch (...)
        {
        }
        return 0;
    }
    return ::DefFrameProcA(window, nullptr, message, wParam, lParam);
}

// Looks at the current song at the moment the hint arrives, so the log shows whether a removal was
// announced before or after the object left the song.
std::string Describe(unsigned code, long value)
{
    std::string text = std::to_string(code) + " ";
    if (code == HINT_STREAM_REMOVING)
    {
        // The address differs from run to run, so it is only searched for and never written to the
        // log.
        text += "stream";
        CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            CStreamPtrArray* streams = tracks->GetAt(i)->GetStreams();
            // A long has 32 bits on Windows even in a 64-bit build, so the stream's address is cut
            // to the same width as the hint's value before the two are compared.
            for (int j = 0; j < streams->GetCount(); ++j)
                if (static_cast<long>(reinterpret_cast<intptr_t>(streams->GetAt(j))) == value)
                    text += " present";
        }
        return text;
    }
    if (code == HINT_SELECTION)
        return text + "selection";
    text += std::to_string(value);
    CTrack* track = nullptr;
    if (code == HINT_TRACK_REMOVED && CurrentSeq->GetTracks()->Lookup(static_cast<int>(value), &track))
        text += " present";
    return text;
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_CREATE has stored the view; some messages reach a window before that.
    CLoggingView* view = reinterpret_cast<CLoggingView*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message)
    {
    case WM_CREATE:
    {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // For an MDI child the creation parameter is the MDICREATESTRUCT sent with WM_MDICREATE,
        // and its lParam carries the view from OpenView.
        const MDICREATESTRUCTA* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        view = reinterpret_cast<CLoggingView*>(mdi->lParam);
        view->m_window = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        break;
    }
    case WM_GETAPPVIEW:
        // Cast to the base class first, because the receiver gets a bare integer and can only turn
        // it back into the pointer type that went in.
        return reinterpret_cast<LRESULT>(static_cast<CAppView*>(view));
    case WM_UPDATEHINT:
        if (view)
            view->m_hints.push_back(Describe(static_cast<unsigned>(wParam), static_cast<long>(lParam)));
        return 0;
    // The last message a window receives, so the view can go here. The window owns the view, and
    // deleting it frees its selection too.
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete view;
        break;
    }
    return ::DefMDIChildProcA(window, message, wParam, lParam);
}

} // namespace

std::vector<std::string> CLoggingView::TakeHints()
{
    std::vector<std::string> hints;
    // The swap also empties the log, so the next call returns only hints that came after this one.
    hints.swap(m_hints);
    return hints;
}

CEditTestFrame::CEditTestFrame()
{
    RegisterOnce(kEditTestFrameClass, FrameProc);
    RegisterOnce(kViewClass, ViewProc);
    m_frame = ::CreateWindowA(kEditTestFrameClass, "Edit test frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                              600, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CLIENTCREATESTRUCT mdi = {};
    mdi.idFirstChild = 490;
    m_client = ::CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 780, 560,
                               m_frame, nullptr, ::GetModuleHandleA(nullptr), &mdi);
    FrameWindow = m_frame;
    MdiClientWindow = m_client;
    ActiveViewWindow = nullptr;
    m_oldPostRedraws = Settings.postRedraws;
    Settings.postRedraws = 0;
    m_oldSong = CurrentSeq;
    m_song = CSeq::Create();
    CurrentSeq = m_song;
}

CEditTestFrame::~CEditTestFrame()
{
    // The views' selections listen to the song's streams: they go first.
    ::DestroyWindow(m_frame);
    // Handles messages still queued for this thread while the globals and the song are in place.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    FrameWindow = nullptr;
    MdiClientWindow = nullptr;
    ActiveViewWindow = nullptr;
    Settings.postRedraws = m_oldPostRedraws;
    // The application selection belongs to the test's song.
    DestroyAppSelection();
    // The global leaves the test's song before that song is destroyed, so it never points at a
    // dead one.
    CurrentSeq = m_oldSong;
    CSeq::Destroy(m_song);
}

CLoggingView* CEditTestFrame::OpenView()
{
    CLoggingView* view = new CLoggingView;
    // Set before the window exists, so the view already has its selection when the first hint or
    // query arrives.
    view->m_selection.reset(new CTrkEvtSelection(m_song, m_song->GetTracks()));
    MDICREATESTRUCTA create = {};
    create.szClass = kViewClass;
    create.szTitle = "view";
    create.hOwner = ::GetModuleHandleA(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    create.style = WS_VISIBLE;
    create.lParam = reinterpret_cast<LPARAM>(view);
    // WM_CREATE runs inside this call, so m_window is filled in by the time it returns.
    if (!::SendMessageA(m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))
    {
        delete view;
        return nullptr;
    }
    return view;
}

// Destroying the window ends in WM_NCDESTROY, which deletes the view; the caller's pointer is
// invalid afterwards.
void CEditTestFrame::CloseView(CLoggingView* view)
{
    ::SendMessageA(m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->m_window), 0);
}
