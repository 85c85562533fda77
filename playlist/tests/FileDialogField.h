// The file name field of a common file dialog, as the tests fill it (the
// program links nothing of the main program's shell, whose file dialogs
// know the same field).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

// The edit of the dialog's name combo box (an extended one in the save
// dialog), or the plain edit of the older layout. Asks nothing that a
// dialog of another process could not answer.
inline HWND FileDialogNameEdit(HWND dialog)
{
    HWND combo = ::GetDlgItem(dialog, cmb13);
    if (!combo || !::IsWindowVisible(combo))
        return ::GetDlgItem(dialog, edt1);
    HWND edit = reinterpret_cast<HWND>(::SendMessageA(combo, CBEM_GETEDITCONTROL, 0, 0));
    if (!edit)
        edit = ::FindWindowExA(combo, nullptr, "Edit", nullptr);
    return edit ? edit : combo;
}
