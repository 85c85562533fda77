#include "src32/wnx/shell/loop/TypingFocus.h"

namespace {

bool typingFocusIsEditBox(HWND window)
{
    char name[16] = "";
    return window && ::GetClassNameA(window, name, sizeof name) && ::lstrcmpiA(name, "Edit") == 0;
}

} // namespace

UINT TypedCharQueryMessage()
{
    static const UINT message = ::RegisterWindowMessageA("NORVBRIX typed character");
    return message;
}

bool FocusTakesTyping(const MSG& msg)
{
    // A key message goes to the window that had the focus when it was
    // typed, a window of this thread.
    if (typingFocusIsEditBox(msg.hwnd))
        return true;
    return msg.message == WM_CHAR && msg.hwnd && TypedCharQueryMessage() &&
           ::SendMessageA(msg.hwnd, TypedCharQueryMessage(), msg.wParam, 0) != 0;
}
