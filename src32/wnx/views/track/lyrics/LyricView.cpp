/*
 * Shows one track's lyrics as editable text in an MDI child window and writes edits back to the
 * track. The factory registers the window class and measures the track button, and WM_CREATE then
 * makes a view object bound to a track. Typing starts a timer whose expiry runs CommitLyricText,
 * which writes the text into the track and then has RebuildLyricText read it back, refilling both
 * the edit and the syllable spans. Those spans let FollowNow select the syllable at the current
 * song time, while recentre and paintHighlight scroll and mark its line during playback. Playback
 * locks the text: typing is replaced by the track's lyrics and commits wait. Hints from the rest
 * of the program make the view rebuild, retitle, follow or close.
 */
#include "src32/wnx/views/track/lyrics/LyricView.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/listpane/ListViewChildren.h"
#include "src32/wnx/views/track/lyrics/Hyphenation.h"
#include "src32/wnx/views/track/lyrics/LyricPrint.h"
#include "src32/wnx/views/track/lyrics/LyricsIds.h"
#include "util/files/File.h"
#include "util/window/BitmapButton.h"

namespace {

const char kLyricViewClass[] = "LV.1";
// Both fonts and the commit delay are stored under this key for the user.
const char kRegistryKey[] = "Lyrics view";
const UINT kLyricViewCommand = 314;
// Shown when WriteLyricText runs out of memory, and also when the built text would exceed
// kLyricTextLimit.
const UINT kLyricViewOutOfMemory = 1;
// The saved record is a WINDOWPLACEMENT of 44 bytes followed by two 32-bit integers: 44 + 4 + 4 =
// 52.
const long kStateSize = 52;

// Read by every new view from the registry.
unsigned long commitDelay = 1000;
// The button size is set by the factory's Init and read by Create, so Init has to run before a
// view is made; until then the size is 0.
int trackButtonWidth = 0;
int trackButtonHeight = 0;
// Set by RegisterClasses; while it is 0, Create leaves out the Hyphenate button.
int hyphenationAvailable = 0;

// Falls back to the module of the running executable while g_hInstance is not set.
HINSTANCE lyricViewResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

// The dynamic_cast gives null when the window has no object or one of another class, so callers
// test the result.
CLyricView* lyricViewOf(HWND window)
{
    return dynamic_cast<CLyricView*>(CBaseWindow::FromHandle(window));
}

// The prefix selects one of the two stored fonts: "Font1" reads Font1Name, Font1Size, Font1Weight
// and Font1Italic. The defaults passed here stand in for values that are not stored.
void readFont(CRegKey& key, const char* prefix, int defaultPoints, LyricFont* font)
{
    const std::string name = std::string(prefix) + "Name";
    key.GetString(name.c_str(), ListViewString(IDS_LYRICS_DEFAULT_FONT), font->face, sizeof font->face);
    font->points = static_cast<int>(key.GetDword((std::string(prefix) + "Size").c_str(), defaultPoints));
    font->weight = static_cast<int>(key.GetDword((std::string(prefix) + "Weight").c_str(), FW_NORMAL));
    font->italic = static_cast<int>(key.GetDword((std::string(prefix) + "Italic").c_str(), 0));
}

void writeFont(const char* prefix, const LyricFont& font)
{
    CRegKey key(kRegistryKey, CRegKey::Write, CRegKey::User);
    key.SetString((std::string(prefix) + "Name").c_str(), font.face);
    key.SetDword((std::string(prefix) + "Size").c_str(), font.points);
    key.SetDword((std::string(prefix) + "Weight").c_str(), font.weight);
    key.SetDword((std::string(prefix) + "Italic").c_str(), font.italic);
}

// The track the new view shows: the active view's current track, else the
// track view's, else the program's current track.
CTrack* collectViewTrack()
{
    for (CAppView* view : {GetActiveAppView(), GetTrackAppView()})
    {
        CSet<CTrack*> tracks;
        if (view && view->CollectTracks(0, &tracks) && tracks.GetCount() > 0)
            return tracks.GetAt(0);
    }
    if (CurrentSeq && CurrentTrackNumber)
        return LookupTrack(CurrentSeq, CurrentTrackNumber());
    return nullptr;
}

// Procedure of the subclassed edit. It finds the view through the parent window, so messages reach
// the control's own procedure only while the view object exists; without it they get default
// handling.
LRESULT editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CLyricView* view = lyricViewOf(::GetParent(window));
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return view->EditMessage(window, message, wParam, lParam);
}

LRESULT lyricViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CLyricView* view = lyricViewOf(window);
    switch (message)
    {
    case WM_CREATE:
    {
        CTrack* track = collectViewTrack();
        // A view needs a track: returning -1 from WM_CREATE makes the window creation fail.
        if (!track)
            return -1;
        auto* made = new CLyricView(window);
        if (!made->Create(track))
        {
            delete made;
            return -1;
        }
        return 0;
    }
    case WM_DESTROY:
        // The edit is destroyed first, while its procedure can still find the view and pass the
        // last messages on to the control's own procedure. After the delete, view must not be used
        // again.
        if (view)
        {
            ::DestroyWindow(view->GetEdit());
            delete view;
        }
        break;
    case WM_SIZE:
        // Minimizing reports a client size of zero, which would give the edit a negative width and
        // height.
        if (view && wParam != SIZE_MINIMIZED)
            view->OnSize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
        // Focus given to the view window is handed on to the edit; pickTrack relies on this when
        // it ends by focusing the view window.
        if (view)
            ::SetFocus(view->GetEdit());
        return 0;
    case WM_MDIACTIVATE:
        // An MDI child gets this message both when it is activated and when it is deactivated;
        // lParam is the window being activated, so only activation moves the focus.
        if (view && reinterpret_cast<HWND>(lParam) == window)
            ::SetFocus(view->GetEdit());
        break;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        char caption[64] = "", name[64] = "";
        ::GetWindowTextA(item->hwndItem, caption, sizeof caption);
        // The caption without its mnemonic marks is the name of the bitmap resource, the same name
        // Init uses to measure the button.
        StripMnemonicPairs(caption, name, sizeof name);
        DrawBitmapButton(lyricViewResourceModule(), name, item);
        return TRUE;
    }
    case WM_COMMAND:
        if (view)
            view->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (view)
            view->OnTimer(wParam);
        return 0;
    case WM_UPDATEHINT:
        if (view)
            view->OnHint(static_cast<unsigned>(wParam), lParam);
        return 0;
    // The cast to CAppView* comes before the one to an integer, because the address of a base
    // class part can differ from that of the whole object.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(view ? static_cast<CAppView*>(view) : nullptr);
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

} // namespace

int LyricHyphenationAvailable()
{
    return hyphenationAvailable;
}

// The factory.

void CLyricViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x14646782, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CLyricViewFactory::CreateOrActivate()
{
    return CreateViewWindow(kLyricViewClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

// Returns 1 also when the class is already registered, so it may be called again; the hyphenation
// check is repeated each time.
int CLyricViewFactory::RegisterClasses()
{
    hyphenationAvailable = IsHyphenationAvailable();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(lyricViewResourceModule(), kLyricViewClass, &wc))
        return 1;
    wc.lpfnWndProc = GuardedWindowProc<lyricViewMessage>;
    wc.hInstance = lyricViewResourceModule();
    wc.hIcon = ::LoadIconA(lyricViewResourceModule(), "LyrcView");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kLyricViewClass;
    return ::RegisterClassA(&wc) != 0;
}

// Sizes the track button from its bitmap plus 3 pixels each way, or from the interface font when
// the bitmap does not load. A bitmap of 16 by 15 gives 19 by 18; without one, a character cell of
// 8 by 16 gives 12 by 24.
int CLyricViewFactory::Init()
{
    const CharCell cell = InterfaceCharCell();
    trackButtonWidth = 3 * cell.cw / 2;
    trackButtonHeight = 3 * cell.ch / 2;
    char name[64] = "";
    StripMnemonicPairs(ListViewString(IDS_LYRICS_TRACK_BUTTON), name, sizeof name);
    if (HBITMAP bitmap = ::LoadBitmapA(lyricViewResourceModule(), name))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        trackButtonWidth = info.bmWidth + 3;
        trackButtonHeight = info.bmHeight + 3;
        ::DeleteObject(bitmap);
    }
    return 1;
}

CLyricViewFactory& GetLyricViewFactory()
{
    static CLyricViewFactory factory;
    return factory;
}

// The view.

CLyricView::CLyricView(HWND window)
{
    Attach(window);
    CRegKey key(kRegistryKey, CRegKey::Read, CRegKey::User);
    // The delay is shared by all lyric views, so opening a view also changes it for those already
    // open.
    commitDelay = key.GetDword("UpdateDelayMS", 1000);
    readFont(key, "Font1", 12, &m_fontA);
    readFont(key, "Font2", 24, &m_fontB);
    // Comes after both fonts are read, since the font is created from their values.
    makeFont();
}

CLyricView::~CLyricView()
{
    // The destructor runs in WM_DESTROY or after a failed Create, so the window still exists here
    // and its handle stays usable until Detach.
    if (m_hFont)
        ::DeleteObject(m_hFont);
    SaveViewData();
    Detach();
    m_toolTip.Destroy();
}

// Creates the window font from *m_pFont. Points become a negative height, which asks for character
// height rather than cell height: 12 points at 96 dpi give -16.
void CLyricView::makeFont()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // If the first attempt fails, the fallback face at 8 points overwrites *m_pFont and is tried
    // once. The registry keeps the old values, since only chooseFont writes them. If both attempts
    // fail, m_hFont is null and WM_SETFONT gives the edit the system font.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        LOGFONTA font = {};
        font.lfHeight = -::MulDiv(m_pFont->points, dpi, 72);
        font.lfWeight = m_pFont->weight;
        font.lfItalic = m_pFont->italic ? 1 : 0;
        lstrcpynA(font.lfFaceName, m_pFont->face, LF_FACESIZE);
        m_hFont = ::CreateFontIndirectA(&font);
        if (m_hFont)
            return;
        lstrcpynA(m_pFont->face, ListViewString(IDS_LYRICS_FALLBACK_FONT), sizeof m_pFont->face);
        m_pFont->points = 8;
        m_pFont->weight = 0;
        m_pFont->italic = 0;
    }
}

// Builds the child windows and fills in the text; false makes WM_CREATE delete the view and fail.
bool CLyricView::Create(CTrack* track)
{
    m_pTrack = track;
    m_toolTip.Create(m_hWnd, lyricViewResourceModule(), Settings.toolTips);
    const CharCell cell = InterfaceCharCell();
    // The controls right of the track button start here. With cells 8 wide and a button of 19, x1
    // is 8 + 19 + 16 = 43; font A covers 43 to 123 and font B starts at 43 + 96 = 139.
    const int x1 = cell.cw + trackButtonWidth + 2 * cell.cw;
    const int h = 3 * cell.ch / 2;
    struct Child
    {
        int id;
        const char* cls;
        int caption;
        DWORD style;
        int x, y, width, height;
    } children[] = {
        {IDC_LYRICS_TRACK, "BUTTON", IDS_LYRICS_TRACK_BUTTON, BS_OWNERDRAW, cell.cw, 0, trackButtonWidth,
         trackButtonHeight},
        {IDC_LYRICS_FONT_A, "BUTTON", IDS_LYRICS_FONT_A, BS_RADIOBUTTON, x1, 0, 10 * cell.cw, h},
        {IDC_LYRICS_FONT_B, "BUTTON", IDS_LYRICS_FONT_B, BS_RADIOBUTTON, x1 + 12 * cell.cw, 0, 10 * cell.cw, h},
        {IDC_LYRICS_FONT, "BUTTON", IDS_LYRICS_FONT, BS_PUSHBUTTON, x1 + 24 * cell.cw, 1, 12 * cell.cw, h},
        {IDC_LYRICS_HYPHENATE, "BUTTON", IDS_LYRICS_HYPHENATE, BS_PUSHBUTTON, x1 + 38 * cell.cw, 1, 14 * cell.cw, h},
    };
    for (const Child& c : children)
    {
        if (c.id == IDC_LYRICS_HYPHENATE && !hyphenationAvailable)
            continue;
        HWND child = ::CreateWindowExA(0, c.cls, ListViewString(c.caption), WS_CHILD | WS_VISIBLE | c.style, c.x, c.y,
                                       c.width, c.height, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                       lyricViewResourceModule(), nullptr);
        if (!child)
            return false;
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(cell.font), 0);
        if (c.id == IDC_LYRICS_TRACK)
            m_toolTip.Add(child, ListViewString(IDS_LYRICS_TRACK_TIP));
    }
    ::CheckDlgButton(m_hWnd, IDC_LYRICS_FONT_A, BST_CHECKED);
    // Created with no size, as OnSize places it. ES_NOHIDESEL keeps the current syllable visibly
    // selected while another window has the focus.
    m_hEdit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL | ES_AUTOVSCROLL, 0,
                                0, 0, 0, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LYRICS_EDIT)), lyricViewResourceModule(),
                                nullptr);
    if (!m_hEdit)
        return false;
    // The commit takes at most this many characters: the edit holds no more.
    ::SendMessageA(m_hEdit, EM_LIMITTEXT, kLyricTextLimit, 0);
    ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), 0);
    // The previous procedure is kept because EditMessage passes every message on to it.
    m_editProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<editMessage>)));
    // Has to follow the creation of the edit, whose text, selection and scroll position it works
    // on.
    if (!RebuildLyricText())
        return false;
    setTitle();
    return true;
}

void CLyricView::setTitle()
{
    if (m_pTrack)
        SetViewTitle(m_hWnd, GetCommandMenuTitle(kLyricViewCommand), m_pTrack->GetTrackNumber());
}

// Ends the view without destroying it on the spot: the close is posted, because destroying the
// window deletes this object while its own methods may still be running. Clearing m_pTrack first
// keeps messages that arrive in between from writing lyrics.
void CLyricView::close()
{
    m_pTrack = nullptr;
    ::KillTimer(m_hWnd, LYRICS_COMMIT_TIMER);
    if (MdiClientWindow && ::GetParent(m_hWnd) == MdiClientWindow)
        ::PostMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    else
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

int CLyricView::CollectTracks(int, CSet<CTrack*>* tracks)
{
    if (!m_pTrack || !tracks)
        return 0;
    tracks->Add(m_pTrack);
    return 1;
}

// Replaces the edit's text and the spans by what the track holds, keeping selection and scroll
// position as far as the new text allows. On false nothing has changed, and most callers then
// close the view.
bool CLyricView::RebuildLyricText()
{
    std::string text;
    std::vector<LyricSpan> spans;
    {
        CWaitCursor wait;
        if (!BuildLyricText(m_pTrack, &text, &spans))
        {
            ErrorBoxId(kLyricViewOutOfMemory);
            return false;
        }
    }
    // Swapped only after a successful build, so the spans match the text set below. The -1 makes
    // the next FollowNow select its syllable again even if the index is the same.
    m_spans.swap(spans);
    m_nLastHighlighted = -1;
    // Scroll position and selection are read first because setting the text resets both.
    const LRESULT firstLine = ::SendMessageA(m_hEdit, EM_GETFIRSTVISIBLELINE, 0, 0);
    DWORD start = 0, end = 0;
    ::SendMessageA(m_hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SendMessageA(m_hEdit, WM_SETREDRAW, FALSE, 0);
    // Tells OnCommand that a change notification comes from here and not from typing, which would
    // otherwise start a commit.
    m_bSettingText = true;
    ::SetWindowTextA(m_hEdit, text.c_str());
    m_bSettingText = false;
    // An end inside a line break would split it: step back onto the line.
    auto onLine = [&](DWORD at) {
        // In "la\r\nle" position 3 lies between the two characters of the break and becomes 2.
        // Positions beyond a shorter new text move to its end.
        return at > 0 && at < text.size() && text[at] == '\n' ? at - 1 : std::min<DWORD>(at, text.size());
    };
    ::SendMessageA(m_hEdit, EM_SETSEL, onLine(start), onLine(end));
    ::SendMessageA(m_hEdit, EM_LINESCROLL, 0, firstLine - ::SendMessageA(m_hEdit, EM_GETFIRSTVISIBLELINE, 0, 0));
    ::SendMessageA(m_hEdit, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hEdit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

// Writes the edit's text into the track, then reads it back, so the edit shows what the track now
// holds rather than what was typed. During playback the write is skipped and the rebuild alone
// runs, which drops uncommitted typing.
void CLyricView::CommitLyricText()
{
    if (!g_bPlaying && m_pTrack)
    {
        // One character more than the limit, for the terminating zero that GetWindowTextA writes;
        // the resize below cuts it off again.
        std::string text(kLyricTextLimit + 1, '\0');
        const int length = ::GetWindowTextA(m_hEdit, &text[0], kLyricTextLimit + 1);
        text.resize(length > 0 ? length : 0);
        // After running out of memory the track has still changed, so the hint and the rebuild
        // follow in this case too.
        if (WriteLyricText(m_pTrack, text) == LyricWriteResult::OutOfMemory)
            ErrorBoxId(kLyricViewOutOfMemory);
        UpdateAllViews(m_hWnd, HINT_TRACK_EVENTS, m_pTrack->GetTrackNumber());
        ::SendMessageA(m_hEdit, EM_SETMODIFY, FALSE, 0);
    }
    if (!RebuildLyricText())
        close();
}

// Commits waiting edits at once instead of at the timer. Returns 1 only when edits remain
// uncommitted because the song is playing, otherwise 0.
int CLyricView::CommitPending()
{
    const int modified = ::SendMessageA(m_hEdit, EM_GETMODIFY, 0, 0) ? 1 : 0;
    if (modified && !g_bPlaying)
    {
        ::KillTimer(m_hWnd, LYRICS_COMMIT_TIMER);
        CommitLyricText();
        return 0;
    }
    return modified;
}

// Hyphenates the selection, or the whole text when nothing is selected, and commits the result.
// Does nothing during playback.
void CLyricView::HyphenateLyricText()
{
    if (g_bPlaying)
        return;
    // Waiting edits are committed first; since the commit rebuilds the text, the text and
    // selection are read only after it.
    if (::SendMessageA(m_hEdit, EM_GETMODIFY, 0, 0))
    {
        ::KillTimer(m_hWnd, LYRICS_COMMIT_TIMER);
        CommitLyricText();
    }
    CWaitCursor wait;
    HMODULE library = nullptr;
    HyphenateWordFn hyphenate = nullptr;
    if (!BindHyphenationLibrary(1, &library, &hyphenate))
        return;
    std::string text(kLyricTextLimit + 1, '\0');
    const int length = ::GetWindowTextA(m_hEdit, &text[0], kLyricTextLimit + 1);
    text.resize(length > 0 ? length : 0);
    DWORD start = 0, end = 0;
    ::SendMessageA(m_hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end)
    {
        start = 0;
        end = static_cast<DWORD>(text.size());
        ::SendMessageA(m_hEdit, EM_SETSEL, start, end);
    }
    // The selection is kept within the text that was read, so that substr gets a valid start and
    // length.
    end = std::min<DWORD>(end, text.size());
    start = std::min(start, end);
    const char* caption = ListViewString(IDS_LYRICS_HYPHENATE);
    std::string result;
    // Each word is hyphenated in place: the same buffer is input and output, with 128 passed as
    // its size.
    bool fits = HyphenateText(
        text.substr(start, end - start), [&](char* word) { hyphenate(word, word, 128); },
        [&](long done, long total) { UpdatePctDone(FrameWindow, done, total, caption, 0); }, &result);
    UpdatePctDone(FrameWindow, 0, 0, caption, 0);
    // The edit holds no more than its limit: a longer text would be cut
    // where the edit ends, and the commit would write the cut text.
    const size_t replaced = end - start;
    // Counts the text outside the selection plus the replacement. With 8000 characters, 500 of
    // them selected and a result of 700, the total is 8200, over the limit of 8191, and the text
    // is left as it is.
    if (fits && text.size() - replaced + result.size() > static_cast<size_t>(kLyricTextLimit))
        fits = false;
    if (!fits)
    {
        ShellCustomMessageBox(m_hWnd, ListViewString(IDS_LYRICS_NO_SPACE), AppMessageCaption, MB_OK | MB_ICONEXCLAMATION,
                              0);
    }
    else
    {
        ::SendMessageA(m_hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(result.c_str()));
        // Commits directly rather than waiting for the delay that typing uses.
        CommitLyricText();
    }
    ReleaseHyphenationLibrary(library);
}

// Selects the last syllable that starts at or before now. With syllables at 0, 480 and 960 and now
// at 500, entry is 1; before the first syllable it stays 0. Of several at the same time the later
// one wins.
void CLyricView::FollowNow(long now)
{
    if (m_spans.empty())
    {
        ::SendMessageA(m_hEdit, EM_SETSEL, 0, 0);
        return;
    }
    int entry = 0;
    for (int i = 0; i < static_cast<int>(m_spans.size()); ++i)
        if (m_spans[i].time <= now)
            entry = i;
    // The selection is set only when the syllable changes, and the text is recentred only when
    // that moves to another line, so repeated calls do not disturb the edit.
    if (entry != m_nLastHighlighted)
    {
        ::SendMessageA(m_hEdit, EM_SETSEL, m_spans[entry].first, m_spans[entry].end);
        m_nLastHighlighted = entry;
        const LRESULT line = ::SendMessageA(m_hEdit, EM_LINEFROMCHAR, m_spans[entry].first, 0);
        if (line != m_nCaretLine)
            recentre();
    }
    else if ((g_bPlaying ? 1 : 0) != m_bPlayingAtCentre)
    {
        recentre();
    }
}

// Keeps the line of the selection in the middle of the edit while there is
// text below it.
void CLyricView::recentre()
{
    // Set before any message goes to the edit: those messages pass through EditMessage, which
    // would call recentre again while the flag differs from the play state.
    m_bPlayingAtCentre = g_bPlaying ? 1 : 0;
    DWORD start = 0;
    ::SendMessageA(m_hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    m_nCaretLine = static_cast<int>(::SendMessageA(m_hEdit, EM_LINEFROMCHAR, start, 0));
    // m_nVisibleLines is measured by paintHighlight, so it follows the font and window size as of
    // the last paint during playback.
    const int half = m_nVisibleLines / 2;
    const int first = static_cast<int>(::SendMessageA(m_hEdit, EM_GETFIRSTVISIBLELINE, 0, 0));
    const int lines = static_cast<int>(::SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0));
    int newFirst;
    if (m_nCaretLine <= half)
        newFirst = 0;
    else if (lines < first + m_nVisibleLines)
        newFirst = first;
    else
        newFirst = m_nCaretLine - half;
    // Without scrolling, repainting the old mark's rectangle is enough for the mark to be drawn
    // anew.
    if (newFirst == first)
    {
        ::InvalidateRect(m_hEdit, &m_rcHighlight, FALSE);
        return;
    }
    ::SendMessageA(m_hEdit, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(m_hEdit, EM_LINESCROLL, 0, newFirst - first);
    ::SendMessageA(m_hEdit, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hEdit, nullptr, TRUE);
}

void CLyricView::SelectFont(int which)
{
    // Any id other than that of font B selects font A.
    m_pFont = which == IDC_LYRICS_FONT_B ? &m_fontB : &m_fontA;
    ::CheckRadioButton(m_hWnd, IDC_LYRICS_FONT_A, IDC_LYRICS_FONT_B, which == IDC_LYRICS_FONT_B ? IDC_LYRICS_FONT_B
                                                                                               : IDC_LYRICS_FONT_A);
    makeFont();
    ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
    // The new font changes how lines wrap, so the current syllable is looked up again.
    if (CurrentSeq)
        FollowNow(CurrentSeq->GetNow());
}

// Changes whichever font is active, stores it in the registry and applies it. Cancelling the
// dialog leaves everything as it was.
void CLyricView::chooseFont()
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA font = {};
    font.lfHeight = -::MulDiv(m_pFont->points, dpi, 72);
    font.lfWeight = m_pFont->weight;
    font.lfItalic = m_pFont->italic ? 1 : 0;
    lstrcpynA(font.lfFaceName, m_pFont->face, LF_FACESIZE);
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = m_hWnd;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_NOVECTORFONTS | CF_FORCEFONTEXIST;
    if (!::ChooseFontA(&choose))
        return;
    lstrcpynA(m_pFont->face, font.lfFaceName, sizeof m_pFont->face);
    // The dialog reports tenths of a point: 120 becomes 12. The lower bound of 1 keeps the size
    // from becoming 0.
    m_pFont->points = std::max(1, choose.iPointSize / 10);
    m_pFont->weight = font.lfWeight;
    m_pFont->italic = font.lfItalic ? 1 : 0;
    writeFont(m_pFont == &m_fontB ? "Font2" : "Font1", *m_pFont);
    makeFont();
    ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
}

// Lets the user move the view to another track; cancelling or choosing the same number keeps the
// present one.
void CLyricView::pickTrack()
{
    // The dialog runs under the view's help topic, and the previous topic is put back afterwards.
    const unsigned long previous = SetHelpContext(HELP_LYRICS_VIEW);
    int number = m_pTrack ? m_pTrack->GetTrackNumber() : 0;
    const int old = number;
    const INT_PTR chosen = DoTrackNumberDialog(&number, m_hWnd);
    SetHelpContext(previous);
    if (chosen == 1 && number != old && EnsureTrack(number, true))
    {
        if (CTrack* track = LookupTrack(CurrentSeq, number))
        {
            m_pTrack = track;
            if (RebuildLyricText())
                setTitle();
        }
    }
    ::SetFocus(m_hWnd);
}

void CLyricView::OnCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_LYRICS_EDIT:
        if (notification == EN_CHANGE && !m_bSettingText)
        {
            if (g_bPlaying)
            {
                // The track plays as it is: typing is undone at once.
                if (!RebuildLyricText())
                    close();
            }
            else if (!::SetTimer(m_hWnd, LYRICS_COMMIT_TIMER, commitDelay, nullptr))
            {
                // Reached when no timer could be set, so that the edit is not left waiting.
                // Otherwise each change restarts the timer under the same id, and the commit comes
                // commitDelay milliseconds after the last one.
                CommitLyricText();
            }
        }
        return;
    case IDC_LYRICS_FONT_A:
    case IDC_LYRICS_FONT_B:
        if (notification == BN_CLICKED)
            SelectFont(id);
        return;
    case IDC_LYRICS_FONT:
        chooseFont();
        ::SetFocus(m_hEdit);
        return;
    case IDC_LYRICS_HYPHENATE:
        HyphenateLyricText();
        ::SetFocus(m_hEdit);
        return;
    case IDC_LYRICS_TRACK:
        // A quick second click on an owner-drawn button arrives as a double-click, so both count.
        if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)
            pickTrack();
        return;
    default: return;
    }
}

// During playback the timer is left running, so it keeps firing and the commit is made at the
// first tick after the song stops.
void CLyricView::OnTimer(UINT_PTR id)
{
    if (id != LYRICS_COMMIT_TIMER || g_bPlaying)
        return;
    ::KillTimer(m_hWnd, LYRICS_COMMIT_TIMER);
    CommitLyricText();
}

void CLyricView::OnHint(unsigned code, LPARAM value)
{
    // -1 in a hint stands for all tracks, so a view without a track uses -2, which does not match
    // it.
    const int number = m_pTrack ? m_pTrack->GetTrackNumber() : -2;
    switch (code)
    {
    // These changes leave the lyric text as it is, so no rebuild is needed. Codes not listed in
    // the switch do rebuild.
    case HINT_TEMPO:
    case HINT_INSTRUMENTS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
    case HINT_TRACK_VOLPAN:
    case HINT_TRACK_KEY: return;
    case HINT_TRACK_NAME:
        if (value == number || value == -1)
            setTitle();
        return;
    case HINT_TRACKS_INSERTED:
    case HINT_TRACKS_RENUMBERED: setTitle(); return;
    case HINT_NOW: FollowNow(static_cast<long>(value)); return;
    case HINT_TRACK_EVENTS:
        if (value != number && value != -1)
            return;
        break;
    case HINT_STREAM_REMOVING:
    {
        auto* stream = reinterpret_cast<CStream*>(value);
        if (!stream || stream->GetParentTrack() != m_pTrack)
            return;
        // The view closes when the track has no other stream; with more, the text is rebuilt.
        if (m_pTrack->GetStreams()->GetCount() <= 1)
        {
            close();
            return;
        }
        break;
    }
    case HINT_TRACK_REMOVED:
        if (value == number || value == -1)
            close();
        return;
    case HINT_SONG_CLOSED: close(); return;
    default: break;
    }
    if (m_pTrack && !RebuildLyricText())
        close();
}

void CLyricView::OnSize(int width, int height)
{
    // The edit leaves two character rows above it for the buttons, one below, and a column at each
    // side. A client area of 400 by 300 with cells of 8 by 16 puts it at 8, 32 with a size of 384
    // by 252.
    const CharCell cell = InterfaceCharCell();
    ::MoveWindow(m_hEdit, cell.cw, 2 * cell.ch, width - 2 * cell.cw, height - 3 * cell.ch, TRUE);
}

// While the song plays the edit frames its text and marks the line at Now.
void CLyricView::paintHighlight(HWND edit)
{
    HDC dc = ::GetDC(edit);
    HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "Xy", 2, &size);
    // At least 1, because the division below uses it.
    m_nLineHeight = std::max<int>(1, size.cy);
    RECT client;
    ::GetClientRect(edit, &client);
    ::InflateRect(&client, -1, -1);
    m_nVisibleLines = (client.bottom - client.top - 1) / m_nLineHeight;
    HBRUSH frame = ::CreateSolidBrush(GetElementColor(0));
    ::FrameRect(dc, &client, frame);
    ::DeleteObject(frame);
    const int first = static_cast<int>(::SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (m_nCaretLine >= first && m_nCaretLine < first + m_nVisibleLines)
    {
        const int top = (m_nCaretLine - first) * m_nLineHeight;
        m_rcHighlight = {client.left, top, client.right, std::min<int>(top + m_nLineHeight + 2, client.bottom)};
        HBRUSH mark = ::CreateSolidBrush(GetElementColor(3));
        ::FrameRect(dc, &m_rcHighlight, mark);
        ::DeleteObject(mark);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(edit, dc);
}

LRESULT CLyricView::EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Playback starting or stopping is noticed at the next message to the edit. Paint messages are
    // left out, because recentre itself scrolls and invalidates the edit.
    if ((g_bPlaying ? 1 : 0) != m_bPlayingAtCentre && message != WM_PAINT && message != WM_NCPAINT &&
        message != WM_ERASEBKGND)
        recentre();
    const LRESULT result = ::CallWindowProcA(m_editProc, edit, message, wParam, lParam);
    // The frame and mark are drawn after the control has painted, or its own painting would cover
    // them.
    if (message == WM_PAINT && g_bPlaying)
        paintHighlight(edit);
    return result;
}

// Writes the placement, the font button's id and the track number in the order in which LoadState
// reads them as one record; 0 stands for no track. Returns 1 only if every write is complete.
int CLyricView::SaveState(CFile* file)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!file || !::GetWindowPlacement(m_hWnd, &placement))
        return 0;
    const int32_t font = m_pFont == &m_fontB ? IDC_LYRICS_FONT_B : IDC_LYRICS_FONT_A;
    const int32_t track = m_pTrack ? m_pTrack->GetTrackNumber() : 0;
    return file->Write(&placement, sizeof placement) == sizeof placement &&
                   file->Write(&font, sizeof font) == sizeof font && file->Write(&track, sizeof track) == sizeof track
               ? 1
               : 0;
}

// A record of any other length is refused. From a layout, placement and font are restored, but the
// view keeps its track and text; otherwise the saved track is taken if it exists.
int CLyricView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    struct
    {
        WINDOWPLACEMENT placement;
        int32_t font;
        int32_t track;
    } record = {};
    static_assert(sizeof record == kStateSize, "the saved record is 52 bytes");
    if (!file || length != kStateSize || file->Read(&record, kStateSize) != kStateSize)
        return 0;
    if (!fromLayout)
        if (CTrack* track = LookupTrack(CurrentSeq, record.track))
            m_pTrack = track;
    RestorePlacement(&record.placement);
    SelectFont(record.font == IDC_LYRICS_FONT_B ? IDC_LYRICS_FONT_B : IDC_LYRICS_FONT_A);
    if (!fromLayout && RebuildLyricText())
        setTitle();
    return 1;
}

int CLyricView::Print()
{
    // The view to print is handed to the callback through this setting, which has to cover the
    // whole print call and is cleared afterwards.
    SetLyricPrintView(this);
    PrintView(LyricPrintCallback);
    SetLyricPrintView(nullptr);
    return 1;
}

// Works like Print; the call inside names the global function, since the plain name would call
// this method again.
int CLyricView::PrintPreview()
{
    SetLyricPrintView(this);
    ::PrintPreview(LyricPrintCallback);
    SetLyricPrintView(nullptr);
    return 1;
}
