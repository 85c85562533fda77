// What the mouse does to each widget kind: buttons toggle on the press,
// knobs and sliders preview the value under the pointer, take it on a
// click and follow a drag (a slider steps one value per pixel where its
// range is finer than its track). Called by the panel's client window for
// available widgets only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CPanelView;
class CWidget;

void WidgetButtonDown(CPanelView& view, HWND window, CWidget* widget, int doubleClick, int x, int y, UINT keys);
void WidgetMouseMove(CPanelView& view, HWND window, CWidget* widget, int x, int y, UINT keys, int force);
void WidgetButtonUp(CPanelView& view, HWND window, CWidget* widget, int x, int y, UINT keys);
void WidgetMouseLeave(CPanelView& view, HWND window, CWidget* widget);
