// The percussion bindings page's preview (window class "SV.5"): the track's
// percussion staff with a quarter note for every key bound at or above the
// selected key's line, each with its head, symbol and circle and the
// instrument's name of the key beneath, and last the default binding.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

class CPercLayout;
struct StaffFonts;
struct StaffGlyphMetrics;

// What the preview shows: the layout, the key selected in the page's MIDI
// note list (-1 none: the default binding's key), the display notes of the
// page's list in its order, the staff's clef (126 one line, 127 five
// lines), and the key names of the track's instrument (empty: none).
struct PercPreviewContent
{
    const CPercLayout* layout = nullptr;
    int selectedKey = -1;
    std::vector<int> displayNotes;
    int clef = 127;
    std::vector<std::string> keyNames; // 128 names, or none
    std::string defaultText;           // "(default)"
    // The staff view's fonts and glyph metrics when the page was opened
    // from one; else the preview makes fonts of this size for itself.
    const StaffFonts* fonts = nullptr;
    const StaffGlyphMetrics* metrics = nullptr;
    int pointSize = 26;
    COLORREF selectedColour = RGB(0, 0, 255); // colour element "Values"
};

// Where the preview window finds what to draw: the page sets it while it
// runs (null: the window stays white).
void SetPercPreviewContent(const PercPreviewContent* content);

// The window procedure of "SV.5".
LRESULT PercPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the preview into a rectangle of a device context (the window's
// paint, or a picture in a test); the notes' x, left to right.
std::vector<int> PaintPercPreview(HDC dc, const RECT& area, const PercPreviewContent& content);
