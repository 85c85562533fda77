// Where the frame puts its three windows: the MDI client, the control bar
// (docked on one side or floating) and the status strip at the bottom.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

enum ControlBarDock
{
    ControlBarFloating,
    ControlBarTop,
    ControlBarBottom,
    ControlBarLeft,
    ControlBarRight
};

struct ControlBarPlace
{
    ControlBarDock dock = ControlBarFloating;
    int width = 0, height = 0;
};

// The control bar's dock side and size as the control bar knows them
// (tests put their own in).
extern ControlBarPlace (*ControlBarPlacement)();

struct FrameLayout
{
    RECT client = {};     // the MDI client, in the frame's client area
    RECT controlBar = {}; // the docked control bar, in the frame's client area
    bool docked = false;
};

// The height of the status strip for a menu height.
int StatusStripHeight(int menuHeight);

FrameLayout ComputeFrameLayout(int width, int height, const ControlBarPlace& bar, int menuHeight);
