// Moving, inserting and deleting tracks: the renumbering actions on their
// own, the three commands with their undo steps, and what a saved file and
// the audio input routing show afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "seqeng/files/smf/SmfWriter.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/shell/tests/HostShell.h"
#include "src32/wnx/views/tests/trackcmds/TrackCmdsFixture.h"
#include "src32/wnx/views/track/MoveTrack.h"
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackNumbering.h"
#include "src32/wnx/views/track/TrackNumberingIds.h"
#include "src32/wnx/views/track/TrackShift.h"
#include "util/files/BufDiskFile.h"

// The header only declares this static, and two test sources include it, so the one definition the
// program may have stands here. It is static because the fixture puts a captureless lambda in the
// plain function pointer CurrentTrackNumber, and such a lambda cannot reach a member of the
// fixture object.
int TrackCmdsTest::s_current = 0;

namespace {

using TrackNumbering = TrackCmdsTest;

// All cases share one set of seven tracks, so each successful case has to end with the slots as it
// found them. The hints are emptied before Apply, so the single 19 expected afterwards comes from
// Apply and not from the Undo that closed the case before.
TEST_F(TrackNumbering, MoveTrackActionRenumbersAndUndoesByItsTable)
{
    const struct
    {
        // For 2 to 5, C takes slot 5 and D, E and F each drop one slot to fill the hole. For 5 to
        // 2, F takes slot 2 and C, D and E each rise one. Slots outside the two numbers keep their
        // tracks. 254 is accepted as a target and 255 is not.
        int from, to;
        bool moves;
        // Null where the move is refused; the loop goes on to the next case before it would read
        // it.
        const char* after;
    } cases[] = {
        {2, 5, true, "0:A 1:B 2:D 3:E 4:F 5:C 6:G"},
        {5, 2, true, "0:A 1:B 2:F 3:C 4:D 5:E 6:G"},
        {0, 6, true, "0:B 1:C 2:D 3:E 4:F 5:G 6:A"},
        {6, 0, true, "0:G 1:A 2:B 3:C 4:D 5:E 6:F"},
        {3, 254, true, "0:A 1:B 2:C 3:E 4:F 5:G 254:D"},
        {9, 1, true, "0:A 2:B 3:C 4:D 5:E 6:F 7:G"}, // an empty slot moved
        {3, 3, false, nullptr},
        {3, 255, false, nullptr},
        {3, -1, false, nullptr},
        {-1, 3, false, nullptr},
    };
    MakeTracks({0, 1, 2, 3, 4, 5, 6});
    const std::string before = Slots();
    const std::string dump = DumpSong(Song());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        short table[CMoveTrack::kSlots];
        ASSERT_EQ(c.moves, CMoveTrack::MakeMoveTable(c.from, c.to, table));
        if (!c.moves)
            continue;
        CMoveTrack move(table);
        View()->TakeHints();
        ASSERT_TRUE(move.Apply(table));
        EXPECT_EQ(c.after, Slots());
        EXPECT_EQ(std::vector<int>{19}, HintCodes());
        EXPECT_TRUE(move.CanUndo());
        EXPECT_FALSE(move.CanRedo());
        EXPECT_STREQ("Drag Move", move.GetName());
        ASSERT_TRUE(move.Undo());
        EXPECT_EQ(before, Slots());
        EXPECT_EQ(dump, DumpSong(Song()));
        EXPECT_TRUE(move.CanRedo());
        ASSERT_TRUE(move.Redo());
        EXPECT_EQ(c.after, Slots());
        // Takes the redone move back so that the next case starts from the original order again,
        // and shows that Undo still works after a Redo.
        ASSERT_TRUE(move.Undo());
    }
}

// Tracks numbered first or higher move by count and lower ones stay: with 3 and 1, the tracks 3, 5
// and 7 become 4, 6 and 8 while 1 keeps its number. A shift that finds no track to move still
// succeeds, sends its hint and can be undone. A refused one must leave no trace in the song, the
// undo state or the hints.
TEST_F(TrackNumbering, ShiftActionMovesTheTracksFromItsFirstNumber)
{
    const struct
    {
        int first, count;
        bool shifts;
        const char* after;
    } cases[] = {
        {3, 1, true, "1:A 4:B 6:C 8:D"},
        {0, 2, true, "3:A 5:B 7:C 9:D"},
        {8, 1, true, "1:A 3:B 5:C 7:D"}, // nothing from 8 on
        {3, -1, true, "1:A 2:B 4:C 6:D"},
        {1, -1, true, "0:A 2:B 4:C 6:D"},
        {2, -1, false, nullptr}, // slot 1 stays taken
        {0, -1, false, nullptr}, // below slot 0
    };
    MakeTracks({1, 3, 5, 7});
    const std::string before = Slots();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " by " + std::to_string(c.count));
        CCmdTrackShift shift(c.first, c.count);
        View()->TakeHints();
        ASSERT_EQ(c.shifts, shift.Shift(c.first, c.count));
        if (!c.shifts)
        {
            EXPECT_EQ(before, Slots());
            EXPECT_FALSE(shift.CanUndo());
            EXPECT_TRUE(View()->TakeHints().empty());
            continue;
        }
        EXPECT_EQ(c.after, Slots());
        // Hint 18: the first number in the low word, the count in the high.
        std::vector<std::string> hints = View()->TakeHints();
        ASSERT_EQ(1u, hints.size());
        // A logged hint reads as its code, a space and its value, so the value starts one past the
        // space.
        const long value = std::stol(hints[0].substr(hints[0].find(' ') + 1));
        EXPECT_EQ(18, std::stoi(hints[0]));
        EXPECT_EQ(c.first, static_cast<short>(LOWORD(value)));
        // HIWORD gives an unsigned word, in which a count of -1 reads 65535; the cast to short
        // brings the sign back.
        EXPECT_EQ(c.count, static_cast<short>(HIWORD(value)));
        // The action gives this name for negative counts too.
        EXPECT_STREQ("Insert Track", shift.GetName());
        ASSERT_TRUE(shift.Undo());
        EXPECT_EQ(before, Slots());
        ASSERT_TRUE(shift.Redo());
        EXPECT_EQ(c.after, Slots());
        ASSERT_TRUE(shift.Undo());
    }
}

// The names of the tracks in the order a MIDI file written from the song
// lists them, as midicsv reads the file on the host.
std::string NamesInSavedFile(CSeq* song)
{
    // Every failure in this function comes back as a text that no expected list of names equals,
    // so the failed comparison in the test prints the reason.
    const std::string folder = hostshell::TestDriveUnixFolder();
    if (folder.empty())
        return "no test drive";
    // The process id keeps test programs running at the same time from writing each other's files.
    const std::string name = "trackcmds-" + std::to_string(::GetCurrentProcessId());
    {
        CBufDiskFile file;
        if (!file.Open(("T:\\" + name + ".mid").c_str(), CFile::OpenCreate))
            return "not written";
        CSeq::FileResult result = CSeq::Ok;
        WriteSmf1(file, song, result);
        // Closed before the result is looked at and before midicsv opens the file by its name.
        file.Close();
        if (result != CSeq::Ok)
            return "not written";
    }
    // The names of the music tracks, after the first (the tempo track).
    const int status = hostshell::Run("midicsv " + name + ".mid | awk -F', ' '$1 > 1 && $3 == \"Title_t\"' | "
                                      "sed 's/.*Title_t, \"\\(.*\\)\"/\\1/' | tr -d '\\r' | tr '\\n' ' ' > " +
                                      name + ".txt");
    // The text is read before both files are deleted, and the status is checked only after that,
    // so a failed run also removes them.
    std::string names = hostshell::ReadText("T:\\" + name + ".txt");
    ::DeleteFileA(("T:\\" + name + ".mid").c_str());
    ::DeleteFileA(("T:\\" + name + ".txt").c_str());
    if (status != 0)
        return "midicsv failed";
    // Each name is followed by a space, the last one too, because tr turns every line end into
    // one; the expected strings therefore end in a space.
    return names;
}

TEST_F(TrackNumbering, MovingTrack2ToRow5ShiftsTheTracksBetweenAndSavesInTheNewOrder)
{
    MakeTracks({0, 1, 2, 3, 4, 5, 6});
    View();
    const std::string dump = DumpSong(Song());
    ASSERT_TRUE(MoveTrackTo(2, 5));
    EXPECT_EQ("0:A 1:B 2:D 3:E 4:F 5:C 6:G", Slots());
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Drag Move", GetUndoActionAt(0)->GetName());
    EXPECT_EQ("A B D E F C G ", NamesInSavedFile(Song()));
    // Taken before the Undo, so that the Redo can be compared with the whole moved song and not
    // just its slot order.
    const std::string moved = DumpSong(Song());

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ("A B C D E F G ", NamesInSavedFile(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(moved, DumpSong(Song()));
}

// Covers a track dropped on its own slot, the refused slot 255 and a negative slot. Each returns
// false without adding an undo step.
TEST_F(TrackNumbering, MovesThatChangeNothingRecordNothing)
{
    MakeTracks({0, 1, 2});
    const std::string dump = DumpSong(Song());
    EXPECT_FALSE(MoveTrackTo(1, 1));
    EXPECT_FALSE(MoveTrackTo(1, 255));
    EXPECT_FALSE(MoveTrackTo(1, -3));
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(TrackNumbering, AMoveTheHistoryRefusesIsTakenBack)
{
    MakeTracks({0, 1, 2});
    const std::string dump = DumpSong(Song());
    // TearDown lifts the refusal again, so it does not reach the next test even if a check here
    // fails.
    SetUndoAppendRefused(true);
    EXPECT_FALSE(MoveTrackTo(0, 2));
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

// Inserting creates no track: 3, 4 and 9 become 4, 5 and 10, and slot 3 is left empty. Undo shifts
// them back.
TEST_F(TrackNumbering, InsertOnTrack3OpensAnEmptySlotAndUndoClosesIt)
{
    MakeTracks({1, 2, 3, 4, 9});
    const std::string dump = DumpSong(Song());
    InsertTrackAt(3);
    EXPECT_EQ("1:A 2:B 4:C 5:D 10:E", Slots());
    EXPECT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump, DumpSong(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ("1:A 2:B 4:C 5:D 10:E", Slots());
}

TEST_F(TrackNumbering, InsertIsRefusedWithAMessageWhileTheLastSlotHoldsATrack)
{
    // Shifting from 3 would turn 255 into 256, a number past the last slot.
    MakeTracks({3, 255});
    const std::string dump = DumpSong(Song());
    InsertTrackAt(3);
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_TRUE(Shown(IDS_INSERT_TRACK_LAST_SLOT_TAKEN));
    ASSERT_FALSE(Track(256)); // nothing pushed out of sight
}

// A track typed into the last row after an Insert Track was undone (or
// after a Delete Track) would be pushed past the last slot by the Redo (or
// the Undo), where it still plays and is saved but can never be shown: the
// step is refused with a message and the song stays as it is.
TEST_F(TrackNumbering, UndoAndRedoThatWouldPushTheLastTrackOutAreRefused)
{
    struct Case
    {
        const char* what;
        // Plain function pointers, so the lambdas may capture nothing; they work on the current
        // song through the commands.
        void (*step)();
        bool (*replay)();
    } cases[] = {
        {"the Redo of Insert Track", [] { InsertTrackAt(3); UndoOneStep(); }, RedoOneStep},
        {"the Undo of Delete Track", [] { DeleteTrackAt(3); }, UndoOneStep},
    };
    for (const Case& c : cases)
    {
        ClearUndoHistory();
        // Takes index 0 each time because the dictionary shrinks with each track destroyed.
        while (Song()->GetTracks()->GetCount())
            CTrack::Destroy(Song()->GetTracks()->GetAt(0));
        MakeTracks({1, 3, 200});
        View();
        s_current = 3;
        c.step();
        // Made directly and not through a command, so it adds no undo step and the Redo under test
        // stays available. In the delete case 200 has become 199; the Undo would bring it back to
        // 200 but push 255 to 256.
        MakeTrack(255, "Z");
        const std::string dump = DumpSong(Song());
        // Drops the boxes of the previous case, which would otherwise satisfy the check for the
        // message below.
        s_boxes.clear();
        EXPECT_FALSE(c.replay()) << c.what;
        EXPECT_EQ(dump, DumpSong(Song())) << c.what;
        EXPECT_TRUE(Shown(IDS_RENUMBER_LAST_SLOT_TAKEN)) << c.what;
        EXPECT_FALSE(Track(256)) << c.what;
        // Once the last slot is free again the step runs.
        CTrack::Destroy(Track(255));
        // The refused step must still be in the history, or there would be nothing left to replay
        // here.
        EXPECT_TRUE(c.replay()) << c.what;
        EXPECT_FALSE(Track(256)) << c.what;
    }
}

// Both commands have tracks to act on here, so the unchanged song and empty history come from the
// playing flag alone.
TEST_F(TrackNumbering, InsertAndDeleteWhileThePlaybackRunsChangeNothing)
{
    MakeTracks({1, 2, 3});
    const std::string dump = DumpSong(Song());
    g_bPlaying = 1;
    InsertTrackAt(1);
    s_current = 2;
    DeleteTrackAt(2);
    g_bPlaying = 0;
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

// With nothing to delete in slot 3, the command still moves 4 and 5 down to 3 and 4, and records
// that under the name of a delete.
TEST_F(TrackNumbering, DeleteOnAnEmptySlotOnlyClosesTheGapAsOneStep)
{
    MakeTracks({1, 2, 4, 5});
    const std::string dump = DumpSong(Song());
    s_current = 3;
    DeleteTrackAt(3);
    EXPECT_EQ("1:A 2:B 3:C 4:D", Slots());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Delete Track", GetUndoActionAt(0)->GetName());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump, DumpSong(Song()));
}

TEST_F(TrackNumbering, DeleteWithTwoOtherSelectedTracksRemovesAllThreeAsOneStep)
{
    MakeTracks({1, 2, 3, 4, 5, 6});
    View();
    const std::string dump = DumpSong(Song());
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_TRUE(selection);
    // Track 3 is left out of the selection; it is deleted because its number is passed to the
    // command.
    selection->SelectTrack(1, 1);
    selection->SelectTrack(5, 1);
    s_current = 3;
    // Only the slot passed here closes. Of the remaining 2, 4 and 6, the last two become 3 and 5,
    // while the slots of the selected tracks 1 and 5 are not closed up on their own account.
    DeleteTrackAt(3);
    // 1, 3 and 5 go; the tracks after 3 move down by one.
    EXPECT_EQ("2:B 3:D 5:F", Slots());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Delete Track", GetUndoActionAt(0)->GetName());
    const std::string deleted = DumpSong(Song());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump, DumpSong(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(deleted, DumpSong(Song()));
}

// DeleteTrackAt hands back no result that the test could check, so the message is what tells the
// user that the delete did not take place.
TEST_F(TrackNumbering, ADeleteTheHistoryRefusesIsTakenBackAndReported)
{
    MakeTracks({1, 2, 3});
    View();
    const std::string dump = DumpSong(Song());
    SetUndoAppendRefused(true);
    s_current = 2;
    DeleteTrackAt(2);
    EXPECT_EQ(dump, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_TRUE(Shown(IDS_DELETE_TRACK_NOT_RECORDED));
}

// A route belongs to a track number and does not follow the track. After the delete, B is 1 and C
// is 2: input 1 still records to number 2, which is now C, and input 0 pointed at number 3, which
// no track holds any more, so it gives -1.
TEST_F(TrackNumbering, DeleteUnroutesOnlyInputsLeftWithoutATrack)
{
    MakeTracks({1, 2, 3});
    View();
    RouteInputToTrack(3, 0); // the highest track: its number empties
    RouteInputToTrack(2, 1); // number 2 is filled again by old 3
    s_current = 1;
    DeleteTrackAt(1);
    EXPECT_EQ("1:B 2:C", Slots());
    EXPECT_EQ(-1, CAudioRecordMapper::GetDestinationTrackForInput(0));
    EXPECT_EQ(2, CAudioRecordMapper::GetDestinationTrackForInput(1));
}

} // namespace
