/*
 * Creates the GDI fonts of a staff view and measures the notation glyphs that set the scale for
 * the rest. CreateStaffFonts makes the notation font first, has it measured, and derives the text
 * font heights from the resulting staff space, so that order is fixed. Each glyph is measured by
 * an outline query, or failing that from a bitmap drawing, and converted to logical units. The
 * StaffFonts struct owns the handles until DeleteStaffFonts frees them.
 */
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"

#include <cstring>
#include <vector>

#include "src32/wnx/shell/errors/ErrorBox.h"

namespace
{
HFONT TextFont(int height, int weight, bool italic)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    return ::CreateFontIndirectA(&lf);
}

// A device-to-logical conversion of a size, relative to device point (0, 0).
void DeviceSizeToLogical(HDC dc, LONG* cx, LONG* cy)
{
    // Converting the origin as well and subtracting it cancels any window or viewport offset, so
    // only scale and axis direction remain; a size may come back negative.
    POINT p[2] = {{0, 0}, {*cx, *cy}};
    ::DPtoLP(dc, p, 2);
    *cx = p[1].x - p[0].x;
    *cy = p[1].y - p[0].y;
}

// The bitmap fallback: the glyph drawn into a monochrome bitmap, its inked
// rows found. Used on devices without TrueType outlines.
bool BitmapBlackBox(HDC dc, char character, GLYPHMETRICS* box)
{
    SIZE extent{};
    if (!::GetTextExtentPoint32A(dc, &character, 1, &extent) || extent.cx <= 0 || extent.cy <= 0)
        return false;
    HDC memory = ::CreateCompatibleDC(dc);
    if (!memory)
        return false;
    bool ok = false;
    HBITMAP bitmap = ::CreateBitmap(extent.cx, extent.cy, 1, 1, nullptr);
    if (bitmap)
    {
        HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
        // The font is only borrowed from dc. Both old objects are selected back before the bitmap
        // is deleted, since GDI does not delete a bitmap that is still selected.
        HGDIOBJ oldFont = ::SelectObject(memory, ::GetCurrentObject(dc, OBJ_FONT));
        ::PatBlt(memory, 0, 0, extent.cx, extent.cy, WHITENESS);
        ::SetTextColor(memory, RGB(0, 0, 0));
        ::SetBkMode(memory, TRANSPARENT);
        ::SetTextAlign(memory, TA_LEFT | TA_TOP);
        ::TextOutA(memory, 0, 0, &character, 1);
        TEXTMETRICA tm{};
        ::GetTextMetricsA(memory, &tm);
        // GetBitmapBits returns rows padded to whole 16-bit words: a width of 17 gives (17 + 15) /
        // 16 * 2 = 4 bytes.
        const int stride = ((extent.cx + 15) / 16) * 2;
        std::vector<unsigned char> bits(static_cast<size_t>(stride) * extent.cy);
        if (::GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()))
        {
            // Padding bits at the end of each row count as background (1).
            const int padding = stride * 8 - extent.cx;
            int first = -1, last = -1;
            for (int row = 0; row < extent.cy; ++row)
            {
                unsigned char* line = &bits[static_cast<size_t>(row) * stride];
                if (padding)
                {
                    for (int b = extent.cx; b < stride * 8; ++b)
                        line[b / 8] |= static_cast<unsigned char>(0x80 >> (b % 8));
                }
                bool ink = false;
                for (int i = 0; i < stride && !ink; ++i)
                    ink = line[i] != 0xFF;
                if (ink)
                {
                    if (first < 0)
                        first = row;
                    last = row;
                }
            }
            if (first >= 0)
            {
                // Only the rows are trimmed to the ink; the width is the full text extent of the
                // character.
                box->gmBlackBoxX = static_cast<UINT>(extent.cx);
                box->gmBlackBoxY = static_cast<UINT>(last - first + 1);
                box->gmptGlyphOrigin.x = 0;
                // Height of the first inked row above the baseline: an ascent of 20 with ink from
                // row 5 gives 15.
                box->gmptGlyphOrigin.y = tm.tmAscent - first;
                box->gmCellIncX = static_cast<short>(extent.cx);
                box->gmCellIncY = 0;
                ok = true;
            }
        }
        ::SelectObject(memory, oldFont);
        ::SelectObject(memory, oldBitmap);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    return ok;
}
} // namespace

HFONT CreateNotationFont(int height)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    std::strcpy(lf.lfFaceName, "VlwNote");
    return ::CreateFontIndirectA(&lf);
}

bool GetGlyphBlackBox(HDC dc, char character, GLYPHMETRICS* box)
{
    *box = GLYPHMETRICS{};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // With GGO_METRICS and no buffer only the metrics are filled. The cast keeps codes above 127
    // from being sign-extended.
    bool ok = ::GetGlyphOutlineA(dc, static_cast<unsigned char>(character), GGO_METRICS, box, 0, nullptr,
                                 &identity) != GDI_ERROR;
    if (!ok)
        ok = BitmapBlackBox(dc, character, box);
    if (!ok)
    {
        *box = GLYPHMETRICS{};
        return false;
    }
    // Outline metrics come in device units, so they need converting unless the mapping mode is
    // MM_TEXT.
    if (::GetMapMode(dc) != MM_TEXT)
    {
        LONG bx = static_cast<LONG>(box->gmBlackBoxX), by = static_cast<LONG>(box->gmBlackBoxY);
        DeviceSizeToLogical(dc, &bx, &by);
        // An upward y axis turns heights negative, but the box fields are unsigned, so the
        // magnitude is stored; origin and cell increments keep their signs.
        box->gmBlackBoxX = static_cast<UINT>(bx < 0 ? -bx : bx);
        box->gmBlackBoxY = static_cast<UINT>(by < 0 ? -by : by);
        DeviceSizeToLogical(dc, &box->gmptGlyphOrigin.x, &box->gmptGlyphOrigin.y);
        LONG ix = box->gmCellIncX, iy = box->gmCellIncY;
        DeviceSizeToLogical(dc, &ix, &iy);
        box->gmCellIncX = static_cast<short>(ix);
        box->gmCellIncY = static_cast<short>(iy);
    }
    return true;
}

void GetGlyphSize(HDC dc, char character, int* width, int* height)
{
    GLYPHMETRICS box;
    GetGlyphBlackBox(dc, character, &box); // a zero box when it fails
    *width = static_cast<int>(box.gmBlackBoxX);
    *height = static_cast<int>(box.gmBlackBoxY);
}

void MeasureStaffGlyphs(HDC dc, HFONT notation, StaffGlyphMetrics& g)
{
    HGDIOBJ old = ::SelectObject(dc, notation);
    StaffGlyphSize* sizes[] = {&g.doubleFlat, &g.halfHead, &g.blackHead, &g.sharp, &g.bassClef, &g.wholeHead, &g.pedal};
    // Paired by index with the sizes above, so both lists must keep the same order and length.
    const char codes[] = "ahq#?wP";
    for (int i = 0; i < 7; ++i)
        GetGlyphSize(dc, codes[i], &sizes[i]->width, &sizes[i]->height);
    ::SelectObject(dc, old);
}

int CreateStaffFonts(StaffFonts& fonts, StaffGlyphMetrics& metrics, HDC dc, int pointSize)
{
    if (!(::GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT))
    {
        ErrorBoxId(StaffNoGraphicsPrinterStringId);
        return 0;
    }
    if (pointSize < 7)
        pointSize = 7;
    if (pointSize > 128)
        pointSize = 128;
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    // A negative height asks for character height rather than cell height; 26 points at 96 dpi
    // give MulDiv(26, 96, 72) = 35, passed as -35.
    fonts.notation = CreateNotationFont(-::MulDiv(pointSize, dpi, 72));
    if (!fonts.notation)
        return 0;
    MeasureStaffGlyphs(dc, fonts.notation, metrics);
    const int space = metrics.staffSpace();
    // MulDiv rounds to nearest: a staff space of 9 gives 13.5, hence a height of -14.
    if (!(fonts.staffName = TextFont(-::MulDiv(space, 3, 2), 600, false)))
        return 0;
    if (!(fonts.tuplet = TextFont(-2 * space, 600, true)))
        return 0;
    if (!(fonts.lyric = TextFont(-::MulDiv(space, 3, 2), 400, false)))
        return 0;
    if (!(fonts.expression = TextFont(-::MulDiv(space, 4, 2), 0, true)))
        return 0;
    // A cell height cached for earlier fonts no longer applies, so it goes back to unknown.
    fonts.textCellHeight = -1;
    fonts.dynamics = TextFont(-::MulDiv(space, 4, 2), 700, true);
    return fonts.dynamics ? 1 : 0;
}

void DeleteStaffFonts(StaffFonts& fonts)
{
    // Handles are nulled after deletion, so a second call or a partly filled struct does no harm.
    // None may still be selected into a DC.
    for (HFONT* f : {&fonts.notation, &fonts.staffName, &fonts.tuplet, &fonts.lyric, &fonts.expression, &fonts.dynamics})
        if (*f)
        {
            ::DeleteObject(*f);
            *f = nullptr;
        }
}
