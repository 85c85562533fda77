// Note Properties from a right click on a note: the fields show the note
// (channel counted from 1), OK changes it as one undo step and makes its
// values the defaults for drawn notes; a right click beside every note
// opens nothing.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/pianoroll/NoteParamsIds.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

class NoteParamsDialog : public NoteViewFixture
{
};

std::string ControlText(HWND dialog, int id)
{
    char text[64] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

TEST_F(NoteParamsDialog, OkChangesTheNoteAsOneStepAndSetsTheDefaults)
{
    AddNote(480, 60, 240, 80, 9);
    CNoteView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tickLeft = 0;
    view->m_nZoomTime = 100;
    const int y = view->KeyToY(60) + 2;
    const int before = GetUndoActionCount();
    std::string channelShown, velocityShown;
    DialogScript script({{"Note Properties", [&](HWND dialog) {
                              channelShown = ControlText(dialog, IDC_NOTEPARAMS_CHANNEL);
                              velocityShown = ControlText(dialog, IDC_NOTEPARAMS_VELOCITY);
                              ::SetDlgItemTextA(dialog, IDC_NOTEPARAMS_VELOCITY, "90");
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                          }}});
    Mouse(view->m_hwndNotes, WM_RBUTTONDOWN, 150, y, MK_RBUTTON);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("10", channelShown);
    EXPECT_EQ("80", velocityShown);
    const CEvent note = m_stream->GetAt(0);
    EXPECT_EQ(90, note.GetVel());
    EXPECT_EQ(9, note.GetMidiChan());
    EXPECT_EQ(480, note.GetTime());
    EXPECT_EQ(60, note.GetKey());
    EXPECT_EQ(240, note.GetDur());
    EXPECT_EQ(before + 1, GetUndoActionCount());
    EXPECT_EQ(90, view->m_nDefVelocity);
    EXPECT_EQ(9, view->m_nDefChannel);
    EXPECT_EQ(240, view->m_wDefDuration);

    const int count = GetUndoActionCount();
    Mouse(view->m_hwndNotes, WM_RBUTTONDOWN, 400, y, MK_RBUTTON); // beside the note: a beep
    EXPECT_EQ(count, GetUndoActionCount());
}

} // namespace
