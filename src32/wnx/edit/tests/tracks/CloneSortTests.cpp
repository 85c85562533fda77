// Track > Clone and Sort: the song before, after and after Undo, the slot
// Clone proposes, linked clips, properties onto an occupied slot, and the
// sort keys with their orders.
#include <gtest/gtest.h>

#include "src32/wnx/edit/tests/tracks/TrackTestFixture.h"
#include "src32/wnx/edit/tracks/CloneTrack.h"
#include "src32/wnx/edit/tracks/SortTracks.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"

using namespace filtertest;

// The fixture's static member needs exactly one definition in a program. Being static, it is
// shared by the tests, so each clone test sets the current track before it runs its command.
int TrackCommandTest::s_current = 0;

namespace {

class CloneTrackTest : public TrackCommandTest
{
};

TEST_F(CloneTrackTest, MenuProposesTheFirstEmptySlotAfterTheCurrentTrack)
{
    // Slots 0 to 3 are taken and the current track is 1, so the search passes 2 and 3 and stops at
    // slot 4. The dialog counts tracks from 1 and shows "5".
    for (int i = 0; i < 4; ++i)
        MakeTrack(i, "t", {{"a", Note(0, 60)}});
    s_current = 1;
    std::string proposed;
    DialogScript script({{"Clone", [&proposed](HWND dialog) {
                              char text[16] = "";
                              ::GetDlgItemTextA(dialog, IDC_CLONE_TO_TRACK, text, sizeof text);
                              proposed = text;
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    const std::string dump0 = DumpSong(Song());
    RunTrackCloneCommand(nullptr, 385);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("5", proposed);
    // Cancel must leave neither a change in the song nor an entry in the undo history.
    EXPECT_EQ(dump0, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(CloneTrackTest, EventsIntoAnEmptySlotAreLinkedClipsAndUndoRemovesTheTrack)
{
    MakeTrack(0, "Lead", {{"a", Note(0, 60)}, {"b", Note(480, 64)}})->SetPort(2);
    s_current = 0;
    const std::string dump0 = DumpSong(Song());
    // Track "4" in the dialog is slot 3, which is where the clone is looked up below.
    DialogScript script({{"Clone", [](HWND dialog) {
                              ::CheckDlgButton(dialog, IDC_CLONE_EVENTS, BST_CHECKED);
                              ::CheckDlgButton(dialog, IDC_CLONE_PARAMETERS, BST_CHECKED);
                              ::SetDlgItemTextA(dialog, IDC_CLONE_TO_TRACK, "4");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    RunTrackCloneCommand(nullptr, 385);
    ASSERT_EQ(1u, script.Done());
    CTrack* clone = Track(3);
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("Lead", clone->GetName());
    EXPECT_EQ(2, clone->GetPort());
    ASSERT_EQ(1, clone->GetStreams()->GetCount());
    CStream* copy = clone->GetStreams()->GetAt(0);
    CStream* original = Track(0)->GetStreams()->GetAt(0);
    EXPECT_TRUE(copy->IsLinked());
    EXPECT_EQ(DumpStream(original), DumpStream(copy));
    // Linked: an edit of one clip's events shows in the other.
    CEvent moved = original->GetAt(0);
    moved.SetKey(72);
    original->SetAt(0, moved);
    EXPECT_EQ(72, copy->GetAt(0).GetKey());
    // Puts the old note back before dump1 is taken. Otherwise Undo could not lead back to dump0,
    // which was made with key 60.
    original->SetAt(0, Note(0, 60));
    const std::string dump1 = DumpSong(Song());

    ASSERT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(dump1, DumpSong(Song()));
}

TEST_F(CloneTrackTest, WithoutClipsEventsIsOffAndWithoutParametersNothingHappens)
{
    MakeTrack(0, "Empty");
    s_current = 0;
    const std::string dump0 = DumpSong(Song());
    // Events is switched on beforehand, so that the 0 found after the command shows that the
    // command itself turned it off for a track without clips.
    GetCloneFields()[0].value = 1;
    // After the command name come events, parameters and the target track counted from 1. Events
    // is asked for but the track has no clips, and parameters is 0, so nothing is left to clone.
    CScriptArgVector args({ScriptValue::OfText("TrackClone"), ScriptValue::OfNumber(1), ScriptValue::OfNumber(0),
                           ScriptValue::OfNumber(2)});
    TrackClone(&args);
    EXPECT_EQ(0, GetCloneFields()[0].value);
    EXPECT_EQ(dump0, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(CloneTrackTest, EventsOntoAnOccupiedSlotAreRefusedWithAMessage)
{
    MakeTrack(0, "Lead", {{"a", Note(0, 60)}});
    MakeTrack(1, "Bass", {{"a", Note(0, 40)}});
    s_current = 0;
    const std::string dump0 = DumpSong(Song());
    // Parameters are asked for as well, yet the refusal covers the whole command: the Bass track
    // keeps its properties too.
    EXPECT_FALSE(CloneTrack(true, true, 1));
    EXPECT_TRUE(Shown(IDS_CLONE_TO_OCCUPIED_TRACK));
    EXPECT_EQ(dump0, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(CloneTrackTest, ParametersOntoAnOccupiedSlotKeepItsClipsInOneStep)
{
    CTrack* lead = MakeTrack(0, "Lead", {{"a", Note(0, 60)}});
    // The values all differ from one another, so a property that is skipped or copied into the
    // wrong place shows up in the checks below.
    lead->SetPort(3);
    lead->SetChan(9);
    lead->SetBank(5);
    lead->SetPatch(33);
    lead->SetVolume(90);
    lead->SetPan(20);
    lead->SetKeyPlus(-12);
    lead->SetVelPlus(7);
    lead->SetTimePlus(15);
    lead->SetIsMute(1);
    MakeTrack(1, "Bass", {{"a", Note(0, 40)}});
    s_current = 0;
    const std::string dump0 = DumpSong(Song());
    // Taken before the command, to show that the target's own clip survives while its properties
    // are overwritten.
    const std::string bassClip = DumpStream(Track(1)->GetStreams()->GetAt(0));
    CScriptArgVector args({ScriptValue::OfText("TrackClone"), ScriptValue::OfNumber(0), ScriptValue::OfNumber(1),
                           ScriptValue::OfNumber(2)});
    TrackClone(&args);
    // Looked up by slot after the command, so the test holds whether the track was changed in
    // place or replaced by a new one.
    CTrack* bass = Track(1);
    ASSERT_NE(nullptr, bass);
    EXPECT_STREQ("Lead", bass->GetName());
    EXPECT_EQ(3, bass->GetPort());
    EXPECT_EQ(9, bass->GetChan());
    EXPECT_EQ(5, bass->GetBank());
    EXPECT_EQ(33, bass->GetPatch());
    EXPECT_EQ(90, bass->GetVolume());
    EXPECT_EQ(20, bass->GetPan());
    EXPECT_EQ(-12, bass->GetKeyPlus());
    EXPECT_EQ(7, bass->GetVelPlus());
    EXPECT_EQ(15, bass->GetTimePlus());
    EXPECT_EQ(1, bass->GetIsMute());
    ASSERT_EQ(1, bass->GetStreams()->GetCount());
    EXPECT_EQ(bassClip, DumpStream(bass->GetStreams()->GetAt(0)));
    // All the properties together make one undo step, so a single Undo has to restore the whole
    // song.
    ASSERT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

TEST_F(CloneTrackTest, UndoWithTheTargetSlotEmptiedFailsAndDestroysNothing)
{
    MakeTrack(0, "Lead", {{"a", Note(0, 60)}});
    s_current = 0;
    CCloneTrack clone(Track(0), 5, true, true);
    ASSERT_TRUE(clone.Do());
    ASSERT_NE(nullptr, Track(5));
    // Removes the clone without the command's knowledge. Undo then finds no track in slot 5 and
    // must fail without touching the Lead track.
    CTrack::Destroy(Track(5));
    // Taken after the track is destroyed, because the failed Undo is measured against the song as
    // it stands now. The command stays undoable after the failure.
    const std::string dump0 = DumpSong(Song());
    EXPECT_FALSE(clone.Undo());
    EXPECT_TRUE(clone.CanUndo());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

TEST_F(CloneTrackTest, RecordingRefusedTakesTheCloneBack)
{
    MakeTrack(0, "Lead", {{"a", Note(0, 60)}});
    s_current = 0;
    const std::string dump0 = DumpSong(Song());
    // The history now turns down new entries. A clone that can't be recorded couldn't be undone,
    // so CloneTrack has to remove it again and answer false.
    SetUndoAppendRefused(true);
    EXPECT_FALSE(CloneTrack(true, false, 7));
    EXPECT_EQ(dump0, DumpSong(Song()));
}

class SortTracksTest : public TrackCommandTest
{
};

TEST_F(SortTracksTest, ByNameAscendingPutsUpperCaseFirstAndClosesGaps)
{
    MakeTrack(5, "bass");
    MakeTrack(9, "Drums");
    MakeTrack(20, "Bass", {{"a", Note(0, 40)}});
    const std::string dump0 = DumpSong(Song());
    ASSERT_TRUE(SortTracks(SortByName, SortAscending));
    // Names compare by character code: 'B' is 66, 'D' is 68 and 'b' is 98, so "bass" comes after
    // "Drums". The tracks from slots 5, 9 and 20 move up to 0, 1 and 2, and Undo has to bring the
    // gaps back.
    EXPECT_EQ("0:Bass 1:Drums 2:bass ", Slots());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Sort Tracks", GetUndoActionAt(0)->GetName());
    const std::string dump1 = DumpSong(Song());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("5:bass 9:Drums 20:Bass ", Slots());
    EXPECT_EQ(dump0, DumpSong(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(dump1, DumpSong(Song()));
}

TEST_F(SortTracksTest, ByMutedDescendingPutsMutedTracksFirst)
{
    MakeTrack(0, "a");
    MakeTrack(2, "b")->SetIsMute(1);
    MakeTrack(3, "c");
    MakeTrack(7, "d")->SetIsMute(1);
    ASSERT_TRUE(SortTracks(SortByMuted, SortDescending));
    // Checks only the two groups, muted in slots 0 and 1 and the others in 2 and 3, not the order
    // inside a group. Slot 7 is empty because four tracks now fill slots 0 to 3.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(1, Track(i)->GetIsMute()) << i;
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(0, Track(i)->GetIsMute()) << i;
    EXPECT_EQ(nullptr, Track(7));
}

struct SortCase
{
    // Used as the suffix of the test's name, so it must be unique and fit for an identifier.
    const char* name;
    int key, order;
    const char* expected;
};

class SortKeys : public TrackCommandTest, public testing::WithParamInterface<SortCase>
{
};

TEST_P(SortKeys, OrderTracksAndLeaveEmptySlotsLast)
{
    // Each key gives its own picture of the three tracks: ports 3, 1, 2 and channels 4, -1, 9 for
    // p3, p1, p2, event counts 0, 2, 1, and only p2 archived.
    MakeTrack(1, "p3")->SetPort(3);
    Track(1)->SetChan(4);
    MakeTrack(4, "p1", {{"a", Note(0, 40)}, {"b", Note(1, 41)}})->SetPort(1);
    Track(4)->SetChan(-1);
    MakeTrack(6, "p2", {{"a", Note(0, 40)}})->SetPort(2);
    Track(6)->SetChan(9);
    Track(6)->SetIsArchived(1);
    const SortCase& c = GetParam();
    ASSERT_TRUE(SortTracks(c.key, c.order));
    EXPECT_EQ(c.expected, Slots());
}

// Channel -1 sorts below 4 and 9, which gives p1, p3, p2. In ArchivedDescending p2 comes first,
// and p3 and p1, which tie, keep their slot order 1 before 4 even though the sort is descending.
const SortCase kSortCases[] = {
    {"PortAscending", SortByPort, SortAscending, "0:p1 1:p2 2:p3 "},
    {"PortDescending", SortByPort, SortDescending, "0:p3 1:p2 2:p1 "},
    {"SizeDescending", SortBySize, SortDescending, "0:p1 1:p2 2:p3 "},
    {"ChannelAscending", SortByChannel, SortAscending, "0:p1 1:p3 2:p2 "},
    {"ArchivedDescending", SortByArchived, SortDescending, "0:p2 1:p3 2:p1 "},
    {"NameDescending", SortByName, SortDescending, "0:p3 1:p2 2:p1 "},
};

INSTANTIATE_TEST_SUITE_P(Keys, SortKeys, testing::ValuesIn(kSortCases),
                         [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(SortTracksTest, TheDialogSortsByTheChosenKeyAndCancelDoesNothing)
{
    MakeTrack(3, "b");
    MakeTrack(8, "a");
    {
        // The inner block ends this script before the next one is set up for the same dialog
        // title.
        DialogScript script({{"Sort Tracks", [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
        EXPECT_FALSE(TrackSort());
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ("3:b 8:a ", Slots());
    // Both radio groups are set explicitly, so the result doesn't depend on what the dialog has
    // chosen when it opens. By name ascending, "a" from slot 8 goes to slot 0 and "b" from slot 3
    // to slot 1.
    DialogScript script({{"Sort Tracks", [](HWND dialog) {
                              ::CheckRadioButton(dialog, IDC_SORT_NAME, IDC_SORT_CHANNEL, IDC_SORT_NAME);
                              ::CheckRadioButton(dialog, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING, IDC_SORT_ASCENDING);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_TRUE(TrackSort());
    EXPECT_EQ("0:a 1:b ", Slots());
}

} // namespace
