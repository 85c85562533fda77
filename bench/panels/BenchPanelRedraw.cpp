// Times a full redraw of a panel of 500 widgets (knobs, sliders, buttons,
// LEDs and meters in 50 columns of 10) into a memory picture, beside a
// plain copy of the same area, and prints both and the ratio.
// Usage: bench_panel_redraw [widgets] (default 500).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BenchTiming.h"
#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"
#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

// The host, the bitmap drawing and the widget factories are set up before the first widget is
// created. Both timed steps then work on memory pictures, so nothing is drawn on the screen.
int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    SetPanelHost(PanelHost());
    InstallPanelBitmapDrawing();
    InitWidgetFactories();
    CPanelModel panel;
    // With ten widgets to a column, the five kinds come twice in each full column and every row
    // holds a single kind.
    const int kinds[] = {WidgetKnob, WidgetSlider, WidgetButton, WidgetLed, WidgetMeter};
    const int width = 48, height = 64;
    for (int i = 0; i < count; ++i)
    {
        CWidget* widget = CreateWidgetOfKind(kinds[i % 5], &panel, panel.GetRootCluster());
        widget->SetPortNumber(0);
        widget->SetLabel("Level");
        widget->valueTextHeight = 12;
        widget->labelTextHeight = 12;
        // Columns fill from top to bottom: widget 23 goes to column 2, row 3, at x = 96 and y =
        // 192.
        widget->SetBounds((i / 10) * width, (i % 10) * height, width, height);
        // The values differ from widget to widget but stay within 0 to 127: widget 130 gets 2.
        widget->StoreValueRaw(i % 128);
    }
    // The extra column makes room for an unfinished one: 505 widgets need 51 columns. An exact
    // multiple leaves it empty, so 500 widgets give 2448 by 640 pixels.
    panel.GetRootCluster()->SetBounds(0, 0, (count / 10 + 1) * width, 10 * height);
    const PanelRect all = panel.GetRootCluster()->bounds;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield another monochrome one.
    HBITMAP bits = ::CreateCompatibleBitmap(screen, all.right, all.bottom);
    // The previous bitmap is kept to be selected back at the end, since a bitmap cannot be deleted
    // while it is selected into a context.
    HGDIOBJ old = ::SelectObject(dc, bits);
    HDC copy = ::CreateCompatibleDC(screen);
    HBITMAP copyBits = ::CreateCompatibleBitmap(screen, all.right, all.bottom);
    HGDIOBJ oldCopy = ::SelectObject(copy, copyBits);
    const double redraw = SecondsPerCall([&] { PaintWidget(dc, panel.GetRootCluster(), nullptr, POINT{0, 0}); });
    // Copies the picture the redraw has just painted, between two bitmaps of the same size and
    // format.
    const double blit = SecondsPerCall([&] { ::BitBlt(copy, 0, 0, all.right, all.bottom, dc, 0, 0, SRCCOPY); });
    std::printf("full redraw of %d widgets (%dx%d): %.3f ms\n", count, all.right, all.bottom, redraw * 1000.0);
    std::printf("plain copy of the same area: %.3f ms\n", blit * 1000.0);
    std::printf("ratio: %.1f\n", blit > 0 ? redraw / blit : 0.0);
    ::SelectObject(copy, oldCopy);
    ::DeleteObject(copyBits);
    ::DeleteDC(copy);
    ::SelectObject(dc, old);
    ::DeleteObject(bits);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    TermWidgetFactories();
    return 0;
}
