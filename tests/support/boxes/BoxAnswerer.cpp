#include "tests/support/boxes/BoxAnswerer.h"

namespace vlwtest {
namespace {

// The answerer of this thread (one at a time; nested ones stack).
thread_local BoxAnswerer* t_current = nullptr;

// A message box's text control has this id.
const int kMessageTextId = 0xFFFF;

struct DialogSearch
{
    std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<DialogSearch*>(param)->dialogs.push_back(window);
    return TRUE;
}

} // namespace

std::string WindowText(HWND window)
{
    char text[2048] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

BoxAnswerer::BoxAnswerer(std::vector<int> answers) : m_answers(std::move(answers))
{
    m_outer = t_current;
    t_current = this;
    m_timer = SetTimer(nullptr, 0, 20, &BoxAnswerer::OnTimer);
}

BoxAnswerer::BoxAnswerer(Chooser chooser) : BoxAnswerer(std::vector<int>())
{
    m_chooser = std::move(chooser);
}

BoxAnswerer::~BoxAnswerer()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
    t_current = m_outer;
}

void CALLBACK BoxAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    try {
        if (t_current)
            t_current->Look();
    } catch (...) {
        // A test helper's fault must not unwind through the system's loop.
    }
}

void BoxAnswerer::Look()
{
    // A chooser that pumps messages (a screenshot does) must not meet
    // itself again through the timer.
    if (m_looking)
        return;
    struct Flag
    {
        bool& flag;
        explicit Flag(bool& f) : flag(f) { flag = true; }
        ~Flag() { flag = false; }
    } looking(m_looking);
    DialogSearch search;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&search));
    for (HWND window : search.dialogs) {
        bool done = false;
        for (HWND answered : m_answered)
            done = done || answered == window;
        if (done)
            continue;
        SeenBox seen;
        seen.caption = WindowText(window);
        HWND text = GetDlgItem(window, kMessageTextId);
        if (text)
            seen.text = WindowText(text);
        int id = 0;
        if (!m_chooser && !text)
            continue; // a dialog of the code under test, not a message box
        if (m_chooser) {
            id = m_chooser(window, seen);
        } else {
            id = m_next < m_answers.size() ? m_answers[m_next] : IDCANCEL;
            ++m_next;
        }
        if (id == 0)
            continue;
        seen.answer = id;
        m_seen.push_back(seen);
        m_answered.push_back(window);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
}

} // namespace vlwtest
