/*
 * Lets the user edit one list cell's value in an edit box laid over it, and returns only when the
 * edit is over. EditValueInPlace formats the value into a subclassed edit box and runs its own
 * message loop. The box's window procedure turns keys, spin steps and timer ticks into text
 * changes or into a call of endEdit, which the loop notices through the shared state. Accepted
 * text is parsed back into the caller's value; text that does not parse starts the loop again,
 * unless something outside the box ended the edit.
 */
#include "src32/wnx/shell/ui/InPlaceEditor.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"

namespace {

// The one running editor.
struct EditorState
{
    // Set before the edit box exists, so a second call that arrives through a message sent during
    // setup is refused too.
    bool busy = false;
    HWND edit = nullptr;
    int kind = 0;
    long min = 0, max = 0;
    bool ended = false;
    bool accept = false;
    int endKey = 0;
    // The edit control's own procedure, which editProc needs for as long as the window lives.
    WNDPROC previousProc = nullptr;
};
EditorState state;

const UINT_PTR MidiKeyTimer = 1;

// Only records the outcome: the box stays until runUntilEnded sees the flag, and a later call
// overwrites what an earlier one recorded.
void endEdit(bool accept, int key)
{
    state.ended = true;
    state.accept = accept;
    state.endKey = key;
}

// The extra byte is for the terminating null that GetWindowTextA writes: "120" has length 3, is
// read into 4 bytes and cut back to 3.
std::string editText(HWND edit)
{
    const int n = GetWindowTextLengthA(edit);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(edit, &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

// Replaces the selection, or inserts at the caret when nothing is selected; TRUE keeps the change
// undoable for Ctrl+Z.
void insertText(HWND edit, const char* text)
{
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// Steps by way of the text: parse what is shown, step the number, format it back. Text that does
// not parse only beeps and stays as typed, and the text kinds have no number to step.
void stepEdit(HWND edit, int key)
{
    if (state.kind == Text || state.kind == MultiLineText || state.kind == SysxBytes)
        return;
    int32_t v = 0;
    if (!ParseValue(editText(edit).c_str(), state.kind, &v, state.min, state.max))
    {
        MessageBeep(MB_OK);
        return;
    }
    StepValueByKey(key, state.kind, state.min, state.max, &v);
    char text[ValueTextSize];
    if (FormatValue(&v, state.kind, text, static_cast<int>(state.min)))
        SetWindowTextA(edit, text);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

bool shiftHeld()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool inPlaceEditorCtrlHeld()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Keys: true when handled here (not passed on to the edit).
bool inPlaceEditorKeyDown(HWND edit, WPARAM key)
{
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    switch (key)
    {
    case VK_LEFT:
        // Left leaves the cell only with the caret at the start and nothing selected. A new edit
        // has all its text selected, so the first Left merely drops the selection.
        if (start == 0 && end == 0)
        {
            endEdit(true, EndLeft);
            return true;
        }
        return false;
    case VK_UP:
    case VK_DOWN: endEdit(true, static_cast<int>(key)); return true;
    case VK_RIGHT:
        // The mirror case: in "120" Right leaves the cell once the selection starts at 3, and
        // moves the caret otherwise.
        if (start == static_cast<DWORD>(GetWindowTextLengthA(edit)))
        {
            endEdit(true, EndRight);
            return true;
        }
        return false;
    case VK_ADD:
    case VK_SUBTRACT: stepEdit(edit, key == VK_ADD ? '+' : '-'); return true;
    case VK_F5: {
        long time = 0;
        if ((state.kind != MbtTime && state.kind != SmpteTime) || !GetShellHooks().pickMarkerTime ||
            !GetShellHooks().pickMarkerTime(GetParent(edit), &time))
            return false;
        const int32_t v = static_cast<int32_t>(time);
        char text[ValueTextSize];
        FormatValue(&v, state.kind, text, 0);
        SetWindowTextA(edit, text);
        // If the picker took the focus, WM_KILLFOCUS has already recorded a cancel; this call
        // overwrites it so that the picked time is accepted.
        endEdit(true, EndEnter);
        return true;
    }
    case VK_OEM_PLUS:
    case VK_OEM_MINUS: {
        if (state.kind == MultiLineText)
            return false;
        // Shift decides which character the key stands for: plus needs it and minus must not have
        // it. Equals and underscore on the same keys fall through and arrive as WM_CHAR.
        const bool plus = key == VK_OEM_PLUS && shiftHeld();
        const bool minus = key == VK_OEM_MINUS && !shiftHeld();
        if (!plus && !minus)
            return false;
        if (IsCharAllowed(plus ? '+' : '-', state.kind))
            insertText(edit, plus ? "+" : "-");
        return true;
    }
    default: return false;
    }
}

bool character(HWND edit, WPARAM c)
{
    const bool multiLine = state.kind == MultiLineText;
    const bool ctrl = inPlaceEditorCtrlHeld();
    // With Ctrl held, C, V, X and Z normally arrive as characters 3, 22, 24 and 26. They are
    // handled ahead of the IsCharAllowed test, which judges characters meant for the value.
    if (c == 3 || (ctrl && (c == 'C' || c == 'c')))
        return PostMessageA(edit, WM_COPY, 0, 0), true;
    if (c == 22 || (ctrl && (c == 'V' || c == 'v')))
        return PostMessageA(edit, WM_PASTE, 0, 0), true;
    if (c == 24 || (ctrl && (c == 'X' || c == 'x')))
        return PostMessageA(edit, WM_CUT, 0, 0), true;
    if (c == 26 || (ctrl && (c == 'Z' || c == 'z')))
        return PostMessageA(edit, WM_UNDO, 0, 0), true;
    switch (c)
    {
    case '\t': endEdit(true, EndTab); return true;
    case '\r': endEdit(true, EndEnter); return true;
    case '\n':
        if (multiLine)
        {
            const char mark[2] = {static_cast<char>(LineBreakMark), 0};
            insertText(edit, mark);
        }
        else
        {
            endEdit(true, EndCtrlEnter);
        }
        return true;
    case 27: endEdit(false, 0); return true;
    // TranslateMessage still delivers the character after its key was handled in
    // inPlaceEditorKeyDown, so outside multi-line text it is swallowed here; otherwise one press
    // would both step or insert and then type a sign.
    case '+':
        if (multiLine)
            insertText(edit, "+");
        return true;
    case '-':
        if (multiLine)
        {
            // The hyphen goes in before the edit ends, so it is part of the text that gets parsed
            // and stored.
            insertText(edit, "-");
            endEdit(true, EndMinus);
        }
        return true;
    case '\b': return false;
    case '[':
    case ']': stepEdit(edit, static_cast<int>(c)); return true;
    case ' ':
        if (multiLine)
        {
            endEdit(true, EndSpace);
            return true;
        }
        break;
    default: break;
    }
    // True swallows the character, so one the kind does not accept never reaches the edit control.
    return !IsCharAllowed(static_cast<int>(c), state.kind);
}

LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (message)
        {
        case WM_KILLFOCUS:
        case WM_CANCELMODE:
            // Keeps the first outcome: destroying the box after an accepted edit also takes its
            // focus away, and that must not turn into a cancel.
            if (!state.ended)
                endEdit(false, 0);
            break;
        case WM_KEYDOWN:
            if (inPlaceEditorKeyDown(edit, wParam))
                return 0;
            break;
        case WM_CHAR:
            if (character(edit, wParam))
                return 0;
            break;
        case WM_TIMER:
            if (wParam == MidiKeyTimer && GetShellHooks().lastMidiKey)
            {
                const int key = GetShellHooks().lastMidiKey();
                // A negative key leaves the text alone, so typing goes on undisturbed between
                // played notes.
                if (key >= 0)
                {
                    char text[ValueTextSize];
                    NoteName(key, static_cast<int>(state.min), text, 0);
                    SetWindowTextA(edit, text);
                }
                return 0;
            }
            break;
        case WM_VSCROLL:
            // A scroll code that maps to no step gives 0 and does nothing.
            if (const int key = SpinStepKey(LOWORD(wParam)))
                stepEdit(edit, key);
            return 0;
        default: break;
        }
        return CallWindowProcA(state.previousProc, edit, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception, such as a failed allocation in editText, must not pass through the system
        // code that calls a window procedure.
        return 0;
    }
}

bool isAncestorOf(HWND window, HWND edit)
{
    return window && window != edit && IsChild(window, edit);
}

// Messages for an ancestor that end the edit and stay queued for after it.
bool endsFromOutside(const MSG& msg)
{
    const UINT m = msg.message;
    if (m >= WM_KEYDOWN && m <= 0x108 && m != WM_KEYUP && m != WM_CHAR)
    {
        const int low = static_cast<int>(msg.wParam & 0xFF);
        return low != 0x2B && low != 0x2D;
    }
    return (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK) || m == WM_LBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_RBUTTONDOWN || m == WM_SYSKEYDOWN || m == WM_CLOSE || m == WM_DESTROY ||
           m == WM_QUERYENDSESSION || m == WM_INITMENU;
}

// Runs messages until the edit ends; returns whether it ended from outside.
bool runUntilEnded(HWND edit)
{
    bool fromOutside = false;
    while (!state.ended)
    {
        MSG msg;
        // Looks without removing, because a message that ends the edit has to stay queued for the
        // window it was meant for.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            WaitMessage();
            continue;
        }
        // A quit request ends the edit and stays queued for the program.
        if (msg.message == WM_QUIT || (isAncestorOf(msg.hwnd, edit) && endsFromOutside(msg)))
        {
            endEdit(true, 0);
            fromOutside = true;
            break;
        }
        // Can come up empty, since peeking also lets sent messages run and the queue may have
        // changed since the first look.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return fromOutside;
}

// Size in bytes with the terminating null. For SysxBytes each byte takes three characters: a max
// of 4 with 6 bytes held gives 3 * 6 + 1 = 19, and a max of 1000 is cut to 255, giving 766.
size_t bufferSize(int kind, long max, const void* value)
{
    if (kind == SysxBytes)
    {
        // Room for the bytes the field takes and for those the value
        // already holds, never more than a count byte can count.
        long bytes = max < 1 ? 1 : max > 255 ? 255 : max;
        const long held = *static_cast<const unsigned char*>(value);
        if (held > bytes)
            bytes = held;
        return static_cast<size_t>(3 * bytes + 1);
    }
    if (kind == Text || kind == MultiLineText)
        return static_cast<size_t>(max > static_cast<long>(ValueTextSize) ? max : static_cast<long>(ValueTextSize));
    return 128;
}

} // namespace

HWND GetInPlaceEdit()
{
    return state.busy ? state.edit : nullptr;
}

bool EditValueInPlace(HWND parent, HFONT font, int x, int y, int width, int height, int kind, void* value, long min,
                      long max, DWORD extraStyles, int firstChar, int* endKey)
{
    if (state.busy)
        return false;
    state = EditorState();
    state.busy = true;
    if (!parent)
        parent = ShellFrameWindow();
    // Makes the parent drop mouse capture and similar modes before the box takes over input.
    SendMessageA(parent, WM_CANCELMODE, 0, 0);

    // Redirected before anything uses it, so the state, the buffer size, formatting and parsing
    // agree on one kind.
    kind = RedirectValueKind(kind);
    state.kind = kind;
    state.min = min;
    state.max = max;
    std::vector<char> buffer;
    try
    {
        buffer.assign(bufferSize(kind, max, value), 0);
    }
    catch (...)
    {
        state.busy = false;
        return false;
    }
    // Text already longer than the field allows is still shown whole: 600 characters against a
    // 500-byte buffer make it 601, and the typing limit below becomes 600.
    if ((kind == Text || kind == MultiLineText) && std::strlen(static_cast<const char*>(value)) >= buffer.size())
        buffer.resize(std::strlen(static_cast<const char*>(value)) + 1);
    if (!FormatValue(value, kind, buffer.data(), static_cast<int>(min), static_cast<unsigned>(buffer.size())))
    {
        state.busy = false;
        return false;
    }

    HWND edit = CreateWindowExA(0, "EDIT", buffer.data(), extraStyles | WS_CHILD | WS_CLIPSIBLINGS, x, y, width, height,
                                parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!edit)
    {
        state.busy = false;
        return false;
    }
    state.edit = edit;
    SendMessageA(edit, EM_LIMITTEXT, buffer.size() - 1, 0);
    state.previousProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc)));
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : ShellUiFont()), 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    if (firstChar)
    {
        // A lead byte is only half a character, so it goes in as WM_CHAR and joins the trail byte
        // that follows. Other allowed characters replace the text directly, with the caret after
        // them.
        if (IsDBCSLeadByte(static_cast<BYTE>(firstChar)))
            SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(firstChar), 0);
        else if (IsCharAllowed(firstChar, kind))
        {
            const char text[2] = {static_cast<char>(firstChar), 0};
            SetWindowTextA(edit, text);
            SendMessageA(edit, EM_SETSEL, 1, 1);
        }
    }
    ShowWindow(edit, SW_SHOW);
    if (kind == Pitch)
    {
        // One reading is thrown away before the timer starts to poll the hook.
        if (GetShellHooks().lastMidiKey)
            GetShellHooks().lastMidiKey();
        SetTimer(edit, MidiKeyTimer, 200, nullptr);
    }

    bool changed = false;
    for (;;)
    {
        SetFocus(edit);
        state.ended = false;
        const bool fromOutside = runUntilEnded(edit);
        if (!state.accept)
            break;
        if (ParseValue(editText(edit).c_str(), kind, value, min, max))
        {
            changed = true;
            break;
        }
        MessageBeep(MB_OK);
        // Only a failure inside the box is retried. When an outside message is waiting, the old
        // value stays and the edit closes so that message can be handled.
        if (fromOutside)
            break;
        SendMessageA(edit, EM_SETSEL, 0, -1);
    }

    if (endKey)
        *endKey = state.endKey;
    if (kind == Pitch)
        KillTimer(edit, MidiKeyTimer);
    // Must come before the state is reset: destruction sends messages through editProc, which
    // still needs previousProc.
    DestroyWindow(edit);
    const RECT r = {x, y, x + width, y + height + 2};
    InvalidateRect(parent, &r, TRUE);
    state = EditorState();
    return changed;
}
