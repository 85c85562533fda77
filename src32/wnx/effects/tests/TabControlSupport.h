// The tab control and the page shown of a window holding property pages
// (the property-pages dialog, the effect properties view), read and used as
// the user does.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace effectstest
{

inline HWND TabControlOf(HWND window)
{
    return ::FindWindowExA(window, nullptr, WC_TABCONTROLA, nullptr);
}

// The tabs' titles in order; none without a tab control.
inline std::vector<std::string> TabTitles(HWND window)
{
    std::vector<std::string> titles;
    HWND tab = TabControlOf(window);
    const int count = tab ? static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i)
    {
        char text[128] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

inline int CurrentTab(HWND window)
{
    HWND tab = TabControlOf(window);
    return tab ? static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0)) : -1;
}

// Chooses a tab as a click does: the selection, then the notification.
inline void ChooseTab(HWND window, int index)
{
    HWND tab = TabControlOf(window);
    ::SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header = {tab, static_cast<UINT_PTR>(::GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(window, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The page the window shows: its visible child dialog; null when none.
inline HWND ShownPage(HWND window)
{
    for (HWND child = ::FindWindowExA(window, nullptr, "#32770", nullptr); child;
         child = ::FindWindowExA(window, child, "#32770", nullptr))
        if (::IsWindowVisible(child))
            return child;
    return nullptr;
}

// A key pressed on a control of the page shown, as the keyboard does it
// (a trackbar steps and tells the page).
inline void PressKeyOn(HWND window, int control, UINT key)
{
    HWND target = ::GetDlgItem(ShownPage(window), control);
    ::SendMessageA(target, WM_KEYDOWN, key, 1);
    ::SendMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// Chooses the preset of that name in the window's preset combo box, as a
// click in its list does.
inline void ChoosePreset(HWND window, int combo, const char* name)
{
    const LRESULT item = ::SendDlgItemMessageA(window, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(name));
    ::SendDlgItemMessageA(window, combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, combo)));
}

} // namespace effectstest
