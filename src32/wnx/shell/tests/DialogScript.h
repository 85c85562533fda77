// Drives the modal dialogs that the code under test opens on the test's
// thread: a thread timer runs inside their modal loops and, at each tick,
// hands the dialog that has the input (the visible, enabled dialog box of
// this thread) to the next step whose caption it carries. Nothing waits by
// sleeping: a step runs when its dialog is there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class DialogScript
{
public:
    struct Step
    {
        std::string caption; // the dialog the step waits for
        std::function<void(HWND dialog)> act;
    };

    explicit DialogScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        s_script = this;
        m_timer = ::SetTimer(nullptr, 0, 20, onTimer);
    }
    ~DialogScript()
    {
        ::KillTimer(nullptr, m_timer);
        s_script = nullptr;
    }
    // Steps run so far; a script that stalls closes its dialog and stops.
    size_t Done() const { return m_next; }
    bool Stalled() const { return m_stalled; }

    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // A command from a control of dialog, as a click or a list sends it.
    // Posted: a command that opens another dialog runs after the step, so
    // the timer drives that dialog too.
    static void Command(HWND dialog, int id, int code = BN_CLICKED)
    {
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    // Selects item index of list box id as a click would.
    static void SelectItem(HWND dialog, int id, int index)
    {
        ::SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Command(dialog, id, LBN_SELCHANGE);
    }
    static std::string ItemText(HWND dialog, int id, int index)
    {
        char text[MAX_PATH] = "";
        if (::SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < MAX_PATH)
            ::SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Every line of list box id, and the indexes of its selected lines.
    static std::vector<std::string> Items(HWND dialog, int id)
    {
        std::vector<std::string> items;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            items.push_back(ItemText(dialog, id, i));
        return items;
    }
    static std::vector<int> SelectedItems(HWND dialog, int id)
    {
        std::vector<int> selected;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (::SendDlgItemMessageA(dialog, id, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                selected.push_back(i);
        return selected;
    }
    static std::string WindowText(HWND window)
    {
        char text[MAX_PATH] = "";
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }

private:
    static BOOL CALLBACK findInputDialog(HWND window, LPARAM found)
    {
        char cls[16] = "";
        if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && ::GetClassNameA(window, cls, sizeof cls) &&
            std::strcmp(cls, "#32770") == 0)
        {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        DialogScript* self = s_script;
        if (!self || self->m_busy)
            return;
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findInputDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            return;
        self->m_busy = true;
        if (self->m_next < self->m_steps.size() && WindowText(dialog) == self->m_steps[self->m_next].caption)
        {
            self->m_idleTicks = 0;
            Step& step = self->m_steps[self->m_next++];
            step.act(dialog);
        }
        else if (++self->m_idleTicks > kStallTicks)
        {
            // No step fits the dialog shown: close it so the test ends
            // and reports the stall instead of hanging.
            self->m_stalled = true;
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        self->m_busy = false;
    }

    static const int kStallTicks = 250;
    static inline DialogScript* s_script = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idleTicks = 0;
    UINT_PTR m_timer = 0;
    bool m_busy = false;
    bool m_stalled = false;
};
