// Draws note boxes on one device context in one style: selects its pens
// and brushes when made and puts the old ones back (deleting the pens it
// made) when it ends.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class NoteDrawer
{
public:
    enum Style
    {
        Box = 0,       // raised boxes; black when selected
        Drum = 1,      // diamonds through the box's side midpoints
        Recording = 2  // plain boxes in the events pen; no selection
    };
    NoteDrawer(HDC dc, Style style);
    ~NoteDrawer();
    NoteDrawer(const NoteDrawer&) = delete;
    NoteDrawer& operator=(const NoteDrawer&) = delete;

    // All four coordinates are kept to -32768..32767 first.
    void Draw(int left, int top, int right, int bottom, bool selected);

private:
    HDC m_dc;
    Style m_style;
    HPEN m_highlight = nullptr;
    HPEN m_shadow = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
};
