// Drawing the widgets of a panel into a prepared device context (the
// panel's scroll origin applied, the halftone palette selected): the
// common parts every kind shares (frame, background, value number, label,
// the hatch of an unavailable widget) and each kind's face.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CWidget;

// Paints the widget (and a cluster's children) when it is shown and, with
// an update rectangle in window coordinates, meets it; origin is the
// panel's scroll origin.
void PaintWidget(HDC dc, CWidget* widget, const RECT* update, POINT origin);
void DrawWidgetFace(HDC dc, CWidget* widget);
// Redraws what a change of value moved.
void RedrawWidgetValueOn(HDC dc, CWidget* widget, int oldValue);
void DrawWidgetValueNumber(HDC dc, CWidget* widget, int value);
void DrawWidgetValueText(HDC dc, CWidget* widget);
// The panel's own background behind a widget: a wallpaper tiled from the
// cluster's corner, else the root's colour.
void FillWidgetBackground(HDC dc, CWidget* widget, const RECT& rect);
// Removes from the clipping region every shown sibling stacked above the
// widget, and likewise for its clusters up to the root.
void ExcludeHigherSiblings(HDC dc, CWidget* widget);

// The text a text widget shows: its label, or with a value formula the
// label as a template of one integer ("%d" when empty); a template asking
// for anything else is shown as it is. At most 255 characters.
void FormatTextWidget(const char* label, bool hasFormula, int value, char* out, int size);
