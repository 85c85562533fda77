// The six owner-drawn bitmap buttons of the main window: their table, the
// two faces and the glyphs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct SrkButton
{
    HWND window;
    int id, x, y, width, height;
    HBITMAP glyph;
    int tipString;
};
extern SrkButton g_buttons[6];

// Loads the faces (by the screen's colour count) and the glyphs and makes
// the buttons; false when a button could not be made.
bool CreateButtons(HWND main);
void DestroyButtonBitmaps();
// Whether the faces of a 16-colour screen are in use.
bool UsesSixteenColourFaces();
// Draws button id into dc (its own when null); returns whether the button is
// enabled. A disabled button is drawn only when disabled asks for it.
BOOL DrawButtonFace(HWND main, int id, bool down, bool disabled, HDC dc = nullptr);
// The owner-draw message of a button.
void OnDrawButton(HWND main, const DRAWITEMSTRUCT* item);
