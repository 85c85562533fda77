/*
 * Gives tests real Win32 windows whose procedures record what reaches them. The factory makes a
 * CTestView and sends its pointer along with the MDI create call; ViewProc ties the two together
 * at WM_NCCREATE and deletes the view at WM_NCDESTROY, so from then on the view lives as long as
 * its window. TestFrame builds a frame, an MDI client and a bar window and puts them, with a new
 * song, in the program's globals until its destructor runs. The frame and bar procedures have no
 * object to write to, so their records are static and start afresh with each TestFrame.
 */
#include "src32/wnx/shell/tests/TestViews.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/files/File.h"

namespace {

const char kViewClass[] = "DispatchTestView";
const char kTestFrameClass[] = "DispatchTestFrame";
const char kBarClass[] = "DispatchTestBar";

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that come before WM_NCCREATE has stored the pointer and for those after
    // WM_NCDESTROY has cleared it.
    auto* view = reinterpret_cast<CTestView*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message)
    {
    case WM_NCCREATE:
    {
        // For an MDI child lpCreateParams points at the MDICREATESTRUCT, and its lParam is the
        // view that CreateOrActivate passed in.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        view = reinterpret_cast<CTestView*>(mdi->lParam);
        view->m_window = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        break;
    }
    case WM_GETAPPVIEW:
        return reinterpret_cast<LRESULT>(view);
    case WM_UPDATEHINT:
        if (view)
            view->m_hints.emplace_back(static_cast<unsigned>(wParam), static_cast<long>(lParam));
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // The stored pointer is cleared before this, so a WM_GETAPPVIEW sent while
        // DefViewWindowProc finishes below gets null and not a deleted view.
        delete view;
        break;
    default:
        break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++TestFrame::s_captionWrites;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_UPDATEHINT)
        TestFrame::s_barHints.emplace_back(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    if (message == WM_CONTROLBARNOW)
        ++TestFrame::s_barNows;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Every TestFrame and every view creation comes through here, and registering the same name twice
// in one module fails, so an existing class is left as it is.
void RegisterOnce(const char* name, WNDPROC proc)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A window class takes a system colour in place of a brush handle when the colour's index is
    // raised by one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
}

} // namespace

CAppViewFactory* CTestView::GetFactory()
{
    return m_factory;
}

int CTestView::SaveState(CFile* file)
{
    // The state is the raw bytes of the long; a short write counts as failure.
    return file->Write(&m_state, sizeof m_state) == static_cast<long>(sizeof m_state);
}

int CTestView::LoadState(CFile* file, const GUID*, long length, int)
{
    // Another length is refused before the read, so m_loadedState keeps its value, -1 in a view
    // that has loaded nothing.
    if (length != static_cast<long>(sizeof m_loadedState))
        return 0;
    return file->Read(&m_loadedState, sizeof m_loadedState) == length;
}

int CTestViewFactory::RegisterClasses()
{
    RegisterOnce(kViewClass, ViewProc);
    return 1;
}

CAppView* CTestViewFactory::CreateOrActivate()
{
    if (m_fails)
        return nullptr;
    RegisterClasses();
    auto* view = new CTestView(this);
    view->m_kind = m_kind;
    CAppView* made = CreateViewWindow(kViewClass, "Test view", reinterpret_cast<LPARAM>(view), CW_USEDEFAULT,
                                      CW_USEDEFAULT, 300, 200, 0);
    if (!made)
        delete view;
    return made;
}

int TestFrame::s_captionWrites = 0;
std::vector<std::pair<unsigned, long>> TestFrame::s_barHints;
int TestFrame::s_barNows = 0;

TestFrame::TestFrame()
{
    RegisterOnce(kTestFrameClass, FrameProc);
    RegisterOnce(kBarClass, BarProc);
    frame = ::CreateWindowA(kTestFrameClass, "Test frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                            nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CLIENTCREATESTRUCT mdi = {};
    // The MDI client numbers its children upwards from here: 490, 491 and so on.
    mdi.idFirstChild = 490;
    client = ::CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 780, 560, frame,
                             nullptr, ::GetModuleHandleA(nullptr), &mdi);
    // A pop-up without an owner does not go when the frame is destroyed, so the destructor
    // destroys it by itself.
    controlBar = ::CreateWindowA(kBarClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    ::ShowWindow(frame, SW_SHOWNOACTIVATE);
    FrameWindow = frame;
    MdiClientWindow = client;
    ControlBarWindow = controlBar;
    ActiveViewWindow = nullptr;
    MouseViewWindow = nullptr;
    TrackViewWindow = nullptr;
    // Cleared only now, so that nothing the windows received while being created and shown is
    // counted.
    s_captionWrites = 0;
    s_barHints.clear();
    s_barNows = 0;
    m_oldSong = CurrentSeq;
    song = CSeq::Create();
    CurrentSeq = song;
}

TestFrame::~TestFrame()
{
    ::DestroyWindow(frame);
    ::DestroyWindow(controlBar);
    // Waiting messages are dispatched while the globals and the song still exist, and none is left
    // over for the next test's windows.
    pump();
    FrameWindow = nullptr;
    MdiClientWindow = nullptr;
    ControlBarWindow = nullptr;
    ActiveViewWindow = nullptr;
    MouseViewWindow = nullptr;
    TrackViewWindow = nullptr;
    // The application selection belongs to the song that goes.
    DestroyAppSelection();
    // The global is put back before the song is destroyed, so that it does not point at a dead
    // song.
    CurrentSeq = m_oldSong;
    ForgetSongWindowData(song);
    CSeq::Destroy(song);
}

std::vector<HWND> TestFrame::children() const
{
    std::vector<HWND> list;
    for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        list.push_back(child);
    return list;
}

CTestView* TestFrame::open(CTestViewFactory* factory)
{
    CAppView* view = factory->CreateOrActivate();
    if (!view)
        return nullptr;
    view->ShowViewWindow(1);
    // The cast holds because CTestViewFactory makes its views as CTestView.
    return static_cast<CTestView*>(view);
}

void TestFrame::pump()
{
    MSG msg;
    // PeekMessage returns at once on an empty queue, so the loop ends instead of waiting.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
