/*
 * Splits the frame's client area by subtraction: the status strip's height comes off the bottom
 * first, then a docked bar takes its side from what is left for the MDI client. The bar's place
 * comes from the caller; ControlBarPlacement is the replaceable source for it.
 */
#include "src32/wnx/shell/frame/FrameLayout.h"

#include <algorithm>

#include "src32/wnx/shell/controlbar/ControlBar.h"

namespace {

// The control bar's own answer: docked at the top (state 16) or the bottom
// (state 17) with its size; floating while there is no bar.
ControlBarPlace placeOfTheControlBar()
{
    ControlBarPlace place;
    if (!ControlBarWindow)
        return place;
    const int state = GetControlBarSize(&place.width, &place.height);
    if (state == 16)
        place.dock = ControlBarTop;
    else if (state == 17)
        place.dock = ControlBarBottom;
    return place;
}

} // namespace

ControlBarPlace (*ControlBarPlacement)() = placeOfTheControlBar;

int StatusStripHeight(int menuHeight)
{
    // A quarter more than the menu, in whole pixels: 20 gives 25, 19 gives 23.
    return menuHeight * 5 / 4;
}

FrameLayout ComputeFrameLayout(int width, int height, const ControlBarPlace& bar, int menuHeight)
{
    FrameLayout layout;
    RECT& client = layout.client;
    client = {0, 0, width, height - StatusStripHeight(menuHeight)};
    // A floating bar takes no room, so controlBar stays empty and docked false.
    if (bar.dock == ControlBarFloating)
        return layout;

    layout.docked = true;
    const int barWidth = std::min(bar.width, width);
    const int barHeight = std::min(bar.height, height);
    int x = 0, y = 0;
    switch (bar.dock)
    {
    case ControlBarTop:
        client.top += barHeight;
        break;
    // With height 600, strip 25 and bar 40, the client ends at 535 and the bar covers 535 to 575.
    case ControlBarBottom:
        client.bottom -= barHeight;
        y = client.bottom;
        break;
    case ControlBarLeft:
        client.left += barWidth;
        break;
    case ControlBarRight:
        client.right -= barWidth;
        x = client.right;
        break;
    default:
        break;
    }
    layout.controlBar = {x, y, x + barWidth, y + barHeight};
    return layout;
}
