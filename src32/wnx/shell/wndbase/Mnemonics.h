// Keyboard mnemonics for windows that are not dialogs: Alt+letter (or the
// letter alone) clicks the button or check box whose text marks it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct MnemonicKey
{
    int key;       // 0 ends a table
    int controlId;
};

// Searches the window's children in z-order for a "BUTTON" or "ChkBit"
// whose text has '&' before the character (either case). Found and
// enabled: an automatic check box toggles and WM_COMMAND is posted to the
// window; found but disabled: a beep. True when found. Nothing with Ctrl.
bool DispatchMnemonic(HWND window, int character);
// The control of the matching key is clicked the same way; a disabled
// window or control does nothing but the key still counts as handled.
bool DispatchMnemonicByTable(HWND window, int key, const MnemonicKey* table);
