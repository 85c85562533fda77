// The staff view's two-row tool bar: the four tools, the Draw tool's
// element and note-value buttons, the note length and snap fields, the snap
// switch, the Layout button, the display resolution, Fill, Trim and the
// position field. The table gives each control's place from the UI font's
// average character width and line height.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

class CToolTip;

enum StaffToolBarId
{
    SvTracksButton = 5,
    SvNoteTicksField = 23,
    SvSnapBox = 24,
    SvSnapTicksField = 25,
    SvLayoutButton = 26,
    SvResolutionCombo = 28,
    SvFillBox = 29,
    SvTrimBox = 30,
    SvPositionField = 31,
};

struct StaffToolBarControl
{
    int id;
    const char* windowClass;
    int captionId; // 0: no caption
    DWORD style;   // beside WS_CHILD | WS_VISIBLE
    int x, y, width, height;
    int tipId;     // 0: no tip
    bool letterFont; // the semibold "MS Serif" of the L and C buttons
};

// The controls but the track button (placed with the scroll bars).
std::vector<StaffToolBarControl> StaffToolBarControls(int cw, int ch);

// Makes the controls on the view window, fills the resolution combo and
// registers the tips; false when a control cannot be made. letterFont
// (may be null) is used for the L and C buttons.
bool BuildStaffToolBar(HWND window, HINSTANCE module, CToolTip& tips, HFONT letterFont, int cw, int ch);

// The resolution combo's items (bitmap names) and owner drawing.
void MeasureResolutionItem(HINSTANCE module, MEASUREITEMSTRUCT* item);
void DrawResolutionItem(HINSTANCE module, const DRAWITEMSTRUCT* item);
