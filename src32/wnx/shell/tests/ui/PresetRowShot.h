// The row of presets of a property-pages dialog as its picture shows it: a
// shot of the dialog is saved and read back, and each of the row's controls
// must be shown with what it holds: the list of names its text, Save and
// Delete their pictures.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/shots/WindowShot.h"

namespace presetrow {

// What the shot of dialog, saved as name, lacks of the row; empty when the
// row is there.
inline std::string Missing(HWND dialog, const wchar_t* name)
{
    const vlwtest::ShotPicture shot(vlwtest::SaveWindowShot(dialog, name));
    if (shot.Width() <= 0)
        return "no picture of the dialog";
    const struct
    {
        int id;
        const char* what;
    } row[] = {{1092, "the preset list"}, {1094, "Save"}, {1095, "Delete"}};
    std::string missing;
    for (const auto& control : row)
    {
        HWND window = ::GetDlgItem(dialog, control.id);
        if (!window || !::IsWindowVisible(window))
        {
            missing += std::string(control.what) + " is not shown; ";
            continue;
        }
        // Inside the border; the list's text stands left of its arrow.
        RECT inside = vlwtest::ShotRect(dialog, window);
        ::InflateRect(&inside, -3, -3);
        if (control.id == 1092)
        {
            inside.right -= ::GetSystemMetrics(SM_CXVSCROLL);
            if (!shot.Holds(inside, ::GetSysColor(COLOR_WINDOWTEXT)))
                missing += "the preset list shows no name; ";
        }
        else if (!shot.Differs(inside, ::GetSysColor(COLOR_BTNFACE)))
            missing += std::string(control.what) + " shows no picture; ";
    }
    return missing;
}

} // namespace presetrow
