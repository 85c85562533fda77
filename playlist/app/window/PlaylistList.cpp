/*
 * Shows the playlist in an owner-drawn list box and turns keys, mouse drags, a popup menu and
 * dropped files into changes to it. CreatePlaylistList puts ListProc in front of the list box's
 * own procedure; ListProc acts on the messages it knows and passes the others on. A drag spans
 * many messages, so its state and source line live in file-level variables between them. The
 * measuring and drawing functions answer the owner-draw requests that a list box sends to its
 * parent. Input and drawing use g_srk.playlist without a test, so it has to exist before the list
 * receives either.
 */
#include "playlist/app/window/PlaylistList.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "playlist/app/dialogs/Dialogs.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/window/Buttons.h"
#include "playlist/app/window/Title.h"

namespace {

// The list box's own procedure, saved when ListProc replaces it. Calling it directly gives the
// standard behaviour without passing through ListProc again.
WNDPROC s_listProc = nullptr;
int s_dragState = 0;   // 0 none, 1 move, 2 copy
// The line selected by the last left press; a cancelled drag puts the selection back on it.
int s_dragSource = -1;

// The bitmap holds two 12 by 12 halves: the mask on the right is ANDed onto the line first, then
// the image on the left is XORed in. Where the mask is white and the image black, the line's
// background stays visible, so one bitmap serves both selected and unselected lines.
void DrawIcon(HDC dc, int id, int x, int y)
{
    HBITMAP bitmap = ::LoadBitmapA(g_srk.instance, MAKEINTRESOURCEA(id));
    if (!bitmap)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(dc, x, y, 12, 12, source, 12, 0, SRCAND);
    ::BitBlt(dc, x, y, 12, 12, source, 0, 0, SRCINVERT);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(bitmap);
}

int KindIcon(int kind)
{
    switch (kind)
    {
    case KindWork:
    case KindBundle:
        return IDB_KIND_SONG;
    case KindMidi:
        return IDB_KIND_MIDI;
    case KindWave:
        return IDB_KIND_WAVE;
    default:
        return IDB_KIND_OTHER;
    }
}

// Returns the x just past the drawn text, so calls can be chained to set pieces in different fonts
// side by side. The measuring must happen while the same font is still selected.
int TextOut(HDC dc, int x, int top, const char* text, HFONT font)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    ::TextOutA(dc, x, top, text, static_cast<int>(strlen(text)));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
    ::SelectObject(dc, old);
    return x + size.cx;
}

void SetDragCursor(int state)
{
    ::SetCursor(::LoadCursorA(g_srk.instance, MAKEINTRESOURCEA(state == 2 ? IDC_DRAG_COPY : IDC_DRAG_MOVE)));
}

// Both windows count as inside, because DropTargetAt may climb from the list to its parent.
bool OverListOrMain(HWND target)
{
    return target == g_srk.list || target == g_srk.main;
}

// With a drag state set, a point outside the program's list and main window hands the source entry
// to the window there; otherwise state 1 moves the entry and state 2 copies it to the selected
// line. With state 0, as after a plain click, nothing happens.
void EndDrag(HWND list)
{
    CPlaylist& p = *g_srk.playlist;
    POINT at;
    ::GetCursorPos(&at);
    HWND target = DropTargetAt(at);
    const int state = s_dragState;
    s_dragState = 0;
    if (!state)
        return;
    if (!OverListOrMain(target))
    {
        ::SendMessageA(list, LB_SETCURSEL, s_dragSource, 0);
        p.SelectAdjusted(s_dragSource);
        DropEntryOnWindow(target, at);
        return;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    const int target_line = p.Selection();
    if (state == 1)
        p.MoveEntry(s_dragSource, target_line);
    else
        p.CopyEntryTo(s_dragSource, target_line);
}

// The simulated left click goes straight to the list box's own procedure, so the clicked line is
// selected before the menu opens and s_dragSource keeps its value. The list is the menu's owner,
// so the choice comes back to ListProc as WM_COMMAND.
void ShowEntryPopup(HWND list, LPARAM lParam)
{
    CPlaylist& p = *g_srk.playlist;
    ::CallWindowProcA(s_listProc, list, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    ::CallWindowProcA(s_listProc, list, WM_LBUTTONUP, 0, lParam);
    if (p.IsEndLine(p.Selection()) || !g_srk.popupEntry)
        return;
    // The casts to short keep the sign: a packed 0xFFFF has to become -1, not 65535, on screens
    // left of or above the primary one.
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(list, &at);
    ::TrackPopupMenu(g_srk.popupEntry, TPM_RIGHTBUTTON, at.x, at.y, 0, list, nullptr);
    p.MarkModified();
}

// Changes the start mode of the selected entry: -1 waits for a key, 0 starts by itself, and a
// positive number is a delay in seconds. A list box has no message to replace a line's text, so
// the line is deleted, inserted at the same index and selected again, since deletion drops the
// selection.
void OnEntryCommand(HWND list, UINT id)
{
    CPlaylist& p = *g_srk.playlist;
    const int selection = p.Selection();
    char text[kEntryChars + 16];
    if (!p.LineText(selection, text))
        return;
    int mode = 0;
    CPlaylist::ParseEntry(text, &mode);
    // Choosing the mode the entry already has fails this test and ends in the final return,
    // leaving the line untouched.
    if ((id == IDM_ENTRY_WAIT_KEY && mode != -1) || (id == IDM_ENTRY_AUTO && mode != 0))
    {
        // An entry that the mode would make too long to save or cue keeps
        // its text.
        if (!CPlaylist::AppendStartMode(text, id == IDM_ENTRY_WAIT_KEY ? -1 : 0))
        {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        if (id == IDM_ENTRY_WAIT_KEY)
            CPlaylist::WindowsPath(text);
    }
    else if (id == IDM_ENTRY_DELAY)
    {
        p.m_bApplyToAll = false;
        RunSetDelayDialog(g_srk.main);
        return;
    }
    else
        return;
    ::SendMessageA(list, LB_DELETESTRING, selection, 0);
    ::SendMessageA(list, LB_INSERTSTRING, selection, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(list, LB_SETCURSEL, selection, 0);
}

// Maps a key to a toolbar button; true means the list box must not see the key. The arrows
// therefore work through the previous and next buttons instead of the list box's own movement.
// Pressing runs the command if DrawButtonFace agrees, and releasing only redraws the face.
bool HandleKey(HWND list, WPARAM key, bool down)
{
    CPlaylist& p = *g_srk.playlist;
    int button = 0;
    switch (key)
    {
    case VK_LEFT:
    case VK_UP:
        button = IDB_PREVIOUS;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        button = IDB_NEXT;
        break;
    case VK_INSERT:
        button = IDB_INSERT;
        break;
    case VK_DELETE:
        button = IDB_DELETE;
        break;
    case VK_SPACE:
        button = p.m_bPlaying || p.m_bDelayRunning ? IDB_STOP : IDB_PLAY;
        break;
    case VK_ESCAPE:
        // Releasing the capture sends WM_CAPTURECHANGED to ListProc, which clears the drag state
        // and restores the selection, so nothing more is needed here.
        if (down && s_dragState)
        {
            ::ReleaseCapture();
        }
        return false;
    case VK_F1:
        // Help opens on release, so holding the key down does not open it repeatedly.
        if (!down)
            ::WinHelpA(g_srk.main, g_srk.helpPath, HELP_CONTENTS, 0);
        return !down;
    default:
        return false;
    }
    if (down)
    {
        const bool endPlay = button == IDB_PLAY && p.IsEndLine(p.Selection());
        if (DrawButtonFace(g_srk.main, button, !endPlay, false))
            OnButtonCommand(g_srk.main, button);
    }
    else if (key == VK_SPACE)
    {
        // The button chosen above reflects the state at release, which the press may have changed:
        // a press that stopped the song used Stop, yet the release computes Play. Both faces are
        // therefore redrawn.
        if (!p.m_bPlaying)
        {
            DrawButtonFace(g_srk.main, IDB_PLAY, false, false);
            DrawButtonFace(g_srk.main, IDB_STOP, false, false);
        }
    }
    else
        DrawButtonFace(g_srk.main, button, false, false);
    return true;
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not travel out through the system code that called this procedure, so it
    // ends here and the message counts as handled.
    try
    {
        CPlaylist* playlist = g_srk.playlist;
        switch (message)
        {
        case WM_KEYDOWN:
            // Ctrl pressed or released during a drag switches between copy and move at once,
            // without waiting for the next mouse movement.
            if (wParam == VK_CONTROL && s_dragState && (::GetKeyState(VK_LBUTTON) & 0x8000))
            {
                s_dragState = 2;
                SetDragCursor(2);
                return 0;
            }
            if (HandleKey(list, wParam, true))
                return 0;
            break;
        case WM_KEYUP:
            if (wParam == VK_CONTROL && s_dragState && (::GetKeyState(VK_LBUTTON) & 0x8000))
            {
                s_dragState = 1;
                SetDragCursor(1);
                return 0;
            }
            if (HandleKey(list, wParam, false))
                return 0;
            break;
        case WM_LBUTTONDOWN:
            s_dragState = 0;
            {
                // The list box goes first: it selects the line under the mouse, which is then read
                // as the drag source, and takes the capture that the mouse-move case checks.
                const LRESULT result = ::CallWindowProcA(s_listProc, list, message, wParam, lParam);
                s_dragSource = playlist->Selection();
                return result;
            }
        case WM_MOUSEMOVE:
            if (::GetCapture() == list && (wParam & MK_LBUTTON))
            {
                if (s_dragState == 0)
                {
                    // No drag starts while playing; the movement goes to the list box as usual.
                    if (playlist->m_bPlaying)
                        break;
                    if (playlist->IsEndLine(playlist->Selection()))
                        return 0;
                    s_dragState = (wParam & MK_CONTROL) ? 2 : 1;
                    if (s_dragState == 1)
                    {
                        playlist->m_nPlayedIndex = playlist->Selection();
                        playlist->m_bDragSelection = true;
                    }
                    SetDragCursor(s_dragState);
                }
                else
                {
                    POINT at;
                    ::GetCursorPos(&at);
                    HWND target = DropTargetAt(at);
                    if (!OverListOrMain(target))
                    {
                        const bool accepts = target && (::GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
                        ::SetCursor(accepts ? ::LoadCursorA(g_srk.instance, MAKEINTRESOURCEA(IDC_DROP_OUTSIDE))
                                            : ::LoadCursor(nullptr, IDC_NO));
                        // The list box does not see movements outside, so they do not change its
                        // selection.
                        return 0;
                    }
                    s_dragState = (wParam & MK_CONTROL) ? 2 : 1;
                    SetDragCursor(s_dragState);
                }
            }
            break;
        case WM_LBUTTONUP:
        {
            const LRESULT result = ::CallWindowProcA(s_listProc, list, message, wParam, lParam);
            EndDrag(list);
            return result;
        }
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
            if (s_dragState)
            {
                // Cleared before the selection is restored, so if both messages arrive for one
                // cancelled drag, the second finds no drag and does nothing.
                s_dragState = 0;
                ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
                ::SendMessageA(list, LB_SETCURSEL, s_dragSource, 0);
            }
            break;
        case WM_RBUTTONDOWN:
            ShowEntryPopup(list, lParam);
            return 0;
        case WM_COMMAND:
            OnEntryCommand(list, LOWORD(wParam));
            return 0;
        case WM_MENUSELECT:
            OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        default:
            break;
        }
    }
    catch (...)
    {
        return 0;
    }
    return ::CallWindowProcA(s_listProc, list, message, wParam, lParam);
}

} // namespace

HWND CreatePlaylistList(HWND main)
{
    // LBS_HASSTRINGS makes the list box store the text itself although the lines are drawn by
    // OnDrawListLine; without it, inserting a string would store only the pointer.
    HWND list = ::CreateWindowA("listbox", "Playlist",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                                0, 0, 450, 250, main, reinterpret_cast<HMENU>(IDC_PLAYLIST), g_srk.instance, nullptr);
    if (list)
        s_listProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    return list;
}

// The request arrives while the list box is still being created, before its handle is returned, so
// the fallback repeats the creation size. The line height must be known by then, as a fixed-height
// list asks only once.
void OnMeasureListLine(MEASUREITEMSTRUCT* item)
{
    RECT client = {0, 0, 450, 250};
    if (g_srk.list)
        ::GetClientRect(g_srk.list, &client);
    item->itemWidth = client.right;
    item->itemHeight = g_srk.lineHeight;
}

void OnDrawListLine(const DRAWITEMSTRUCT* item)
{
    // An empty list with the focus asks for item -1; there is no line to read.
    if (static_cast<int>(item->itemID) == -1)
        return;
    CPlaylist& p = *g_srk.playlist;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    const int index = static_cast<int>(item->itemID);
    const bool end = p.IsEndLine(index);
    char text[kEntryChars + 1];
    p.LineText(index, text);
    int mode = 0;
    const int kind = end ? KindNone : CPlaylist::ParseEntry(text, &mode);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH back = ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    ::FillRect(dc, &r, back);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    // Columns are multiples of the character width. With a width of 8, the kind icon starts at 8,
    // the mode icon at 40 and the name at 104, while the number is centred on 80: one 16 pixels
    // wide starts at 72.
    const int w = g_srk.charWidth;
    const int x = r.left;
    if (!end)
    {
        char number[16];
        snprintf(number, sizeof number, "%d", index + 1);
        HGDIOBJ old = ::SelectObject(dc, g_srk.normalFont);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, number, static_cast<int>(strlen(number)), &size);
        ::TextOutA(dc, x + 10 * w - size.cx / 2, r.top, number, static_cast<int>(strlen(number)));
        ::SelectObject(dc, old);
        DrawIcon(dc, KindIcon(kind), x + w, r.top);
        if (mode == 0)
            DrawIcon(dc, IDB_MODE_AUTO, x + 5 * w, r.top);
        else if (mode == -1)
            DrawIcon(dc, IDB_MODE_KEY, x + 5 * w, r.top);
        else if (mode > 0)
            DrawIcon(dc, IDB_MODE_DELAY, x + 5 * w, r.top);
        int at = x + 13 * w;
        const bool fullPath = IsCommandChecked(IDM_SHOW_FULL_PATH);
        // The name is cut off before the extension is sought, so a dot in a folder name is not
        // mistaken for one. "set/v1.2/tune.mid" gives the folder "set\v1.2\", the base "tune" and
        // the extension ".mid".
        const char* slash = strrchr(text, '/');
        const char* name = slash ? slash + 1 : text;
        char folder[kEntryChars + 1] = "";
        if (slash)
        {
            memcpy(folder, text, static_cast<size_t>(name - text));
            folder[name - text] = 0;
            for (char* c = folder; *c; ++c)
                if (*c == '/')
                    *c = '\\';
        }
        char base[kEntryChars + 1];
        strcpy(base, name);
        char* dot = strrchr(base, '.');
        char extension[kEntryChars + 1] = "";
        if (dot)
        {
            strcpy(extension, dot);
            *dot = 0;
        }
        if (fullPath)
        {
            at = TextOut(dc, at, r.top, folder, g_srk.normalFont);
            at = TextOut(dc, at, r.top, base, g_srk.boldFont);
            at = TextOut(dc, at, r.top, extension, g_srk.normalFont);
        }
        else
            at = TextOut(dc, at, r.top, base, g_srk.boldFont);
        if (mode > 0)
        {
            char wait[64];
            // The resource string is the format, so every translation of it must take exactly one
            // int.
            snprintf(wait, sizeof wait, SrkString(IDS_WAIT_SECONDS), mode);
            TextOut(dc, at, r.top, wait, g_srk.normalFont);
        }
    }
    else
        TextOut(dc, w, r.top, text, g_srk.italicFont);
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
}

// Climbs from the window under the point to the nearest one that accepts files, since a child
// control often lies over the accepting window. If none accepts, the window at the point is
// returned, or null where there is none.
HWND DropTargetAt(POINT screen)
{
    HWND window = ::WindowFromPoint(screen);
    for (HWND w = window; w; w = ::GetParent(w))
        if (::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return w;
    return window;
}

// Imitates a file drop from the shell by building the memory block that WM_DROPFILES carries and
// posting it to the target.
bool DropEntryOnWindow(HWND target, POINT screen)
{
    if (!target || !g_srk.playlist)
        return false;
    char path[MAX_PATH + 1];
    strcpy(path, g_srk.playlist->EntryName(g_srk.playlist->Selection(), true, true));
    for (char* c = path; *c; ++c)
        if (*c == '/')
            *c = '\\';
    const size_t length = strlen(path);
    // 20 bytes of header, the path, and two zero bytes that end the path and the file list; a path
    // of 10 characters takes 32 bytes. The zero-filled allocation supplies the ending.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 20 + length + 2);
    if (!block)
        return false;
    BYTE* data = static_cast<BYTE*>(::GlobalLock(block));
    if (!data)
    {
        ::GlobalFree(block);
        return false;
    }
    POINT client = screen;
    ::ScreenToClient(target, &client);
    const LRESULT hit = ::SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    // The header holds the offset of the path, the point in client coordinates, 0 or 1 for inside
    // or outside the client area, and 0 for single-byte text.
    const DWORD header[5] = {20, static_cast<DWORD>(client.x), static_cast<DWORD>(client.y),
                             hit == HTCLIENT ? 0u : 1u, 0};
    memcpy(data, header, sizeof header);
    memcpy(data + 20, path, length);
    ::GlobalUnlock(block);
    // A posted block belongs to the receiver, which frees it; only a failed post leaves it to be
    // freed here.
    if (!::PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0))
    {
        ::GlobalFree(block);
        return false;
    }
    return true;
}

// Painting is off while the files are added, so the list does not flicker; turning it on again
// draws nothing by itself, hence the final invalidation. Files without an extension or of an
// unknown kind are skipped without a message.
void OnDropFiles(HDROP drop)
{
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, WM_SETREDRAW, FALSE, 0);
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        char path[MAX_PATH + 1];
        if (!::DragQueryFileA(drop, i, path, sizeof path))
            continue;
        const char* dot = strrchr(path, '.');
        if (!dot || CPlaylist::KindOfExtension(dot + 1) == KindNone)
            continue;
        p.m_bModified = true;
        p.AddFile(path);
        p.SelectAdjusted(p.Selection());
        if (p.HasEntries() && !p.m_bPlaying)
            EnableAllButtons(true);
    }
    ::DragFinish(drop);
    UpdateTitle(g_srk.main, g_srk.fileTitle);
    ::SendMessageA(g_srk.list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(g_srk.list, nullptr, TRUE);
}

void OnMenuSelect(UINT id, UINT flags, HMENU menu)
{
    // This pair of values is how Windows reports that the menu has closed.
    if (flags == 0xFFFF && !menu)
    {
        MsgLine(nullptr);
        return;
    }
    // For a submenu the id is only a position, so the flags rule it out. A command's help text is
    // the string resource with the command's own number, passed as an argument so that a percent
    // sign in it is not read as a format.
    if (id >= 40001 && !(flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)))
        MsgLine("%s", SrkString(static_cast<int>(id)));
    else if (id)
        MsgLine("");
}
