/*
 * Keeps a window's show command and normal rectangle in the registry as one binary value per name.
 * SaveWindowPlacement turns the rectangle's edges into a position and a size; LoadWindowPlacement
 * reads the same record back and fits it to the present screen.
 */
#include "src32/wnx/shell/nxinit/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

const char kPlacements[] = "Window Placements";

#pragma pack(push, 1)
struct StoredPlacement
{
    // Five 32-bit fields make the 20 bytes. Changing their order or width would make values
    // already stored misread or refused.
    int32_t showCommand, left, top, width, height;
};
#pragma pack(pop)
static_assert(sizeof(StoredPlacement) == 20, "a placement is stored as 20 bytes");

// A placement saved on a larger or another screen is brought back inside
// the screen as it is now, so the window never opens out of reach.
void keepInsideScreen(int* x, int* y, int* width, int* height)
{
    // The virtual screen spans all monitors, and its origin is negative when one lies left of or
    // above the primary. The size is limited first because the position depends on it: with left 0
    // and a width of 1920, a stored x of 2500 and width of 800 give x 1120.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int screenWidth = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    *width = std::max(1, std::min(*width, screenWidth));
    *height = std::max(1, std::min(*height, screenHeight));
    *x = std::max(left, std::min(*x, left + screenWidth - *width));
    *y = std::max(top, std::min(*y, top + screenHeight - *height));
}

bool mdiChildOfClass(const char* className)
{
    return MdiClientWindow && ::FindWindowExA(MdiClientWindow, nullptr, className, nullptr);
}

} // namespace

void LoadWindowPlacement(const char* key, int* showCommand, int* x, int* y, int* width, int* height)
{
    CRegKey placements(kPlacements, CRegKey::Read, CRegKey::User);
    StoredPlacement stored = {};
    if (placements.GetData(key, &stored, sizeof stored) == sizeof stored)
    {
        // A stored command that would hide the window, or none the system
        // knows, leaves the caller's.
        if (stored.showCommand > SW_HIDE && stored.showCommand <= SW_MAX)
            *showCommand = stored.showCommand;
        *x = stored.left;
        *y = stored.top;
        *width = stored.width;
        *height = stored.height;
        keepInsideScreen(x, y, width, height);
    }
    // This comes after the fitting, which would turn CW_USEDEFAULT into a screen edge, and it
    // applies even when nothing was stored.
    if (mdiChildOfClass(key))
        *x = *y = static_cast<int>(CW_USEDEFAULT);
}

void SaveWindowPlacement(const char* key, const WINDOWPLACEMENT& placement)
{
    // The normal rectangle is the restored one even while the window is minimised or maximised, so
    // its size survives either state.
    StoredPlacement stored = {};
    stored.showCommand = static_cast<int32_t>(placement.showCmd);
    stored.left = placement.rcNormalPosition.left;
    stored.top = placement.rcNormalPosition.top;
    stored.width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    stored.height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
    CRegKey placements(kPlacements, CRegKey::Write, CRegKey::User);
    placements.SetData(key, &stored, sizeof stored);
}
