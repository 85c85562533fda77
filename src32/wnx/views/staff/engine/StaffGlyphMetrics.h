// Sizes of the notation font's glyphs that the layout spaces notes with:
// the black boxes of seven glyphs, measured from the view's notation font.
#pragma once

struct StaffGlyphSize
{
    int width;
    int height;
};

struct StaffGlyphMetrics
{
    StaffGlyphSize doubleFlat;
    StaffGlyphSize halfHead;
    StaffGlyphSize blackHead;
    StaffGlyphSize sharp;
    StaffGlyphSize bassClef;
    StaffGlyphSize wholeHead;
    StaffGlyphSize pedal;

    // The black note head's width and the distance between two staff lines.
    int headWidth() const { return blackHead.width; }
    int staffSpace() const { return blackHead.height; }
};
