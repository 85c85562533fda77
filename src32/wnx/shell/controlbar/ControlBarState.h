// What the control bar's window keeps between messages: its controls, its
// docking, and the values last shown, so that only changes are redrawn.
#pragma once

#include "src32/wnx/shell/controlbar/ControlBarLayout.h"

class CTempoMap;

struct ControlBarState
{
    HWND controls[CB_CONTROL_COUNT] = {};
    HWND toolTips = nullptr;
    int dockState = ControlBarTop;
    int lastTempo = -1;
    int lastMeterTop = 4, lastMeterBottom = 2, lastKey = 0;
    int lastRatioIndex = -1;
    int lastRatioValues[3] = {-1, -1, -1};
    int lastScrollMeasure = -1;
    CTempoMap* tempoBeforeEdit = nullptr;
    UINT_PTR stretchTimer = 0;
};

ControlBarState& ControlBar();

// The last measure of the Now scroll range: the measure of the song's last
// event start when above 1, else 2.
int ControlBarLastMeasure();
void ResetControlBarScrollRange();
// WM_HSCROLL of the Now scroll bar; WM_VSCROLL of the tempo spin; the
// stretch timer; WM_COMMAND from a control; an update hint.
void OnControlBarNowScroll(int code, int thumb);
void OnControlBarTempoStep(int code);
void OnControlBarStretchTimer(HWND bar);
void OnControlBarCommand(HWND bar, int id, int code);
void OnControlBarHint(unsigned code, long value);
// Draws the meter/key at Now into the meter button.
void DrawControlBarMeter(const DRAWITEMSTRUCT& item);

// Posted to the bar after the focus moved into the frame: the bar is raised
// above the frame again (ControlBarStacking.cpp).
const UINT WM_CONTROLBARRESTACK = WM_APP + 3;
// The focus watch of the UI thread, from the bar's creation to its end.
void WatchFocusForControlBar();
void StopWatchingFocusForControlBar();
void OnControlBarRestack();
