/*
 * Runs the form in which a song's seven descriptive texts are edited, as an MDI child window with
 * a CFileInfoView attached. WM_NCCREATE ties the two together and sets the globals; WM_CREATE
 * builds the controls and fills them from CurrentSeq. While the form is open the edits hold the
 * working text, and typing does not touch the song. The song gets the texts when CopyTextsToSong
 * runs: before printing, preview and saving, and when the window is destroyed. WM_DESTROY also
 * deletes the view, so a pointer to it must not be kept past that.
 */
#include "src32/wnx/shell/fileinfo/FileInfoView.h"

#include <algorithm>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/file/FileStats.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/fileinfo/FileInfoEditKeys.h"
#include "src32/wnx/shell/fileinfo/FileInfoIds.h"
#include "src32/wnx/shell/fileinfo/FileInfoLayout.h"
#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"
#include "src32/wnx/shell/fileinfo/FileInfoViewFactory.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/files/File.h"

const char kFileInfoClass[] = "FILEINFO.1";
CFileInfoView* FileInfoView = nullptr;
HWND FileInfoWindow = nullptr;

namespace {

static_assert(sizeof(WINDOWPLACEMENT) == 44, "the saved state is a 44-byte window placement");

// In the order of the label ids: entry i is the text of control IDC_FILEINFO_FIRST_LABEL + i.
const UINT kLabelStrings[6] = {IDS_FILEINFO_TITLE,     IDS_FILEINFO_SUBTITLE,  IDS_FILEINFO_INSTRUCTIONS,
                               IDS_FILEINFO_AUTHOR,    IDS_FILEINFO_COPYRIGHT, IDS_FILEINFO_KEYWORDS};

// Zero until FileInfoLabelWidth has measured the labels; PlaceControls measures them itself if it
// comes first.
int g_labelWidth = 0;

// Maps an edit's offset from IDC_FILEINFO_TITLE to the song's own string, for reading and writing
// alike: 0 is Title, 5 is Keywords, and 6 falls to the default, Comments. Both copy loops need the
// edits' ids to follow this order. The song must not be null.
CString* FileInfoViewSongText(CSeq* song, int edit)
{
    switch (edit)
    {
    case 0: return song->GetTitleString();
    case 1: return song->GetSubTitleString();
    case 2: return song->GetInstructionsString();
    case 3: return song->GetAuthorString();
    case 4: return song->GetCopyrightString();
    case 5: return song->GetKeywordsString();
    default: return song->GetCommentsString();
    }
}

void PlaceControls(HWND window)
{
    RECT client = {};
    ::GetClientRect(window, &client);
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    FileInfoPlace places[kFileInfoControlCount];
    LayOutFileInfo(client.right, client.bottom, cw, ch, g_labelWidth ? g_labelWidth : FileInfoLabelWidth(), places);
    for (int id = 0; id < kFileInfoControlCount; ++id)
        ::MoveWindow(::GetDlgItem(window, id), places[id].x, places[id].y, places[id].width, places[id].height,
                     TRUE);
}

void CreateControls(HWND window)
{
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE));
    auto make = [&](DWORD exStyle, const char* cls, const std::string& text, DWORD style, int id) {
        // The size of 10 by 10 is provisional; PlaceControls sets the real one once all the
        // controls exist.
        HWND control = ::CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                                         window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                         nullptr);
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), 0);
        return control;
    };
    for (int i = 0; i < 6; ++i)
        make(0, "STATIC", LoadProgramString(kLabelStrings[i]), SS_LEFT, IDC_FILEINFO_FIRST_LABEL + i);
    for (int id = IDC_FILEINFO_TITLE; id < IDC_FILEINFO_COMMENTS; ++id)
        SubclassFileInfoEdit(make(WS_EX_CLIENTEDGE, "EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, id));
    SubclassFileInfoEdit(make(WS_EX_CLIENTEDGE, "EDIT", "",
                              WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                              IDC_FILEINFO_COMMENTS));
    make(0, "BUTTON", LoadProgramString(IDS_FILEINFO_STATS), BS_PUSHBUTTON | WS_TABSTOP, IDC_FILEINFO_STATS);
    PlaceControls(window);
}

void OnCreate(HWND window, CFileInfoView* view)
{
    CreateControls(window);
    UpdateFileStats(CurrentSeq, false);
    view->FillFromSong(CurrentSeq);
    // The focus goes to Title when the window is shown and activated.
    view->m_lastFocus = IDC_FILEINFO_TITLE;
}

void OnCommand(HWND window, CFileInfoView* view, int id, int code)
{
    if (id >= IDC_FILEINFO_TITLE && id <= IDC_FILEINFO_COMMENTS && code == EN_CHANGE)
    {
        // The title is refreshed only on the step from 0 to 1, when the first change is counted: a
        // key press at count 3 makes it 4 and leaves the title alone. While m_filling is set, the
        // count is not raised at all.
        if (!view->m_filling && ChangeCounter++ == 0)
            UpdateFrameTitle();
        return;
    }
    if (id == IDC_FILEINFO_STATS && (code == BN_CLICKED || code == 0))
    {
        ShowFileStats(window);
        ::SetFocus(::GetDlgItem(window, view->m_lastFocus));
    }
}

// The order matters. The song takes the texts while the edits still exist, as a window gets
// WM_DESTROY before its children go; the view data is saved while the view is still whole; the
// globals are cleared before the delete, so they don't name a freed view.
void OnDestroy(CFileInfoView* view)
{
    if (CurrentSeq)
    {
        // Closed by the user: the song no longer opens it. Closed with all
        // views (a song loading, the program ending): it keeps the flag.
        if (!ClosingAllViews)
            CurrentSeq->SetCommentsPopupOnFileOpen(0);
        view->CopyTextsToSong(CurrentSeq);
    }
    view->SaveViewData();
    FileInfoView = nullptr;
    FileInfoWindow = nullptr;
    delete view;
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<CFileInfoView*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message)
    {
    // The view's pointer arrives inside the MDICREATESTRUCT that the MDI client passes as
    // lpCreateParams. Messages sent before this one, such as WM_GETMINMAXINFO, find a null view,
    // which is why other cases test for it.
    case WM_NCCREATE:
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        view = reinterpret_cast<CFileInfoView*>(mdi->lParam);
        view->m_window = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        FileInfoView = view;
        FileInfoWindow = window;
        break;
    }
    case WM_CREATE:
        if (view)
            OnCreate(window, view);
        break;
    case WM_SIZE:
        // A minimised window has no client size worth laying out for; restoring it sends another
        // WM_SIZE.
        if (wParam != SIZE_MINIMIZED)
            PlaceControls(window);
        break;
    case WM_SETFOCUS:
        if (view)
            ::SetFocus(::GetDlgItem(window, view->m_lastFocus));
        return 0;
    case WM_MDIACTIVATE:
        // Both the child losing activation and the one gaining it get this message; lParam names
        // the one gaining it.
        if (view && reinterpret_cast<HWND>(lParam) == window)
            ::SetFocus(::GetDlgItem(window, view->m_lastFocus));
        break;
    case WM_COMMAND:
        if (view)
            OnCommand(window, view, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_UPDATEHINT:
        // Text typed into the edits is overwritten here, not copied to a song first.
        if (view && wParam == HINT_SONG_NEW)
            view->FillFromSong(CurrentSeq);
        return 0;
    case WM_GETAPPVIEW:
        return reinterpret_cast<LRESULT>(view);
    case WM_DESTROY:
        // The window's pointer is cleared first, so messages during or after OnDestroy, and the
        // default handling below, find no view rather than a freed one.
        if (view)
        {
            ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            OnDestroy(view);
        }
        break;
    default:
        break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

} // namespace

CAppViewFactory* CFileInfoView::GetFactory()
{
    return &FileInfoViewFactory();
}

int CFileInfoView::SaveState(CFile* file)
{
    return SavePlacementState(file);
}

int CFileInfoView::LoadState(CFile* file, const GUID*, long length, int)
{
    return LoadPlacementState(file, length);
}

int CFileInfoView::Print()
{
    // What is typed is printed.
    if (CurrentSeq)
        CopyTextsToSong(CurrentSeq);
    // The callback reads the texts from CurrentSeq and not from the edits, so the copy has to come
    // first, here and in the preview.
    PrintView(FileInfoPrintCallback);
    return 1;
}

int CFileInfoView::PrintPreview()
{
    if (CurrentSeq)
        CopyTextsToSong(CurrentSeq);
    ::PrintPreview(FileInfoPrintCallback);
    return 1;
}

void CFileInfoView::BeforeSave()
{
    if (!CurrentSeq)
        return;
    // A minimised form is not opened again with the song.
    CurrentSeq->SetCommentsPopupOnFileOpen(::IsIconic(m_window) ? 0 : 1);
    CopyTextsToSong(CurrentSeq);
}

void CFileInfoView::CopyTextsToSong(CSeq* song)
{
    for (int i = 0; i < 7; ++i)
    {
        HWND edit = ::GetDlgItem(m_window, IDC_FILEINFO_TITLE + i);
        // The buffer needs one char more for the terminator: "Waltz" has length 5 and takes 6.
        // Assigning from c_str() stops at that terminator.
        const int length = ::GetWindowTextLengthA(edit);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        ::GetWindowTextA(edit, &text[0], length + 1);
        *FileInfoViewSongText(song, i) = text.c_str();
    }
}

// A null song or a null string empties the edits. Setting a single-line edit's text sends
// EN_CHANGE to the form at once, so m_filling must stay set around the whole loop; otherwise
// merely opening the form would count as a change.
void CFileInfoView::FillFromSong(CSeq* song)
{
    m_filling = true;
    for (int i = 0; i < 7; ++i)
    {
        const char* text = song ? static_cast<const char*>(*FileInfoViewSongText(song, i)) : nullptr;
        ::SetDlgItemTextA(m_window, IDC_FILEINFO_TITLE + i, text ? text : "");
    }
    m_filling = false;
}

int RegisterFileInfoClass()
{
    WNDCLASSA wc = {};
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    // Registering the same class name twice fails, so a class that is already there counts as
    // success.
    if (::GetClassInfoA(instance, kFileInfoClass, &wc))
        return 1;
    wc.lpfnWndProc = GuardedWindowProc<HandleMessage>;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIcon(nullptr, IDI_INFORMATION);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one; the one added keeps index 0 apart from
    // a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFileInfoClass;
    return ::RegisterClassA(&wc) != 0;
}

// Measures with the dialog font selected into the screen's DC, whose default font would give other
// widths. With a widest label of 70 and an average character of 7 the result is 77; a later
// measurement of 66 leaves it at 77.
int FileInfoLabelWidth()
{
    const int cw = ShellAveCharWidth();
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ShellUiFont());
    int widest = 0;
    for (UINT id : kLabelStrings)
    {
        const std::string text = LoadProgramString(id);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    g_labelWidth = std::max(g_labelWidth, widest + cw);
    return g_labelWidth;
}
