// The staff view's element property dialogs: each OK puts the edited event
// in place of the old one as one undo step (also when nothing was
// changed), Cancel changes nothing, a selected note stays selected.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/dialogs/StaffEventDialogs.h"
#include "src32/wnx/views/staff/dialogs/StaffEventIds.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"

namespace {

// Fixture with one track holding a note of key 60, shown in an open staff view. A test puts an
// event straight into the stream, edits it through its dialog, then reads the stream and the undo
// count to see what the edit did.
class StaffEventDialog : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        track = MakeTrack(0, {60});
        stream = track->GetStreams()->GetAt(0);
        collecting.tracks = {track};
        view = Open();
        ASSERT_NE(nullptr, view);
        // Clearing comes last in the setup, so the undo counts in the tests start from zero.
        ClearUndoHistory();
    }
    // The index of a new event of the kind at time.
    int Add(CEvent event)
    {
        // Appending goes past the undo history, so it adds no step to the counts. The index is
        // searched for by type and time and not taken to be the last one; of two events alike in
        // both, the first is returned, and -1 if there is none.
        stream->Append(event);
        for (int i = 0; i < stream->GetLength(); ++i)
            if (stream->GetAt(i).GetType() == event.GetType() && stream->GetAt(i).GetTime() == event.GetTime())
                return i;
        return -1;
    }
    int Edit(int index, const char* caption, std::function<void(HWND)> act)
    {
        // The script has to exist before EditStaffEvent, which does not return until the dialog
        // closes. The caption picks the window to act on, so a dialog of the wrong kind leaves the
        // step undone and fails the check below.
        DialogScript script({{caption, std::move(act)}});
        const int result = EditStaffEvent(view, view->Pane(), track, stream, index, 0);
        EXPECT_EQ(1u, script.Done()) << caption;
        return result;
    }
    // The event of the kind (the first one).
    CEvent Find(CEvent::Type type)
    {
        // Gives a copy, so it has to be called again after each edit. With no such event it
        // returns a default one, and the caller's value checks have to catch that.
        for (int i = 0; i < stream->GetLength(); ++i)
            if (stream->GetAt(i).GetType() == type)
                return stream->GetAt(i);
        return CEvent();
    }
    static void Type(HWND dialog, int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); }
    static void Ok(HWND dialog) { ::SendMessageA(dialog, WM_COMMAND, IDOK, 0); }

    CTrack* track = nullptr;
    CStream* stream = nullptr;
    CStaffView* view = nullptr;
};

TEST_F(StaffEventDialog, EachKindIsEditedAsOneUndoStep)
{
    CEvent lyric(CEvent::Lyric);
    lyric.SetTime(480);
    lyric.SetText("la");
    CEvent expression(CEvent::Expression);
    expression.SetTime(960);
    expression.SetText("mf");
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetTime(1440);
    hairpin.SetIsCrescendo(1);
    hairpin.SetDur(480);
    // Controller 64 is the sustain pedal, and 127 is the value that undo must bring back at the
    // end of the test.
    CEvent pedal(CEvent::Control);
    pedal.SetTime(1920);
    pedal.SetCtrlNum(64);
    pedal.SetCtrlVal(127);
    const int lyricAt = Add(lyric);
    ASSERT_GE(lyricAt, 0);

    EXPECT_EQ(StaffEventChanged, Edit(lyricAt, "Lyric Properties", [](HWND d) {
                  Type(d, IDC_STAFF_EVENT_TEXT, "lo");
                  Ok(d);
              }));
    EXPECT_STREQ("lo", Find(CEvent::Lyric).GetText());
    EXPECT_EQ(1, GetUndoActionCount());

    // The event is added inside the call, after the previous edit, so its index is right for the
    // stream as it is now. The undo count goes up by one for the edit alone.
    EXPECT_EQ(StaffEventChanged, Edit(Add(expression), "Expression Text Properties", [](HWND d) {
                  Type(d, IDC_STAFF_EVENT_TEXT, "ff");
                  Ok(d);
              }));
    EXPECT_STREQ("ff", Find(CEvent::Expression).GetText());
    EXPECT_EQ(2, GetUndoActionCount());

    EXPECT_EQ(StaffEventChanged, Edit(Add(hairpin), "Hairpin Properties", [](HWND d) {
                  ::CheckRadioButton(d, IDC_STAFF_EVENT_CRESCENDO, IDC_STAFF_EVENT_DIMINUENDO,
                                     IDC_STAFF_EVENT_DIMINUENDO);
                  // Length and direction are both changed in one visit, from a crescendo of 480 to
                  // a diminuendo of 240, and still count as a single step.
                  Type(d, IDC_STAFF_EVENT_LENGTH, "240");
                  Ok(d);
              }));
    EXPECT_EQ(0, Find(CEvent::Hairpin).GetIsCrescendo());
    EXPECT_EQ(240, Find(CEvent::Hairpin).GetDur());
    EXPECT_EQ(3, GetUndoActionCount());

    EXPECT_EQ(StaffEventChanged, Edit(Add(pedal), "Pedal Event Parameters", [](HWND d) {
                  Type(d, IDC_STAFF_EVENT_CHANNEL, "3");
                  Type(d, IDC_STAFF_EVENT_VALUE, "0");
                  Ok(d);
              }));
    EXPECT_EQ(0, Find(CEvent::Control).GetCtrlVal());
    // The dialog shows channels from 1 and the event stores them from 0, so the typed 3 is stored
    // as 2.
    EXPECT_EQ(2, Find(CEvent::Control).GetMidiChan());
    EXPECT_EQ(4, GetUndoActionCount());

    // Undo takes the steps back one by one.
    ASSERT_TRUE(UndoOneStep());
    // One undo reverts the pedal edit, the newest step, and the value goes from 0 back to 127.
    EXPECT_EQ(127, Find(CEvent::Control).GetCtrlVal());
}

TEST_F(StaffEventDialog, ANoteOkWithoutChangesIsStillOneStepAndStaysSelected)
{
    const int note = 0;
    ASSERT_EQ(CEvent::Note, stream->GetAt(note).GetType());
    // Selected before the edit because OK replaces the event in the stream; the selection has to
    // carry over to the replacement.
    GetAppSelection()->SelectEvent(stream, note);
    EXPECT_EQ(StaffEventChanged, Edit(note, "Note Properties", [](HWND d) { Ok(d); }));
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_EQ(60, stream->GetAt(0).GetKey());
    EXPECT_TRUE(GetAppSelection()->IsEventSelected(stream, 0, 0, nullptr, nullptr));

    // A second edit of the same note, now with real changes: 90 ends up as the velocity, and the
    // typed channel 2 is stored as 1.
    EXPECT_EQ(StaffEventChanged, Edit(note, "Note Properties", [](HWND d) {
                  Type(d, 514, "90");
                  Type(d, 5168, "2");
                  Ok(d);
              }));
    EXPECT_EQ(90, stream->GetAt(0).GetVel());
    EXPECT_EQ(1, stream->GetAt(0).GetMidiChan());
    EXPECT_EQ(2, GetUndoActionCount());
}

TEST_F(StaffEventDialog, CancelChangesNothing)
{
    EXPECT_EQ(StaffEventCancelled, Edit(0, "Note Properties", [](HWND d) {
                  // A value is typed first, so that Cancel has a change to discard; the velocity
                  // must still be the 100 the note had before.
                  Type(d, 514, "10");
                  ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
              }));
    EXPECT_EQ(100, stream->GetAt(0).GetVel());
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(StaffEventDialog, AChordIsEditedInTheChordDialog)
{
    CEvent chord(CEvent::Chord);
    chord.SetTime(480);
    chord.SetText("Am");
    const int at = Add(chord);
    ASSERT_GE(at, 0);
    // New Grid gives the chord six strings; OK puts it in place.
    CEvent edited;
    DialogScript script({{"Chord Properties", [](HWND d) {
                              ::SendMessageA(d, WM_COMMAND, IDC_CHORD_NEW_GRID, 0);
                              Ok(d);
                          }}});
    // Calls EditStaffEvent directly, since the Edit helper does not pass the last argument.
    // Through it the edited chord is handed back, and the check on its six strings shows that it
    // matches the one now in the stream.
    EXPECT_EQ(StaffEventChanged, EditStaffEvent(view, view->Pane(), track, stream, at, 0, &edited));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(6, Find(CEvent::Chord).GetGridStringCount());
    // Making the new grid must leave the chord's name alone.
    EXPECT_STREQ("Am", Find(CEvent::Chord).GetText());
    EXPECT_EQ(6, edited.GetGridStringCount());
    EXPECT_EQ(1, GetUndoActionCount());
}

} // namespace
