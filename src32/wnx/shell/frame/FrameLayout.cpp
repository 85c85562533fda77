#include "src32/wnx/shell/frame/FrameLayout.h"

#include <algorithm>

ControlBarPlace (*ControlBarPlacement)() = [] { return ControlBarPlace(); };

int StatusStripHeight(int menuHeight)
{
    return menuHeight * 5 / 4;
}

FrameLayout ComputeFrameLayout(int width, int height, const ControlBarPlace& bar, int menuHeight)
{
    FrameLayout layout;
    RECT& client = layout.client;
    client = {0, 0, width, height - StatusStripHeight(menuHeight)};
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
