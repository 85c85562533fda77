// What the marker and meter/key views share: their child controls made from
// a table of rows (the row number is the control id), the interface font's
// character cell that sizes them, a saved placement of exactly 44 bytes,
// and the keys of their list box.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <vector>

class CFile;

// One child control; x, y, width and height are filled from the character
// cell before the controls are made (the list box's are set on WM_SIZE).
struct ListViewChildRow
{
    const char* windowClass;
    int captionId; // 0: no caption
    DWORD style;   // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    int x, y, width, height;
};

// The interface font and its average character width and height.
struct CharCell
{
    HFONT font;
    int cw;
    int ch;
};
CharCell InterfaceCharCell();

// Places the buttons of rows 1 to count - 1 in a column at the left, one
// every two character heights from top.
void LayoutListButtons(ListViewChildRow* rows, int count, int top);

// Registers a view's window class (arrow cursor, button-face background).
int RegisterListViewClass(const char* name, WNDPROC procedure, const char* icon);

// The selected items of a multiple-selection list box, ascending.
std::vector<int> SelectedListItems(HWND list);

// What selecting items of a view's list of timed entries does: Now moves to
// the entry at the caret (unless the song plays) and the application's time
// selection covers the selected entries, from the first to just before the
// entry after the last, or to the song's last event when the last entry is
// selected; the other views hear of it.
void SelectEntryTimes(HWND view, int caret, const std::vector<int>& selected, int count,
                      const std::function<long(int)>& timeOf);

// Creates the rows' controls as children of parent with the font; false
// when one cannot be made.
bool CreateListViewChildren(HWND parent, const ListViewChildRow* rows, int count, HFONT font);

// The view window's placement as the 44-byte record; 1 when written whole.
int SaveWindowPlacementRecord(HWND window, CFile* file);
// Reads a 44-byte record (length must be 44 and read whole); false when it
// cannot be read, else fills placement.
bool ReadWindowPlacementRecord(CFile* file, long length, WINDOWPLACEMENT* placement);

// Keys of a view's list box: Enter, Insert and Delete map to the view's
// Change, Add and Delete buttons. A key down is posted to the view as that
// button's command when enabled (and allowed), else it beeps; characters go
// first to the view's mnemonics. Returns true when the message was handled.
struct ListKeyButtons
{
    int change;
    int add;
    int remove;
};
bool HandleListViewKey(HWND view, UINT message, WPARAM wParam, const ListKeyButtons& buttons, bool allowed);

// "%s" texts of the program's string table ("" when missing).
const char* ListViewString(int id);
