// What the marker and meter/key views share: their child controls made from
// a table of rows (the row number is the control id), the interface font's
// character cell that sizes them, a saved placement of exactly 44 bytes,
// and the keys of their list box.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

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
