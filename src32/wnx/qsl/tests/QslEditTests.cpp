// The editing and track built-ins against the real commands on a song: the
// "40" forms, the older forms with their range and filter switch, the
// track properties and "TrackSelect".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src32/wnx/edit/clipboard/ClipboardDialogs.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/qsl/tests/QslSongFixture.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

namespace {

// Starts each test with three notes on track 1 and one on track 3, so that a command reaching the
// wrong track shows. The selection is the program's active one, not a copy made for the test.
class QslEditBuiltins : public QslSongFixture
{
protected:
    void SetUp() override
    {
        QslSongFixture::SetUp();
        m_other = CTrack::Create(m_frame->m_song, 3);
        CStream::Create(m_other, 1, CStream::RecordInTrack)->Append(note(0, 40, 40));
        fill({note(0, 60, 100), note(480, 62, 80), note(960, 64, 70)});
        m_selection = GetActiveSelection();
    }
    void TearDown() override
    {
        // The clipboard song is cleared so that the next test does not find this one's copy in it.
        ClearClipboardSong();
        QslSongFixture::TearDown();
    }
    std::vector<long> times()
    {
        // Every clip of track 1, in time order.
        std::vector<long> result;
        // A command may leave events in more than one clip, so the times are gathered from all of
        // them and sorted before a test compares them.
        CStreamPtrArray* streams = m_track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
                result.push_back(streams->GetAt(s)->GetAt(i).GetTime());
        std::sort(result.begin(), result.end());
        return result;
    }

    CTrack* m_other = nullptr;
    CTrkEvtSelection* m_selection = nullptr;
};

TEST_F(QslEditBuiltins, EditCopy40SetsTheCopyDialogsFieldsAndLeavesTheRestAtTheirDefaults)
{
    // The first call turns on the last two choices and the second leaves them out. Their being
    // false afterwards shows that omitted arguments go back to defaults instead of keeping the
    // last call's values.
    EXPECT_EQ("NIL", run("(EditCopy40 1 0 0 0 1 1)")) << lastBox();
    EXPECT_EQ("NIL", run("(EditCopy40 1 0 0 0)")) << lastBox();
    const CopyChoices choices = GetCopyChoices();
    EXPECT_TRUE(choices.events);
    EXPECT_FALSE(choices.tempos);
    EXPECT_FALSE(choices.meters);
    EXPECT_FALSE(choices.markers);
    EXPECT_FALSE(choices.splitAudio);
    EXPECT_FALSE(choices.linkedClips);
    ASSERT_TRUE(IsClipboardSongAvailable());
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(QslEditBuiltins, WrongArgumentCountsRaise3)
{
    // Some miss by a single argument: EditCopy and EditPaste get six here and seven in the tests
    // that succeed.
    for (const char* program : {"(EditCut40 1 1 1 1 1 1)", "(EditCopy 0 480 0 1 0 0)", "(EditCut 0 1 0 1 1 1 1)",
                                "(EditPaste 0 1 0 1 0 0)", "(TrackSelect 1)", "(EditSlide 0 1)"})
    {
        SCOPED_TRACE(program);
        EXPECT_EQ("#ERROR#", run(program));
        EXPECT_NE(std::string::npos, lastBox().find("Error 003")) << lastBox();
    }
}

TEST_F(QslEditBuiltins, EditSlide40TwoFormsAndTheOlderForm)
{
    EXPECT_EQ("NIL", run("(EditSlide40 4 2)")) << lastBox();
    EXPECT_EQ((std::vector<long>{4, 484, 964}), times());
    EXPECT_EQ(1, GetUndoActionCount());
    // Undone so that the older form starts from the original times again.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<long>{0, 480, 960}), times());

    // From 400 to 1000 only, filter off.
    EXPECT_EQ("NIL", run("(EditSlide 400 1000 0 10 1)")) << lastBox();
    // The notes at 480 and 960 lie between 400 and 1000 and move by 10; the note at 0 is outside
    // and stays. The range remains in the selection after the call.
    EXPECT_EQ((std::vector<long>{0, 490, 970}), times());
    EXPECT_EQ(400, m_selection->GetFrom());
    EXPECT_EQ(1000, m_selection->GetThru());
}

TEST_F(QslEditBuiltins, EditCopyOldFormSetsTheRangeAndCopiesEventsOnly)
{
    EXPECT_EQ("NIL", run("(EditCopy 0 480 0 1 0 0 0)")) << lastBox();
    EXPECT_EQ(0, m_selection->GetFrom());
    EXPECT_EQ(480, m_selection->GetThru());
    const CopyChoices choices = GetCopyChoices();
    EXPECT_TRUE(choices.events);
    EXPECT_FALSE(choices.tempos);
    EXPECT_TRUE(IsClipboardSongAvailable());
}

TEST_F(QslEditBuiltins, TheFilterSwitchIsClearedAfterTheCallEvenAfterAnError)
{
    EXPECT_EQ("NIL", run("(EditQuantize 0 960 1 120 100 1 1 1 0)")) << lastBox();
    EXPECT_EQ(0, CTrkEvtSelection::GetUseEventFilter());
    // Here (exit) stands where the filter switch is read, so the call fails while its arguments
    // are being evaluated, and the switch must still end up as 0.
    EXPECT_EQ("#ERROR#", run("(EditQuantize 0 960 1 120 100 1 1 1 (exit))"));
    EXPECT_EQ(0, CTrkEvtSelection::GetUseEventFilter());
}

TEST_F(QslEditBuiltins, TrackActiveForms)
{
    // A value of -1 inverts: track 3 goes from unmuted to muted, and the same call brings it back.
    EXPECT_EQ("NIL", run("(TrackActive -1 3)")) << lastBox();
    EXPECT_EQ(1, m_other->GetIsMute());
    EXPECT_EQ("NIL", run("(TrackActive -1 3)"));
    EXPECT_EQ(0, m_other->GetIsMute());
    // Three arguments: only the value is read, for the selected track 1.
    EXPECT_EQ("NIL", run("(TrackActive 0 3 (exit))")) << lastBox();
    // The value 0 makes the track inactive, which the song holds as mute 1. Track 3 is named but
    // stays as it was.
    EXPECT_EQ(1, m_track->GetIsMute());
    EXPECT_EQ(0, m_other->GetIsMute());
    EXPECT_EQ("#ERROR#", run("(TrackActive 2 3)"));
}

TEST_F(QslEditBuiltins, TrackSelectInvertsAndRefusesNumbersTheSongCannotHave)
{
    EXPECT_TRUE(m_selection->CheckTrackSelected(1, 0));
    // With -1 for both the value and the track, every track inverts: track 1 loses its selection
    // and track 3 gains one.
    EXPECT_EQ("NIL", run("(TrackSelect -1 -1)")) << lastBox();
    EXPECT_FALSE(m_selection->CheckTrackSelected(1, 0));
    EXPECT_TRUE(m_selection->CheckTrackSelected(3, 0));
    EXPECT_EQ("NIL", run("(TrackSelect 0 3)"));
    EXPECT_FALSE(m_selection->CheckTrackSelected(3, 0));
    // The first call fails on its value, 2, and the next on its track number, 300.
    EXPECT_EQ("#ERROR#", run("(TrackSelect 2 -1)"));
    EXPECT_NE(std::string::npos, lastBox().find("Error 014"));
    EXPECT_EQ("#ERROR#", run("(TrackSelect 1 300)"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\n300", lastBox());
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(QslEditBuiltins, PasteWithAnEmptyClipboardEvaluatesNothing)
{
    ClearClipboardSong();
    // Evaluating (exit) would turn the result into an error, so NIL shows that the call returned
    // before reading its arguments.
    EXPECT_EQ("NIL", run("(EditPaste (exit) 1 99 1 0 0 0)")) << lastBox();
    EXPECT_EQ("NIL", run("(EditPaste40 (exit) 1 0 1 0 0 1 0 0 0)")) << lastBox();
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(QslEditBuiltins, CopyThenPasteAtATimeIsOneUndoStep)
{
    // The range ends at 479, one tick before the second note, so only the note at 0 is copied and
    // the paste adds a single time, 1920. The copy leaves no undo step, hence the count of 1.
    EXPECT_EQ("NIL", run("(EditCopy 0 479 0 1 0 0 0)")) << lastBox();
    EXPECT_EQ("NIL", run("(EditPaste 1920 1 (exit) 1 0 0 0)")) << lastBox();
    EXPECT_EQ((std::vector<long>{0, 480, 960, 1920}), times());
    EXPECT_EQ(1, GetUndoActionCount());
}

} // namespace

#include "src32/wnx/edit/script/ScriptEcho.h"

namespace {

TEST(QslEchoState, AnswersTheStateItReplaces)
{
    const int first = SetQslEchoState(5);
    // One call does two things: it answers the 5 set above and puts the first state back.
    EXPECT_EQ(5, SetQslEchoState(first));
}

} // namespace
