/*
 * Draws the percussion staff and its notes, either for the preview window or straight into a
 * device context. The page hands over a content record through SetPercPreviewContent; on WM_PAINT
 * the window procedure passes it to PaintPercPreview. That function picks the fonts, lays out
 * staff and clef, then moves an x position rightwards note by note, with drawPreviewNote drawing
 * each note and its name. Measures derive from the note head's width and the staff space, so the
 * picture scales with the font.
 */
#include "src32/wnx/views/staff/dialogs/PercPreview.h"

#include <algorithm>

#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"

namespace
{

// Borrowed, and one pointer for the whole program: the record must outlive its use here, and be
// replaced or set to null before it is destroyed. Setting it does not repaint the window.
const PercPreviewContent* Shown = nullptr;

// Packs the three properties into one byte; the masks keep a value that is too large from spilling
// into its neighbour's bits.
uint8_t percFlags(int head, int artic, int circled)
{
    return static_cast<uint8_t>((head & PercHeadMask) | ((artic << PercArticShift) & PercArticMask) |
                                (circled ? PercCircled : 0));
}

// Rounds to the nearest integer, halves upwards, for values that are not negative: 10 * 1 / 4 is
// (20 + 4) / 8 = 3.
int roundedMulDiv(int value, int numerator, int denominator)
{
    return (value * numerator * 2 + denominator) / (2 * denominator);
}

// One quarter note of the preview at x on the staff, with the key's name
// word-wrapped in a box under the staff.
void drawPreviewNote(HDC dc, const StaffInk& ink, const StaffRecord& staff, int x, int display, uint8_t flags,
                     COLORREF colour, const std::string& name)
{
    const int hw = ink.headWidth(), sp = ink.staffSpace();
    NoteRecord note{};
    note.step = NoteToStaffPitch(display, 0, 0) & 0xFF;
    note.accidental = AccidentalHidden | ' ';
    note.percFlags = flags;
    DrawStaffNote(dc, ink, staff, note, 8, x, x, 0, colour, true, StemUpForSteps(note.step, note.step, staff), false);
    if (name.empty() || !ink.fonts.lyric)
        return;
    const int bottomLine = staff.topLineY + (staff.clef == ClefPercussionOneLine ? 0 : 4 * sp);
    const int top = bottomLine + sp * 3 / 2;
    // The box is five head widths wide and centred on the head. With a head of 10 it runs from x -
    // 20 to x + 30, and as notes stand 60 apart, a gap of 10 stays between neighbouring names.
    RECT box = {x + hw / 2 - 5 * hw / 2, top, x + hw / 2 + 5 * hw / 2, top + 6 * sp};
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, ink.fonts.lyric);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, name.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::RestoreDC(dc, saved);
}

// Cuts the name to 31 characters first and then drops trailing blanks, so a cut that ends on a
// space leaves none behind. A key outside the list gives an empty string, for which
// drawPreviewNote draws no text.
std::string trimmedName(const PercPreviewContent& c, int key)
{
    if (key < 0 || key >= static_cast<int>(c.keyNames.size()))
        return std::string();
    std::string name = c.keyNames[static_cast<size_t>(key)].substr(0, 31);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return name;
}

void paintWindow(HWND window)
{
    PAINTSTRUCT ps;
    // BeginPaint runs even with nothing to show, because it validates the update region; without
    // it Windows would keep sending WM_PAINT.
    HDC dc = ::BeginPaint(window, &ps);
    if (Shown)
    {
        RECT client = {};
        ::GetClientRect(window, &client);
        PaintPercPreview(dc, client, *Shown);
    }
    ::EndPaint(window, &ps);
}

} // namespace

void SetPercPreviewContent(const PercPreviewContent* content)
{
    Shown = content;
}

LRESULT PercPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        paintWindow(window);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The returned positions are relative to the area's left edge. The list is empty when there is no
// layout or the fonts cannot be made; otherwise it ends with the default binding's note.
std::vector<int> PaintPercPreview(HDC dc, const RECT& area, const PercPreviewContent& c)
{
    std::vector<int> xs;
    if (!c.layout)
        return xs;
    // The view's fonts, or fonts of the preview's own for this paint.
    StaffFonts own;
    StaffGlyphMetrics ownMetrics{};
    const StaffFonts* fonts = c.fonts;
    const StaffGlyphMetrics* metrics = c.metrics;
    // The view's fonts are used only if the metrics and the notation font come with them;
    // otherwise both fonts and metrics are made here, so the two always match.
    if (!fonts || !metrics || !fonts->notation)
    {
        if (!CreateStaffFonts(own, ownMetrics, dc, c.pointSize))
        {
            DeleteStaffFonts(own);
            return xs;
        }
        fonts = &own;
        metrics = &ownMetrics;
    }
    const StaffInk ink{*metrics, *fonts};
    const int hw = ink.headWidth(), sp = ink.staffSpace();
    const int saved = ::SaveDC(dc);
    ::SetWindowOrgEx(dc, -area.left, -area.top, nullptr);
    const int width = area.right - area.left, height = area.bottom - area.top;

    // The staff: its top line centred for one or five lines.
    StaffRecord staff{};
    staff.clef = c.clef == ClefPercussionOneLine ? ClefPercussionOneLine : ClefPercussionFiveLine;
    // Five lines span eight steps, so the bottom one lies at 10 - 8 = 2 above middle C, the same
    // step as the single line. A display note therefore keeps its distance from that line under
    // either clef.
    staff.topLineStep = MiddleCStep() + (staff.clef == ClefPercussionOneLine ? 2 : 10);
    const int span = staff.clef == ClefPercussionOneLine ? 0 : 4 * sp;
    // One space higher than the exact middle, which leaves more room for the names beneath. With
    // height 100 and space 8, five lines start at (100 - 32) / 2 - 8 = 26.
    staff.topLineY = (height - span) / 2 - sp;
    const int lines = staff.clef == ClefPercussionOneLine ? 1 : 5;
    const int left = hw / 2;
    for (int k = 0; k < lines; ++k)
        DrawBlackRect(dc, left, staff.topLineY + k * sp, width, staff.topLineY + k * sp + 1);
    if (lines == 5)
        DrawBlackRect(dc, left, staff.topLineY, left, staff.topLineY + 4 * sp + 1);
    else
        DrawBlackRect(dc, left, staff.topLineY - sp, left, staff.topLineY + sp + 1);

    // The percussion clef of five lines: two bars from the second line to
    // the fourth.
    int x;
    if (lines == 5)
    {
        const int b = roundedMulDiv(hw, 1, 4);
        const int bar1 = left + roundedMulDiv(hw, 2, 3);
        const int bar2 = bar1 + 2 * b;
        DrawBlackRect(dc, bar1, staff.topLineY + sp, bar1 + b, staff.topLineY + 3 * sp);
        DrawBlackRect(dc, bar2, staff.topLineY + sp, bar2 + b, staff.topLineY + 3 * sp);
        // With a head of 10, left is 5, the bars are 3 wide and start at 12 and 18, and the first
        // note stands at 18 + 20 + 3 = 41.
        x = bar2 + 2 * hw + b;
    }
    else
        x = 2 * hw + hw / 2;

    // Every key bound at or above the selected key's line, line by line in
    // the list's order; the selected key in the "Values" colour.
    const CPercLayout& layout = *c.layout;
    // Without a selection the default binding's own key stands in, and it may itself be bound.
    const int key = c.selectedKey >= 0 ? c.selectedKey : layout.GetDefaultRealPitch();
    const bool bound = layout.IsMappedRealPitch(key) != 0;
    if (bound)
    {
        const int from = layout.GetDisplayPitch(key, nullptr, nullptr, nullptr);
        // Several keys can share one line, and each gets its own note. If the selected key is on
        // 60 together with another key, and one more is on 64, three notes are drawn and then the
        // default. An unbound key skips the loop, leaving the default alone.
        for (int display : c.displayNotes)
        {
            if (display < from || !layout.IsMappedDisplayPitch(display))
                continue;
            const int count = layout.GetRealPitchCount(display);
            for (int n = 0; n < count; ++n)
            {
                int head = 0, artic = 0, circled = 0;
                const int real = layout.GetRealPitch(display, n, &head, &artic, &circled);
                drawPreviewNote(dc, ink, staff, x, display, percFlags(head, artic, circled),
                                real == key ? c.selectedColour : 0, trimmedName(c, real));
                xs.push_back(x);
                x += 6 * hw;
            }
        }
    }
    // Last the default binding, lit when the selected key sounds through it.
    int head = 0, artic = 0, circled = 0;
    const int display = layout.GetDefaultDisplayPitch(&head, &artic, &circled);
    // Exactly one of the two cases applies: a bound key is coloured in the loop above and the
    // default stays black (0), while an unbound key colours the default.
    drawPreviewNote(dc, ink, staff, x, display, percFlags(head, artic, circled), bound ? 0 : c.selectedColour,
                    c.defaultText);
    xs.push_back(x);
    ::RestoreDC(dc, saved);
    DeleteStaffFonts(own);
    return xs;
}
