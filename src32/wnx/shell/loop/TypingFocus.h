// Whether a key message is typing for the control that has the keyboard
// focus. Typing skips the non-text accelerators, so that R, W, Space, / and
// \ and the editing keys (Ctrl+C/V/X/Z, Shift+Delete, Alt+Backspace) act in
// the box instead of running the transport and the song's edit commands.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The message the loop sends to the focused window for a character
// (wParam): a window answers nonzero when it takes the character as typed
// text, e.g. a cell that opens its editor with it. Windows that do not know
// the message answer 0 through their default procedure.
UINT TypedCharQueryMessage();

// True for every key of an edit box (the edit field of an editable combo
// box and the in-place editor included) and for a character that the
// focused window takes as text by TypedCharQueryMessage.
bool FocusTakesTyping(const MSG& msg);
