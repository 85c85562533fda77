// Types into the in-place editor that the code under test opens and runs
// modally on the test's thread: a thread timer waits for the editor, posts
// the keys to it once and stops; Fed says whether an editor got them.
// Nothing waits by sleeping: the keys go out when the editor is there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <utility>
#include <vector>

#include "src32/wnx/shell/ui/InPlaceEditor.h"

class InPlaceEditorFeed
{
public:
    // Messages with their wParam (WM_CHAR with a character, WM_KEYDOWN with
    // a virtual key), posted in this order.
    using Input = std::vector<std::pair<UINT, WPARAM>>;

    explicit InPlaceEditorFeed(Input input) : m_input(std::move(input))
    {
        feed() = this;
        m_timer = ::SetTimer(nullptr, 0, 10, onTimer);
    }
    ~InPlaceEditorFeed()
    {
        if (m_timer)
            ::KillTimer(nullptr, m_timer);
        feed() = nullptr;
    }
    bool Fed() const { return m_fed; }

    InPlaceEditorFeed(const InPlaceEditorFeed&) = delete;
    InPlaceEditorFeed& operator=(const InPlaceEditorFeed&) = delete;

private:
    static InPlaceEditorFeed*& feed()
    {
        static InPlaceEditorFeed* current = nullptr;
        return current;
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        InPlaceEditorFeed* self = feed();
        HWND edit = GetInPlaceEdit();
        if (!self || self->m_fed || !edit)
            return;
        ::KillTimer(nullptr, self->m_timer);
        self->m_timer = 0;
        self->m_fed = true;
        for (const auto& m : self->m_input)
            ::PostMessageA(edit, m.first, m.second, 1);
    }

    Input m_input;
    UINT_PTR m_timer = 0;
    bool m_fed = false;
};
