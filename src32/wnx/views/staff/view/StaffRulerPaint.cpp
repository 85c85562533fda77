// The staff ruler's picture: two rules over the marker strip, the marker
// flags, then the measure band with each shown measure's number, its beat
// ticks and its bar, and the selection band inverted over it.
#include <algorithm>
#include <cstdio>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"
#include "src32/wnx/views/staff/view/StaffView.h"

namespace {

// The pen stays selected in dc afterwards, so PaintRuler restores the DC before it deletes its
// pens. LineTo leaves out the end point.
void staffRulerLine(HDC dc, HPEN pen, int x1, int y1, int x2, int y2)
{
    ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// A 3-D line: shadow at x, highlight at x + 1.
void ridge(HDC dc, HPEN shadow, HPEN highlight, int x, int top, int bottom)
{
    staffRulerLine(dc, shadow, x, top, x, bottom);
    staffRulerLine(dc, highlight, x + 1, top, x + 1, bottom);
}

} // namespace

// Measured up from the bottom, so the band keeps its height whatever the strip above it takes.
// With LineHeight 16 and a bottom of 50, MulDiv gives 6 and the top is 50 - 6 - 16 = 28.
// InvertRulerSelection uses the same value, which keeps the inverted band on the painted one.
int RulerMeasureBandTop(int rulerBottom)
{
    const int ch = std::max(LineHeight, 8);
    return rulerBottom - ::MulDiv(ch, 4, 10) - ch;
}

void CStaffView::PaintRuler(HDC dc, const RECT& paint)
{
    if (!m_rulerWnd)
        return;
    RECT client = {};
    ::GetClientRect(m_rulerWnd, &client);
    const int ch = std::max(LineHeight, 8);
    const int b = client.bottom;
    // RestoreDC later puts the original pen back. A pen still selected in a DC must not be
    // deleted.
    const int saved = ::SaveDC(dc);
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::SelectObject(dc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT));

    staffRulerLine(dc, shadow, client.left, 1, client.right, 1);
    staffRulerLine(dc, highlight, client.left, 2, client.right, 2);
    staffRulerLine(dc, highlight, client.left, StaffSizes.rulerMarkerHeight, client.right, StaffSizes.rulerMarkerHeight);

    DrawRulerMarkers(this, dc, paint);

    const int bandTop = RulerMeasureBandTop(b);
    const int bandBottom = bandTop + ch;
    const RECT band = {client.left, bandTop, client.right, b};
    RECT meet = {};
    if (m_layout.song && ::IntersectRect(&meet, &band, &paint))
    {
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        const StaffPage& page = m_layout.page;
        const int hw2 = m_layout.headWidth() / 2;
        const int firstMeasure = m_layout.song->GetMeterMap()->Tick2Meas(m_layout.firstTime);
        // The slot count is capped so that j stays below StaffMeasureSlots.
        const int lastSlot = std::min(page.lastSlot, static_cast<int>(StaffMeasureSlots) - 1);
        for (int j = 0; j <= lastSlot; ++j)
        {
            // Slot 0 holds the measure before the first shown one.
            const int n = firstMeasure - 1 + j;
            // When the page starts in measure 1, slot 0 would be measure 0, which does not exist.
            if (n <= 0)
                continue;
            const MeasureRecord& m = page.measures[j];
            const int x0 = hw2 + m.x - m_layout.originX;
            // A unit is a 32nd of wholeWidth, and adding 16 before the shift rounds to the nearest
            // pixel: 5 units at width 100 give 516 >> 5 = 16.
            auto xOfUnits = [&](int units) { return x0 + ((units * m.wholeWidth + 16) >> 5); };
            const int endX = xOfUnits(m.Units());
            if (endX < paint.left || x0 > paint.right + 1)
                continue;
            // Starts one beat in, since the bar itself is drawn below: 8 units a beat in a measure
            // of 32 give ticks at 8, 16 and 24. The test u > 0 keeps a beat of 0 units from
            // looping forever.
            for (int u = m.unitsPerBeat; u > 0 && u < m.Units(); u += m.unitsPerBeat)
                ridge(dc, shadow, highlight, xOfUnits(u), bandBottom + 1, b);
            char number[16];
            const int length = std::snprintf(number, sizeof number, " %u", static_cast<unsigned>(n));
            RECT text = {x0, bandTop, endX, bandBottom};
            ::DrawTextA(dc, number, length, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            staffRulerLine(dc, shadow, x0 + 2, bandBottom - 1, endX - hw2, bandBottom - 1);
            staffRulerLine(dc, highlight, x0 + 1, bandBottom, endX - hw2, bandBottom);
            ridge(dc, shadow, highlight, x0, bandTop + ch / 3, b);
        }
    }
    ::RestoreDC(dc, saved);
    ::DeleteObject(shadow);
    ::DeleteObject(highlight);
    // Inversion works on the pixels already there, so it comes after all other drawing, and a
    // second call would take the band away again.
    InvertRulerSelection(dc);
}
