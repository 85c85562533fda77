// Moving through the event list by keys: pages, Home and End with Now
// following the cursor, Shift with the arrows selecting, and the cursor's
// column bounds.
#include "src32/wnx/views/tests/eventlist/EventListFixture.h"

#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

// Works on ten notes, rows 0 to 9, followed by the end row 10, which holds no event. The keys go
// straight to the pane as messages, and the tests then read the view's cursor and top row, the
// song's Now and the selection.
class EventListKeys : public EventListFixture
{
protected:
    // Ten notes a quarter apart in a pane of five whole rows.
    CEventView* OpenTenRows()
    {
        std::vector<std::pair<int, long>> notes;
        for (int i = 0; i < 10; ++i)
            notes.push_back({60 + i, 480L * i});
        AddTrack(0, notes);
        CurrentSeq->SetNow(0);
        CEventView* view = OpenEventList(0);
        if (!view)
            return nullptr;
        RECT pane = {};
        ::GetClientRect(view->m_hwndPane, &pane);
        ::MoveWindow(view->m_hwndPane, 0, 0, pane.right, 6 * ShellLineHeight() + 2, TRUE);
        // The new size is dealt with before a test asks for the visible rows: one line of headers
        // and five rows make up the six lines.
        Pump();
        return view;
    }
    // A sent message does not change the keyboard state, so Shift is put into the thread's key
    // table for the length of the key press and taken out again, lest later keys count as shifted.
    static void ShiftKey(CEventView* view, WPARAM key)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
        Key(view, key);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    }
};

TEST_F(EventListKeys, PagesReachTheEndRowAndHomeAndEndMoveNow)
{
    CEventView* view = OpenTenRows();
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(5, view->VisibleRows());
    // Ten events and the end row make 11 rows; less the 5 visible, the top row can be at most 6.
    EXPECT_EQ(6, view->LargestTopRow());

    Key(view, VK_NEXT);
    EXPECT_EQ(5, view->m_nTopRow);
    EXPECT_EQ(5, view->m_nCurRow);
    EXPECT_EQ(480 * 5, CurrentSeq->GetNow());
    // A full page would make the top row 10, but it stops at 6. The cursor reaches the end row,
    // which has no time of its own, so Now is that of the last note, 480 * 9 = 4320.
    Key(view, VK_NEXT);
    EXPECT_EQ(6, view->m_nTopRow);
    EXPECT_EQ(10, view->m_nCurRow);
    EXPECT_EQ(480 * 9, CurrentSeq->GetNow());

    Key(view, VK_HOME);
    EXPECT_EQ(0, view->m_nTopRow);
    EXPECT_EQ(0, view->m_nCurRow);
    EXPECT_EQ(0, CurrentSeq->GetNow());
    Key(view, VK_END);
    EXPECT_EQ(6, view->m_nTopRow);
    EXPECT_EQ(10, view->m_nCurRow);
    EXPECT_EQ(480 * 9, CurrentSeq->GetNow());
    // A page back takes 5 from both: top row 6 to 1, cursor 10 to 5.
    Key(view, VK_PRIOR);
    EXPECT_EQ(1, view->m_nTopRow);
    EXPECT_EQ(5, view->m_nCurRow);
}

TEST_F(EventListKeys, ShiftDownSelectsTheRowsPassedAndNeverDeselects)
{
    CEventView* view = OpenTenRows();
    ASSERT_NE(nullptr, view);
    CTrkEvtSelection* selection = GetAppSelection();
    // Row 3 is selected beforehand and lies in the path, so a Shift+Down that toggled rows would
    // clear it.
    selection->SelectEvent(Clip(0), 3);
    Cursor(view, 1, kEventColumnKind);
    for (int i = 0; i < 3; ++i)
        ShiftKey(view, VK_DOWN);
    EXPECT_EQ(4, view->m_nCurRow);
    // Three steps from row 1 end on row 4, and both the starting row and the one reached are
    // selected.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(row >= 1 && row <= 4, selection->IsEventSelected(Clip(0), row, 0, nullptr, nullptr) != 0) << row;
}

TEST_F(EventListKeys, TheCursorStaysWithinTheColumnsThatHoldIt)
{
    CEventView* view = OpenTenRows();
    ASSERT_NE(nullptr, view);
    Cursor(view, 0, kEventColumnValue3);
    Char(view, '\t');
    EXPECT_EQ(kEventColumnValue3, view->m_nCurCol);
    Cursor(view, 0, kEventColumnTrack);
    Key(view, VK_LEFT);
    EXPECT_EQ(kEventColumnTrack, view->m_nCurCol);
    Char(view, '\t');
    EXPECT_EQ(kEventColumnSmpte, view->m_nCurCol);
    // Ctrl+Enter marks the cursor row's event, and again clears it.
    Char(view, 10);
    EXPECT_TRUE(GetAppSelection()->IsEventSelected(Clip(0), 0, 0, nullptr, nullptr));
    Char(view, 10);
    EXPECT_FALSE(GetAppSelection()->IsEventSelected(Clip(0), 0, 0, nullptr, nullptr));
}

TEST_F(EventListKeys, DraggingOverTheMarksFromAnUnselectedRowSelectsTheRowsPassed)
{
    CEventView* view = OpenTenRows();
    ASSERT_NE(nullptr, view);
    const int h = ShellLineHeight();
    const int x = 2;
    ::SendMessageA(view->m_hwndPane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, h + h / 2));
    // The pane holds the mouse from button down until the release.
    ASSERT_EQ(view->m_hwndPane, ::GetCapture());
    ::SendMessageA(view->m_hwndPane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 3 * h + h / 2));
    ::SendMessageA(view->m_hwndPane, WM_LBUTTONUP, 0, MAKELPARAM(x, 3 * h + h / 2));
    Pump();
    // The headers take the first line, so y = 3h + h/2 is row 2. The single move jumps from row 0
    // to row 2, yet row 1 between them is selected too.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(row <= 2, GetAppSelection()->IsEventSelected(Clip(0), row, 0, nullptr, nullptr) != 0) << row;
    // From a selected row the drag clears.
    ::SendMessageA(view->m_hwndPane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 2 * h + h / 2));
    ::SendMessageA(view->m_hwndPane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 3 * h + h / 2));
    ::SendMessageA(view->m_hwndPane, WM_LBUTTONUP, 0, MAKELPARAM(x, 3 * h + h / 2));
    Pump();
    // This drag ran from row 1 to row 2, so row 0 keeps its mark.
    EXPECT_TRUE(GetAppSelection()->IsEventSelected(Clip(0), 0, 0, nullptr, nullptr));
    EXPECT_FALSE(GetAppSelection()->IsEventSelected(Clip(0), 1, 0, nullptr, nullptr));
    EXPECT_FALSE(GetAppSelection()->IsEventSelected(Clip(0), 2, 0, nullptr, nullptr));
    EXPECT_EQ(nullptr, ::GetCapture());
}

} // namespace
