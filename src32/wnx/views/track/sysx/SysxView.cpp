/*
 * Shows the current song's banks in an owner-drawn list box beside a column of buttons, and edits
 * them in place. The rows carry no data of their own: a row's index is its bank number, and
 * DrawItem looks the bank up whenever it paints. Edits of a bank end in BankChanged, which redraws
 * the row and counts a change of the song, while the two send commands hand over to the bank
 * sender. The window, the view object and the list's procedure are file-level state, set while the
 * window is created and cleared in WM_DESTROY, so there can be one open view at a time.
 */
#include "src32/wnx/views/track/sysx/SysxView.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/views/track/sysx/SysxBankSend.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"
#include "util/files/File.h"

const char kSysxViewClass[] = "SYSX.1";

namespace {

// SaveState writes the structure raw and LoadState accepts just this size, so another size would
// make saved states unreadable.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "the saved state is a 44-byte window placement");

const int kSysxViewBankCount = 256;
const int kSysxViewNameChars = 119;

// The view's one window, its object and the list's own window procedure.
HWND g_window = nullptr;
CSysxView* g_view = nullptr;
// ListMessage passes on to this procedure whatever it does not handle itself.
WNDPROC g_listProc = nullptr;

// A row's index in kControls is also the child window's id, so the rows must keep the order of
// SysxControl. A caption of 0 means no text.
struct ControlRow {
    const char* windowClass;
    UINT caption;
    DWORD style;
    DWORD exStyle;
};

// Positions are set in ControlRect from the interface font's measures.
const ControlRow kControls[SysxControlCount] = {
    {"LISTBOX", 0, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER, WS_EX_CLIENTEDGE},
    {"BUTTON", IDS_SYSX_SEND_BUTTON, BS_PUSHBUTTON, 0},
    {"BUTTON", IDS_SYSX_SEND_ALL_BUTTON, BS_PUSHBUTTON, 0},
    {"BUTTON", IDS_SYSX_AUTO_BUTTON, BS_PUSHBUTTON, 0},
    {"BUTTON", IDS_SYSX_PORT_BUTTON, BS_PUSHBUTTON, 0},
    {"BUTTON", IDS_SYSX_DELETE_BUTTON, BS_PUSHBUTTON, 0},
};

// Rows count from 1 here, because row 0 is the list. With a line height of 16, row 1 starts at y 8
// and row 2 at y 40, and each button is 16 + 12 = 28 high.
RECT ButtonRect(int row)
{
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    const int y = ch / 2 + (row - 1) * 2 * ch;
    return RECT{cw / 2, y, cw / 2 + 12 * cw, y + ch + 3 * ch / 4};
}

// The left edge at 14 characters clears the buttons, which end at 12 and a half, and the top
// leaves room for the headings. With a line height of 16 and a client height of 400, the list runs
// from y 20 to y 392.
RECT ListRect(int clientHeight)
{
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    const int top = 5 * ch / 4;
    return RECT{14 * cw, top, 14 * cw + 64 * cw, top + clientHeight - top - ch / 2};
}

// Null stands for no song, a number outside 0 to 255 or a slot without a bank, so callers need
// just one test.
CSysxBank* Bank(int number)
{
    CSysxBank* bank = nullptr;
    if (!CurrentSeq || number < 0 || number >= kSysxViewBankCount || !CurrentSeq->GetSysxBanks()->Lookup(number, &bank))
        return nullptr;
    return bank;
}

HWND List()
{
    return ::GetDlgItem(g_window, SysxList);
}

// With no row selected the answer is bank 0, which keeps the number usable for the commands.
int Selected()
{
    const LRESULT at = ::SendMessageA(List(), LB_GETCURSEL, 0, 0);
    return at == LB_ERR ? 0 : static_cast<int>(at);
}

// Send All stays enabled on an empty slot, since it does not depend on the selection.
void UpdateButtons()
{
    const bool present = Bank(Selected()) != nullptr;
    for (int id : {SysxSendButton, SysxAutoButton, SysxPortButton, SysxDeleteButton})
        ::EnableWindow(::GetDlgItem(g_window, id), present);
    ::EnableWindow(::GetDlgItem(g_window, SysxSendAllButton), TRUE);
}

// Rebuilds the rows and keeps the selection. Redrawing is off during the insertions, so the list
// paints once at the end instead of after each row.
void FillList()
{
    HWND list = List();
    const LRESULT was = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The list box is owner-drawn without LBS_HASSTRINGS, so the 0 is stored as item data. With
    // that style it would be taken as a null string pointer.
    for (int n = 0; n < kSysxViewBankCount; ++n)
        ::SendMessageA(list, LB_ADDSTRING, 0, 0);
    ::SendMessageA(list, LB_SETCURSEL, was == LB_ERR ? 0 : was, 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    UpdateButtons();
}

// Deleting and reinserting the row makes the list box paint it again. Deletion drops the
// selection, so it is set again, and as LB_SETCURSEL sends no LBN_SELCHANGE the buttons are
// updated by hand.
void RedrawItem(int number)
{
    HWND list = List();
    ::SendMessageA(list, LB_DELETESTRING, number, 0);
    ::SendMessageA(list, LB_INSERTSTRING, number, 0);
    ::SendMessageA(list, LB_SETCURSEL, number, 0);
    UpdateButtons();
}

// A change of a bank: the item again, and one change of the song.
void BankChanged(int number)
{
    RedrawItem(number);
    // The title is refreshed just when the counter leaves 0; further changes leave it as it is.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

void DrawItem(const DRAWITEMSTRUCT& item)
{
    // A list box without rows can ask for item -1 to show the focus, and there is no bank to draw
    // for it.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const int cw = ShellAveCharWidth();
    const int n = static_cast<int>(item.itemID);
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &item.rcItem, nullptr, 0, nullptr);
    const int x = item.rcItem.left, y = item.rcItem.top;
    char text[160];
    std::snprintf(text, sizeof text, "%3d", n);
    ::TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));

    const CSysxBank* bank = Bank(n);
    std::string name = bank ? std::string(bank->GetName()).substr(0, kSysxViewNameChars) : LoadProgramString(IDS_SYSX_EMPTY_BANK);
    // The clip rectangle ends before 41 characters, so a long name cannot run into the length,
    // which is right-aligned at 48.
    RECT nameRect{x + 5 * cw, y, x + 41 * cw - 1, item.rcItem.bottom};
    ::ExtTextOutA(dc, nameRect.left, y, ETO_CLIPPED, &nameRect, name.c_str(), static_cast<UINT>(name.size()), nullptr);

    std::snprintf(text, sizeof text, "%7lu", bank ? bank->GetLength() : 0ul);
    // With right alignment the x given is the right edge, so the digits line up in a proportional
    // font too. The old alignment is put back for the left-aligned columns that follow.
    const UINT align = ::SetTextAlign(dc, TA_RIGHT | TA_TOP);
    ::TextOutA(dc, x + 48 * cw, y, text, static_cast<int>(std::strlen(text)));
    ::SetTextAlign(dc, align);

    if (bank && bank->GetIsAutoSend()) {
        HBITMAP check = ::LoadBitmap(nullptr, MAKEINTRESOURCE(32760));  // the system's check mark
        if (check) {
            BITMAP info = {};
            ::GetObject(check, sizeof info, &info);
            // A bitmap reaches the screen through a memory context. It is deselected before the
            // deletions, because GDI does not delete a bitmap while it is selected.
            HDC memory = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(memory, check);
            const int height = item.rcItem.bottom - item.rcItem.top;
            ::StretchBlt(dc, x + 49 * cw, y, height, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            ::DeleteObject(check);
        }
    }
    else
        ::TextOutA(dc, x + 49 * cw, y, "--", 2);
    if (bank) {
        std::snprintf(text, sizeof text, "%d", bank->GetPort() + 1);
        ::TextOutA(dc, x + 54 * cw, y, text, static_cast<int>(std::strlen(text)));
    }
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item.rcItem);
}

// The headings lie in the view's own client area above the list. The list starts 14 characters in,
// so each x here is 14 more than the column's offset in DrawItem: the name is at 19 here and at 5
// there. A column must be moved in both places.
void PaintHeadings(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    const int cw = ShellAveCharWidth();
    HGDIOBJ old = ::SelectObject(dc, ShellUiFont());
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const struct {
        UINT id;
        int x;
        bool right;
    } heads[] = {{IDS_SYSX_HEAD_BANK, 14, false},
                 {IDS_SYSX_HEAD_NAME, 19, false},
                 {IDS_SYSX_HEAD_LENGTH, 62, true},
                 {IDS_SYSX_HEAD_AUTO, 63, false},
                 {IDS_SYSX_HEAD_PORT, 68, false}};
    for (const auto& h : heads) {
        const std::string text = LoadProgramString(h.id);
        ::SetTextAlign(dc, (h.right ? TA_RIGHT : TA_LEFT) | TA_TOP);
        ::TextOutA(dc, h.x * cw, 0, text.c_str(), static_cast<int>(text.size()));
    }
    ::SelectObject(dc, old);
    ::EndPaint(window, &ps);
}

void ToggleAuto(int number)
{
    CSysxBank* bank = Bank(number);
    if (!bank)
        return;
    bank->SetIsAutoSend(!bank->GetIsAutoSend());
    BankChanged(number);
}

// The user sees ports from 1 while the bank stores them from 0: a stored 0 is offered as 1, and an
// answer of 3 is stored as 2. With no output ports there is no range to offer, so nothing is
// asked.
void AskPort(int number)
{
    CSysxBank* bank = Bank(number);
    if (!bank)
        return;
    int port = bank->GetPort() + 1;
    const int ports = CTheOutPorts::GetMidiPortCount();
    if (ports < 1)
        return;
    // A bank may hold a port beyond those now present. The prompt then starts at 1, and the bank
    // keeps its old port unless the prompt is confirmed.
    if (port < 1 || port > ports)
        port = 1;
    if (!DoPromptBoxIds(g_window, IDS_SYSX_BANK_PORT, IDS_SYSX_BANK_PORT, &port, Integer, 1, ports, CMD_VIEW_SYSX))
        return;
    bank->SetPort(port - 1);
    BankChanged(number);
}

void DeleteBank(int number)
{
    if (g_bPlaying) {
        ErrorBoxId(IDS_NOT_DURING_PLAYBACK);
        return;
    }
    CSysxBank* bank = Bank(number);
    if (!bank)
        return;
    const std::string question = LoadProgramString(IDS_SYSX_DELETE_BANK);
    if (AskOkCancel(g_window, question.c_str(), MB_ICONQUESTION, CMD_VIEW_SYSX) != IDOK)
        return;
    // BankChanged gets the number and not the pointer, so bank is not touched after this call, and
    // the redraw looks the slot up afresh.
    CSysxBank::Destroy(bank);
    BankChanged(number);
}

void OnCommand(HWND window, int id, int code)
{
    const int number = Selected();
    switch (id) {
    case SysxList:
        // Selecting another row can move between a bank and an empty slot, which changes what the
        // buttons may do.
        if (code == LBN_SELCHANGE)
            UpdateButtons();
        return;
    case SysxSendButton:
        SendSysxBank(number);
        break;
    case SysxSendAllButton:
        SendAllSysxBanks();
        break;
    case SysxAutoButton:
        ToggleAuto(number);
        break;
    case SysxPortButton:
        AskPort(number);
        break;
    case SysxDeleteButton:
        DeleteBank(number);
        break;
    default:
        return;
    }
    // A clicked button holds the focus, so it goes back to the list, where ListMessage handles the
    // keys. The window is tested after the command because WM_DESTROY sets it to null.
    if (g_window)
        ::SetFocus(List());
}

// The focus normally sits in the list, so the view's keys arrive here first. Characters are tried
// as button mnemonics before the list box gets them for its own search.
LRESULT ListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The Delete key takes the same path as the button, including the playback test and the
    // question. The message goes through even while the button is disabled; DeleteBank then finds
    // no bank and returns.
    if (message == WM_KEYDOWN && wParam == VK_DELETE) {
        ::SendMessageA(g_window, WM_COMMAND, MAKEWPARAM(SysxDeleteButton, BN_CLICKED), 0);
        return 0;
    }
    if (message == WM_CHAR && DispatchMnemonic(g_window, static_cast<int>(wParam)))
        return 0;
    return ::CallWindowProcA(g_listProc, list, message, wParam, lParam);
}

void OnCreate(HWND window)
{
    // Without a program instance, the module of the running executable is used.
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    RECT client = {};
    ::GetClientRect(window, &client);
    for (int row = 0; row < SysxControlCount; ++row) {
        const ControlRow& c = kControls[row];
        const RECT r = row == SysxList ? ListRect(client.bottom) : ButtonRect(row);
        const std::string caption = c.caption ? LoadProgramString(c.caption) : std::string();
        HWND control = ::CreateWindowExA(c.exStyle, c.windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | c.style,
                                         r.left, r.top, r.right - r.left, r.bottom - r.top, window,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(row)), instance, nullptr);
        ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), FALSE);
    }
    // The list must exist before its procedure can be replaced, so this follows the loop. List
    // finds it because WM_NCCREATE has already set g_window.
    g_listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        List(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardedWindowProc<ListMessage>)));
    FillList();
    ::SendMessageA(List(), LB_SETTOPINDEX, 0, 0);
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        // The view pointer travels as the lParam of the MDI create structure. From here on the
        // window owns the view, and WM_DESTROY deletes it.
        g_view = reinterpret_cast<CSysxView*>(mdi->lParam);
        g_window = window;
        break;
    }
    case WM_CREATE:
        OnCreate(window);
        break;
    case WM_SIZE:
        // Just the list follows the window's height; the buttons keep their places. A minimized
        // window has no useful height, so the list is left alone.
        if (wParam != SIZE_MINIMIZED) {
            const RECT r = ListRect(HIWORD(lParam));
            ::MoveWindow(List(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
        break;
    case WM_SETFOCUS:
        ::SetFocus(List());
        return 0;
    // A list box with fixed-height rows asks this once, while it is being created, so the answer
    // rests on the font measures and not on any row.
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = static_cast<UINT>(64 * ShellAveCharWidth());
        measure->itemHeight = static_cast<UINT>(ShellLineHeight());
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_PAINT:
        PaintHeadings(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_UPDATEHINT:
        // Another song means other banks behind the same 256 rows, so the list is rebuilt; other
        // hints are ignored.
        if (wParam == HINT_SONG_NEW)
            FillList();
        return 0;
    case WM_GETAPPVIEW:
        return reinterpret_cast<LRESULT>(g_view);
    case WM_DESTROY:
        if (g_view) {
            // Saving comes before the globals are cleared, because GetHwnd answers null after that
            // and SaveState needs the window's placement.
            g_view->SaveViewData();
            delete g_view;
        }
        g_view = nullptr;
        g_window = nullptr;
        g_listProc = nullptr;
        break;
    default:
        break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

} // namespace

CAppViewFactory* CSysxView::GetFactory()
{
    return &GetSysxViewFactory();
}

HWND CSysxView::GetHwnd()
{
    // A view object that is not the open one gets null, not another view's window.
    return g_view == this ? g_window : nullptr;
}

long CSysxView::GetHelpId()
{
    return CMD_VIEW_SYSX;
}

int CSysxView::SaveState(CFile* file)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(GetHwnd(), &placement);
    return file->Write(&placement, sizeof placement) == static_cast<long>(sizeof placement);
}

int CSysxView::LoadState(CFile* file, const GUID*, long length, int)
{
    WINDOWPLACEMENT placement = {};
    // The length is tested before reading, so a record of another size is refused unread. On
    // failure the window keeps its placement.
    if (length != static_cast<long>(sizeof placement) ||
        file->Read(&placement, sizeof placement) != static_cast<long>(sizeof placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}

void CSysxViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x1464678E, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CSysxViewFactory::CreateOrActivate()
{
    if (g_window && ::IsWindow(g_window))
        return ActivateAppView(g_window);
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    const RECT last = ButtonRect(SysxDeleteButton);
    const int width = 80 * cw;
    const int height = last.bottom + 3 * ch;
    RECT client = {};
    if (MdiClientWindow)
        ::GetClientRect(MdiClientWindow, &client);
    // The view opens in the lower right corner of the MDI client. With a client 1000 wide and a
    // view 640 wide, x is 360; a client smaller than the view gives 0.
    const int x = client.right > width ? client.right - width : 0;
    const int y = client.bottom > height ? client.bottom - height : 0;
    const char* title = GetCommandMenuTitle(CMD_VIEW_SYSX);
    auto* view = new CSysxView;
    CAppView* made = CreateViewWindow(kSysxViewClass, title && *title ? title : "System Exclusive",
                                      reinterpret_cast<LPARAM>(view), x, y, width, height, 0);
    // A window that failed before taking the view leaves it to be freed here.
    if (!made && g_view != view)
        delete view;
    return made;
}

int CSysxViewFactory::IsOpen()
{
    return g_window && ::IsWindow(g_window) ? 1 : 0;
}

int CSysxViewFactory::RegisterClasses()
{
    WNDCLASSA wc = {};
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    // A class that is already registered counts as success, so this can be called again.
    if (::GetClassInfoA(instance, kSysxViewClass, &wc))
        return 1;
    wc.lpfnWndProc = GuardedWindowProc<HandleMessage>;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, "SysxView");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Windows accepts a system colour index plus one in place of a brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSysxViewClass;
    return ::RegisterClassA(&wc) != 0;
}

CSysxViewFactory& GetSysxViewFactory()
{
    static CSysxViewFactory factory;
    return factory;
}

HWND SysxViewWindow()
{
    return g_window;
}

int SysxViewSelectedBank()
{
    return g_window ? Selected() : -1;
}
