// Split, Combine and Unlink on small songs: the clips afterwards, the song
// after Undo and Redo, the audio cut of a split and the dialogs' modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clips/ClipIds.h"
#include "src32/wnx/edit/clips/ClipProperties.h"
#include "src32/wnx/edit/clips/CmdCreateClips.h"
#include "src32/wnx/edit/clips/CmdMergeStreams.h"
#include "src32/wnx/edit/clips/CmdSplitStreams.h"
#include "src32/wnx/edit/clips/CmdUnlinkClips.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/ClipboardTestSong.h"
#include "src32/wnx/edit/tests/tracks/TrackTestFixture.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "tests/support/shots/WindowShot.h"

using namespace filtertest;

namespace {

// Each clip of a track as "start..last" of its event times, in start order.
std::string Clips(const CTrack* track)
{
    // A null track ends the loop at once and gives an empty string. A clip without events gives
    // "[]", so an empty clip left behind by a command shows up in the expected text.
    std::vector<std::string> clips;
    for (int c = 0; track && c < track->GetStreams()->GetCount(); ++c)
    {
        const CStream* clip = track->GetStreams()->GetAt(c);
        std::string text = "[";
        for (int i = 0; i < clip->GetLength(); ++i)
            text += (i ? " " : "") + std::to_string(clip->GetAt(i).GetTime());
        clips.push_back(text + "]");
    }
    // The container's order is not relied on, so the texts are sorted by the number after the
    // opening bracket. Comparing numbers matters: as plain text "[1440]" would come before "[480
    // 960]".
    std::sort(clips.begin(), clips.end(), [](const std::string& a, const std::string& b) {
        return std::atol(a.c_str() + 1) < std::atol(b.c_str() + 1);
    });
    std::string all;
    for (const std::string& c : clips)
        all += c;
    return all;
}

// The clipboard test song with track 3 holding one audio event of samples,
// and a view whose selection holds track 3 over from..thru.
CTrkEvtSelection* SelectAudioTrack(CEditTestFrame& frame, long samples, long from, long thru)
{
    // The song is filled first and the audio track added to it afterwards. Each step that can fail
    // leads to a null result, which callers must check before use. The returned selection belongs
    // to the view, so callers must not delete it.
    FillClipboardTestSong(frame.m_song);
    if (!AddAudioTrack(frame.m_song, 3, samples))
        return nullptr;
    CTrkEvtSelection* selection = frame.OpenView()->m_selection.get();
    selection->AddTrackToScope(3);
    selection->SetTickRange(from, thru);
    return selection->SelectTrack(3, 1) ? selection : nullptr;
}

// (start sample, length) of every audio event of a track, in order.
std::vector<std::pair<long, long>> AudioParts(CSeq* song, int number)
{
    // An unknown track number gives an empty list. The type of an event is not looked at, so this
    // is meant for tracks that hold audio events alone. Sorting by start sample makes the result
    // independent of which clip holds which part.
    std::vector<std::pair<long, long>> parts;
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(number, &track))
        return parts;
    for (int c = 0; c < track->GetStreams()->GetCount(); ++c)
    {
        const CStream* clip = track->GetStreams()->GetAt(c);
        for (int i = 0; i < clip->GetLength(); ++i)
        {
            long start = 0, end = 0;
            clip->GetRefAtSamples(i, &start, &end);
            parts.emplace_back(start, end - start);
        }
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

// Every note gets the same name and the same key 60, so notes differ by time alone. The unlink
// test counts on that key when it looks for an edit from 60 to 72.
NamedEvents NotesAt(const std::vector<long>& times)
{
    NamedEvents events;
    for (long t : times)
        events.push_back({"n", Note(t, 60)});
    return events;
}

// The tests build tracks, let Run carry out one command through a fresh view, look at the clips,
// and end with ExpectUndoBack. Run fills the dumps and the command that ExpectUndoBack needs, so
// it has to come first.
class ClipCommands : public TrackCommandTest
{
protected:
    void SetUp() override
    {
        TrackCommandTest::SetUp();
        m_fromMeter = Song()->GetMeterMap()->Mbt2Tick(2, 1, 0);
    }
    // Runs command on a selection of the tracks over from..thru.
    void Run(CCommand* command, std::vector<int> tracks, long from, long thru)
    {
        // The range is set and the tracks are selected before the first dump, so the two dumps
        // differ only by what the command does. The fixture takes ownership of the command here;
        // the parameter hides the member of the same name, hence this->command. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        view = frame->OpenView();
        CTrkEvtSelection* selection = view->m_selection.get();
        selection->SetTickRange(from, thru);
        for (int t : tracks)
            selection->SelectTrack(t, 1);
        dump0 = DumpSong(Song());
        this->command.reset(command);
        command->Execute(selection);
        ASSERT_EQ(CCommand::StateDone, command->GetState());
        dump1 = DumpSong(Song());
    }
    void ExpectUndoBack()
    {
        // After both steps the song is again as the command left it, so a test may go on from that
        // state or undo once more. The texts compared are whole song dumps, so a stray change in
        // another track is found too.
        ASSERT_TRUE(command->Undo());
        EXPECT_EQ(dump0, DumpSong(Song()));
        ASSERT_TRUE(command->Redo());
        EXPECT_EQ(dump1, DumpSong(Song()));
    }
    // Measures count from one and the result is the tick of the measure's first beat. Measure(1)
    // is tick 0, which the repeated split test counts on when it looks for "[0 ".
    long Measure(int m) const { return Song()->GetMeterMap()->Mbt2Tick(m, 1, 0); }

    CLoggingView* view = nullptr;
    // The command has to outlive Run, as Undo and Redo are called on this same object. A further
    // Run replaces and deletes it.
    std::unique_ptr<CCommand> command;
    std::string dump0, dump1;
    long m_fromMeter = 0;
};

// The caller owns the result: tests either hand it to Run, which stores it, or put it in a
// unique_ptr.
CCmdSplitStreams* SplitAt(long time)
{
    CCmdSplitStreams* split = new CCmdSplitStreams;
    split->m_mode = CCmdSplitStreams::AtTime;
    split->m_time = time;
    return split;
}

TEST_F(ClipCommands, SplitBeforeTheFirstOrAfterTheLastEventChangesNothing)
{
    // The value 100 stands for a split at 50, so the times tried are 0, 50 and 2000 against events
    // at 100, 480 and 960. Two lie before the first event and one after the last. A failure
    // message prints 100 for the split at 50.
    for (long at : {0L, 100L, 2000L})
    {
        // All passes share one song, so each begins by emptying the undo history and removing the
        // track of the pass before. Slots without a track give null and are passed over.
        ClearUndoHistory();
        for (int i = 0; i < 256; ++i)
            if (CTrack* t = Track(i))
                CTrack::Destroy(t);
        MakeTrack(1, "t", NotesAt({100, 480, 960}));
        Run(SplitAt(at == 100 ? 50 : at), {1}, 0, 3000);
        EXPECT_EQ("[100 480 960]", Clips(Track(1))) << at;
        // Run has already checked that the command ended as done, so a split that finds nothing to
        // cut still counts as carried out and merely leaves the song alone.
        EXPECT_EQ(dump0, dump1);
        // Run opens a view of its own in each pass, so the old one is closed before the next.
        frame->CloseView(view);
    }
}

TEST_F(ClipCommands, SplitInsideAClipMakesAnIndependentTail)
{
    MakeTrack(1, "t", NotesAt({0, 480, 960}));
    // The split time falls exactly on the second event. That event goes to the new clip: 0 stays
    // in the head, while 480 and 960 form the tail.
    Run(SplitAt(480), {1}, 0, 3000);
    EXPECT_EQ("[0][480 960]", Clips(Track(1)));
    // The tail must share its events with no other clip, or a later edit in one would show in the
    // other.
    EXPECT_FALSE(Track(1)->GetStreams()->GetAt(1)->IsLinked());
    ExpectUndoBack();
}

// Outside the shell's sandbox, as the other audio clip edits run.
TEST(ClipCommandsAudio, SplitInsideAnAudioEventCutsItThere)
{
    CEditTestFrame frame;
    CSeq* song = frame.m_song;
    const long samples = 176400;
    CTrkEvtSelection* selection = SelectAudioTrack(frame, samples, 0, 100000);
    ASSERT_NE(nullptr, selection);
    const long at = 240;
    // The command takes its time in ticks while audio is cut in samples, so the expected cut is
    // worked out with the song's tempo map and the engine's sample rate, not written as a fixed
    // number.
    const long cut = song->GetTempoMap()->Tick2Sample(at, CAudTransport::GetSampleRate());
    // The cut has to lie strictly inside the event. At 0 or at the event's end there would be no
    // two parts to compare, and the test would say nothing about cutting.
    ASSERT_GT(cut, 0);
    ASSERT_LT(cut, samples);
    // This test does not use the ClipCommands fixture, so it keeps its own dumps and command. The
    // command is declared after the frame and is therefore destroyed before the song it worked on.
    const std::string dump0 = DumpSong(song);
    std::unique_ptr<CCmdSplitStreams> split(SplitAt(at));
    ASSERT_TRUE(split->Execute(selection));
    CTrack* track = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(3, &track));
    EXPECT_EQ(2, track->GetStreams()->GetCount());
    // The head keeps the samples before the cut; the new clip starts there
    // with the rest: together the original samples.
    EXPECT_EQ((std::vector<std::pair<long, long>>{{0, cut}, {cut, samples - cut}}), AudioParts(song, 3));
    const std::string dump1 = DumpSong(song);
    ASSERT_TRUE(split->Undo());
    EXPECT_EQ(dump0, DumpSong(song));
    ASSERT_TRUE(split->Redo());
    EXPECT_EQ(dump1, DumpSong(song));
}

TEST_F(ClipCommands, SplitRepeatedlyTriesTheMeasuresFromTheLastBackAndNeverTheFirst)
{
    // One note on the first beat of each of twenty measures makes each cut visible as the start of
    // a clip.
    std::vector<long> starts;
    for (int m = 1; m <= 20; ++m)
        starts.push_back(Measure(m));
    MakeTrack(1, "t", NotesAt(starts));
    CCmdSplitStreams* split = new CCmdSplitStreams;
    split->m_mode = CCmdSplitStreams::ByMeasures;
    // Starting at measure 1 with an interval of 8, the points are measures 1, 9 and 17. Cuts at 17
    // and 9 leave measures 1 to 8, 9 to 16 and 17 to 20, three clips. The starting point itself
    // makes no cut.
    split->m_time = Measure(1);
    split->m_measures = 8;
    // The ten extra ticks put the note at the start of measure 20 well inside the selected range.
    Run(split, {1}, 0, Measure(20) + 10);
    const std::string clips = Clips(Track(1));
    EXPECT_EQ(3, Track(1)->GetStreams()->GetCount()) << clips;
    EXPECT_EQ(0u, clips.find("[0 "));
    // The "][" before the number shows that a clip other than the first begins there, and the
    // blank after it that at least one more event follows in the same clip.
    EXPECT_NE(std::string::npos, clips.find("][" + std::to_string(Measure(9)) + " "));
    EXPECT_NE(std::string::npos, clips.find("][" + std::to_string(Measure(17)) + " "));
    ExpectUndoBack();
}

TEST_F(ClipCommands, SplitWhereSilentNeedsAWholeSilentMeasure)
{
    // Ends in measure 3, the next start in measure 5: split; in measure 4: not.
    MakeTrack(1, "gap", NotesAt({Measure(3), Measure(5)}));
    // Here the next note comes ten ticks into measure 4, so measure 4 is not silent as a whole,
    // although more than a measure's length lies between the two starts. Silence is thus judged by
    // whole measures, not by distance.
    MakeTrack(2, "near", NotesAt({Measure(3), Measure(4) + 10}));
    CCmdSplitStreams* split = new CCmdSplitStreams;
    split->m_mode = CCmdSplitStreams::WhereSilent;
    split->m_measures = 1;
    // Both tracks go through one run, so the same command must split one and leave the other, and
    // a single Undo has to bring back the whole song.
    Run(split, {1, 2}, 0, Measure(10));
    EXPECT_EQ(2, Track(1)->GetStreams()->GetCount());
    EXPECT_EQ(1, Track(2)->GetStreams()->GetCount());
    ExpectUndoBack();
}

TEST_F(ClipCommands, SplitAtEachMarkerFromTheLast)
{
    MakeTrack(1, "t", NotesAt({0, 480, 960, 1440}));
    // Both markers lie on a note, and a note on the marker begins the new clip. The cut at 1440
    // takes off the last note; the cut at 480 then divides what is left into 0 and 480 with 960.
    Song()->GetMarkerMap()->Add(CMarker(480, FALSE, "a"));
    Song()->GetMarkerMap()->Add(CMarker(1440, FALSE, "b"));
    CCmdSplitStreams* split = new CCmdSplitStreams;
    split->m_mode = CCmdSplitStreams::AtMarkers;
    Run(split, {1}, 0, 3000);
    EXPECT_EQ("[0][480 960][1440]", Clips(Track(1)));
    ExpectUndoBack();
}

TEST_F(ClipCommands, CombineAcrossTwoTracksEndsOnTheFirstAndIsSelected)
{
    // Three clips on two tracks are combined, and the note of track 2 falls between two notes of
    // track 1. The result must therefore be merged in time order and not joined clip after clip.
    MakeTrack(1, "a", NotesAt({0, 960}));
    filtertest::AddClip(Song(), 1, NotesAt({2000}));
    MakeTrack(2, "b", NotesAt({480}));
    Run(new CCmdMergeStreams, {1, 2}, 0, 3000);
    EXPECT_EQ("[0 480 960 2000]", Clips(Track(1)));
    // Track 2 loses its clip but stays in the song, as it can still be looked up here.
    EXPECT_EQ(0, Track(2)->GetStreams()->GetCount());
    EXPECT_TRUE(view->m_selection->IsStreamSelected(Track(1)->GetStreams()->GetAt(0)));
    ExpectUndoBack();
}

// The parameter is how many of the three linked clips are selected, 2 or 3.
class UnlinkCase : public ClipCommands, public testing::WithParamInterface<int>
{
};

TEST_P(UnlinkCase, NewGroupOfTwoOfThreeOrAllThree)
{
    CStream* first = filtertest::AddClip(Song(), 1, NotesAt({0, 100}));
    MakeTrack(2, "b");
    MakeTrack(3, "c");
    // CopyEventsLink makes the copies share the events of the first clip, so before the command
    // all three clips belong to one group.
    CStream* second = first->CreateCopy(Track(2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    CStream* third = first->CreateCopy(Track(3), CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_TRUE(second && third);
    const int selected = GetParam();
    std::vector<int> tracks = {1, 2};
    if (selected == 3)
        tracks.push_back(3);
    CCmdUnlinkClips* unlink = new CCmdUnlinkClips;
    // With NewGroup the selected clips stay linked with one another but part from the rest. With
    // two selected, the clip on track 3 is left outside; with three, all stay together.
    unlink->m_mode = CCmdUnlinkClips::NewGroup;
    Run(unlink, tracks, 0, 3000);
    CStream* a = Track(1)->GetStreams()->GetAt(0);
    CStream* b = Track(2)->GetStreams()->GetAt(0);
    CStream* c = Track(3)->GetStreams()->GetAt(0);
    // An edit of the first clip shows in the clips still linked with it.
    CEvent moved = a->GetAt(0);
    moved.SetKey(72);
    a->SetAt(0, moved);
    EXPECT_EQ(72, b->GetAt(0).GetKey());
    // With three selected the third clip follows the edit to 72. With two it keeps its old key 60,
    // which proves that the new group no longer shares its events.
    EXPECT_EQ(selected == 3 ? 72 : 60, c->GetAt(0).GetKey());
    // The edit was made directly on the clip and is no part of the command. It is taken back
    // because ExpectUndoBack compares with dumps made before it; a key left at 72 could make that
    // comparison fail.
    moved.SetKey(60);
    a->SetAt(0, moved);
    ExpectUndoBack();
}

INSTANTIATE_TEST_SUITE_P(Selected, UnlinkCase, testing::Values(2, 3));

TEST_F(ClipCommands, UnlinkIndependentGivesEachClipItsOwnEvents)
{
    CStream* first = filtertest::AddClip(Song(), 1, NotesAt({0, 100}));
    MakeTrack(2, "b");
    ASSERT_NE(nullptr, first->CreateCopy(Track(2), CStream::CopyEventsLink, CStream::CopyPropsAll));
    CCmdUnlinkClips* unlink = new CCmdUnlinkClips;
    unlink->m_mode = CCmdUnlinkClips::Independent;
    Run(unlink, {1, 2}, 0, 3000);
    // The clip the copy was made from must come out unlinked as well, not only the copy.
    EXPECT_FALSE(Track(1)->GetStreams()->GetAt(0)->IsLinked());
    EXPECT_FALSE(Track(2)->GetStreams()->GetAt(0)->IsLinked());
    ExpectUndoBack();
}

// The Split dialog: the modes' fields and the marker mode without markers.
class SplitClipsDialog : public ClipCommands
{
};

TEST_F(SplitClipsDialog, RepeatedlyFromTheDialogAndNoMarkerModeWithoutMarkers)
{
    std::vector<long> starts;
    for (int m = 1; m <= 6; ++m)
        starts.push_back(Measure(m));
    MakeTrack(1, "t", NotesAt(starts));
    view = frame->OpenView();
    CTrkEvtSelection* selection = view->m_selection.get();
    selection->SetTickRange(0, Measure(6) + 10);
    selection->SelectTrack(1, 1);
    bool markersDisabled = false, timeDisabled = false;
    // Both entries answer the same open dialog: the first changes the mode without closing it, and
    // the second sees the result and presses OK.
    DialogScript script({{"Split Clips", [&](HWND dialog) {
                              markersDisabled = !::IsWindowEnabled(::GetDlgItem(dialog, IDC_SPLIT_AT_MARKERS));
                              ::CheckRadioButton(dialog, IDC_SPLIT_AT_TIME, IDC_SPLIT_WHEN_SILENT, IDC_SPLIT_REPEATEDLY);
                              // CheckRadioButton only moves the mark and does not tell the dialog
                              // of a click. The command is sent separately so that the dialog
                              // adapts its fields to the new mode.
                              DialogScript::Command(dialog, IDC_SPLIT_REPEATEDLY);
                              ::SetDlgItemTextA(dialog, IDC_SPLIT_START_MEASURE, "2");
                              ::SetDlgItemTextA(dialog, IDC_SPLIT_EVERY, "2");
                          }},
                         {"Split Clips", [&](HWND dialog) {
                              timeDisabled = !::IsWindowEnabled(::GetDlgItem(dialog, IDC_SPLIT_TIME));
                              DialogScript::Command(dialog, IDOK);
                          }}});
    CCmdSplitStreams split;
    // No Execute follows: Prompt shows the dialog and, after OK, carries out the split itself, as
    // the clip count below shows.
    ASSERT_TRUE(split.Prompt(selection));
    EXPECT_EQ(2u, script.Done());
    EXPECT_TRUE(markersDisabled);
    EXPECT_TRUE(timeDisabled);
    // From measure 2 every 2: points 6 and 4, never 2.
    EXPECT_EQ(3, Track(1)->GetStreams()->GetCount()) << Clips(Track(1));
}

// The largest values the dialog takes (2147483647 measures of silence, of
// interval, or as the starting measure) split nothing, as no clip can be
// that long, and the split ends.
TEST_F(SplitClipsDialog, TheLargestValuesItTakesSplitNothing)
{
    // Each case puts the largest signed 32-bit number into a single field and harmless values into
    // the others. Adding even one measure to that number would overflow an int, so this is where
    // the arithmetic of a split is put to the test.
    const struct
    {
        const char* name;
        int mode;
        const char *start, *every, *silence;
    } cases[] = {
        {"silent at least 2147483647 measures", IDC_SPLIT_WHEN_SILENT, "1", "8", "2147483647"},
        {"again every 2147483647 measures", IDC_SPLIT_REPEATEDLY, "1", "2147483647", "1"},
        {"starting at measure 2147483647", IDC_SPLIT_REPEATEDLY, "2147483647", "1", "1"},
    };
    // Silence between measure 3 and measure 9, and a clip of twelve measures.
    MakeTrack(1, "t", NotesAt({Measure(1), Measure(2), Measure(3), Measure(9), Measure(12)}));
    view = frame->OpenView();
    CTrkEvtSelection* selection = view->m_selection.get();
    selection->SetTickRange(0, Measure(12) + 10);
    selection->SelectTrack(1, 1);
    // The cases share one track and one view. That works only because no case may change anything:
    // the clip must still be whole when the next case begins.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mode and all three numbers are set in every case, so nothing remembered from the
        // dialog's previous use can affect the outcome.
        DialogScript script({{"Split Clips", [&](HWND dialog) {
                                  ::CheckRadioButton(dialog, IDC_SPLIT_AT_TIME, IDC_SPLIT_WHEN_SILENT, c.mode);
                                  ::SetDlgItemTextA(dialog, IDC_SPLIT_START_MEASURE, c.start);
                                  ::SetDlgItemTextA(dialog, IDC_SPLIT_EVERY, c.every);
                                  ::SetDlgItemTextA(dialog, IDC_SPLIT_SILENCE, c.silence);
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        CCmdSplitStreams split;
        split.Prompt(selection);
        EXPECT_EQ(1u, script.Done());
        EXPECT_EQ(1, Track(1)->GetStreams()->GetCount()) << Clips(Track(1));
    }
}

TEST_F(SplitClipsDialog, WithoutMarkersTheFocusLeavesTheMarkerChoiceForTheKeyboard)
{
    MakeTrack(1, "t", NotesAt({0, Measure(2), Measure(3)}));
    view = frame->OpenView();
    CTrkEvtSelection* selection = view->m_selection.get();
    selection->SetTickRange(0, Measure(3) + 10);
    selection->SelectTrack(1, 1);
    // The last use chose the markers.
    DialogField& mode = CCmdSplitStreams::GetFields()[0];
    // The dialog's fields keep their values between uses, so writing the value here has the same
    // effect as an earlier split at markers. This song has no markers, so the remembered choice
    // cannot be offered.
    mode.value = CCmdSplitStreams::AtMarkers;
    // The starting values are the opposite of what is expected, so the checks fail if the script
    // never reaches the dialog.
    int focused = 0, tabbedTo = 0;
    bool markersEnabled = true, atTimeChecked = false;
    DialogScript script({{"Split Clips", [&](HWND dialog) {
        markersEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_SPLIT_AT_MARKERS)) != 0;
        atTimeChecked = ::IsDlgButtonChecked(dialog, IDC_SPLIT_AT_TIME) == BST_CHECKED;
        focused = ::GetDlgCtrlID(::GetFocus());
        // Tab, as the dialog's keyboard handling moves it.
        ::SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
        tabbedTo = ::GetDlgCtrlID(::GetFocus());
        DialogScript::Command(dialog, IDCANCEL);
    }}});
    CCmdSplitStreams split;
    EXPECT_FALSE(split.Prompt(selection));
    EXPECT_EQ(1u, script.Done());
    EXPECT_FALSE(markersEnabled);
    EXPECT_TRUE(atTimeChecked);
    EXPECT_EQ(IDC_SPLIT_AT_TIME, focused);
    // From the "at time" choice, Tab must lead to the box for the time, which shows that keyboard
    // movement still works although the remembered choice is disabled.
    EXPECT_EQ(IDC_SPLIT_TIME, tabbedTo);
    // The fields outlive this test, so the mode is set to a choice that is available without
    // markers. Only EXPECT checks stand between the change and this line; an ASSERT failing there
    // would skip it.
    mode.value = CCmdSplitStreams::AtTime;
}

} // namespace

namespace {

class CreateClips : public ClipCommands
{
};

TEST_F(CreateClips, SelectedEventsOfTwoClipsBecomeOneNewClipAndAnEmptiedClipGoes)
{
    MakeTrack(1, "t", NotesAt({0, 480, 960}));
    filtertest::AddClip(Song(), 1, NotesAt({1000, 1100}));
    // The range 400 to 1200 takes in 480 and 960 of the first clip and the whole second clip. Only
    // 0 stays behind in the first; the second, now empty, must disappear, or "[]" would show in
    // the text.
    Run(new CCmdCreateClips, {1}, 400, 1200);
    EXPECT_EQ("[0][480 960 1000 1100]", Clips(Track(1)));
    // The position of the new clip in the container is left open, so a selected clip at either
    // position is accepted.
    EXPECT_TRUE(view->m_selection->IsStreamSelected(Track(1)->GetStreams()->GetAt(1)) ||
                view->m_selection->IsStreamSelected(Track(1)->GetStreams()->GetAt(0)));
    ExpectUndoBack();
}

TEST(CreateClipsAudio, AnAudioEventAcrossFromAndThruIsCutAtBoth)
{
    CEditTestFrame frame;
    CSeq* song = frame.m_song;
    const long samples = 176400;
    CTrkEvtSelection* selection = SelectAudioTrack(frame, samples, 480, 1439);
    ASSERT_NE(nullptr, selection);
    // The selection itself gives the range in samples, and the parts expected below are built from
    // these two numbers. Both must lie inside the event, or fewer than two cuts would be made.
    const long from = selection->GetFromSample();
    const long thru = selection->GetThruSample();
    ASSERT_LT(0, from);
    ASSERT_LT(thru, samples);
    const std::string dump0 = DumpSong(song);
    CCmdCreateClips create;
    ASSERT_TRUE(create.Execute(selection));
    // The three parts follow each other without gap or overlap: their lengths add up to the
    // original number of samples.
    EXPECT_EQ((std::vector<std::pair<long, long>>{{0, from}, {from, thru - from}, {thru, samples - thru}}),
              AudioParts(song, 3));
    CTrack* track = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(3, &track));
    // Three events in two clips: only the middle part is in the range and moves to the new clip.
    EXPECT_EQ(2, track->GetStreams()->GetCount());
    ASSERT_TRUE(create.Undo());
    EXPECT_EQ(dump0, DumpSong(song));
}

} // namespace

namespace {

class ClipPropertiesTest : public ClipCommands
{
protected:
    // These tests do not use Run, since EditClipProperties makes and runs its own command from the
    // selection. The view is opened and named as the active one here, and the inherited dumps and
    // command stay unset.
    CTrkEvtSelection* Select(std::vector<int> tracks)
    {
        view = frame->OpenView();
        ActiveViewWindow = view->m_window;
        CTrkEvtSelection* selection = view->m_selection.get();
        selection->SetTickRange(0, 3000);
        for (int t : tracks)
            selection->SelectTrack(t, 1);
        return selection;
    }
};

TEST_F(ClipPropertiesTest, DifferentNamesStayUnlessTheNameCheckIsOn)
{
    filtertest::AddClip(Song(), 1, NotesAt({0}))->SetName("one");
    filtertest::AddClip(Song(), 2, NotesAt({10}))->SetName("two");
    CTrkEvtSelection* selection = Select({1, 2});
    const std::string dump0 = DumpSong(Song());
    bool checked = true, nameEnabled = true;
    {
        // The inner block ends this script before the next one is set up for the second dialog.
        DialogScript script({{"Clip Properties", [&](HWND dialog) {
                                  checked = ::IsDlgButtonChecked(dialog, IDC_CLIP_NAME_CHECK) == BST_CHECKED;
                                  nameEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CLIP_NAME)) != 0;
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        EXPECT_EQ(1, EditClipProperties(selection));
    }
    EXPECT_FALSE(checked);
    EXPECT_FALSE(nameEnabled);
    EXPECT_STREQ("one", Track(1)->GetStreams()->GetAt(0)->GetName());
    EXPECT_STREQ("two", Track(2)->GetStreams()->GetAt(0)->GetName());
    DialogScript script({{"Clip Properties", [&](HWND dialog) {
                              ::CheckDlgButton(dialog, IDC_CLIP_NAME_CHECK, BST_CHECKED);
                              // Setting the mark sends no click, so the command follows to let the
                              // dialog take note of the check box before the name is typed.
                              DialogScript::Command(dialog, IDC_CLIP_NAME_CHECK);
                              ::SetDlgItemTextA(dialog, IDC_CLIP_NAME, "both");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, EditClipProperties(selection));
    EXPECT_STREQ("both", Track(1)->GetStreams()->GetAt(0)->GetName());
    EXPECT_STREQ("both", Track(2)->GetStreams()->GetAt(0)->GetName());
    // Both uses of the dialog count as an undo step, even the first, which left the names alone.
    // Two steps back are therefore needed to reach the dump taken at the start.
    ASSERT_EQ(2, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

TEST_F(ClipPropertiesTest, RenamingOneOfTwoLinkedClipsRenamesBothAndRedrawsBothTracks)
{
    CStream* first = filtertest::AddClip(Song(), 1, NotesAt({0}));
    first->SetName("old");
    MakeTrack(4, "other");
    ASSERT_NE(nullptr, first->CreateCopy(Track(4), CStream::CopyEventsLink, CStream::CopyPropsAll));
    // Only track 1 is selected; the linked clip on track 4 must be reached through the link.
    CTrkEvtSelection* selection = Select({1});
    int linked = -1;
    std::string shot;
    DialogScript script({{"Clip Properties",
                          [&](HWND dialog) {
                              linked = static_cast<int>(::GetDlgItemInt(dialog, IDC_CLIP_LINKED_COUNT, nullptr, FALSE));
                              ::SetDlgItemTextA(dialog, IDC_CLIP_NAME, "new");
                              // This opens the Color dialog from within the first one. The next
                              // entry answers it, and the third entry comes back to Clip
                              // Properties to press OK.
                              DialogScript::Command(dialog, IDC_CLIP_CHOOSE_COLOR);
                          }},
                         {"Color",
                          [&](HWND colors) {
                              shot = vlwtest::SaveWindowShot(colors, L"clip-color-dialog").empty() ? "" : "ok";
                              DialogScript::Command(colors, IDOK);
                          }},
                         {"Clip Properties", [&](HWND dialog) {
                              vlwtest::SaveWindowShot(dialog, L"clip-properties");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // Hints gathered while the song was set up are taken away first, so the ones read after the
    // edit come from the edit itself.
    view->TakeHints();
    EXPECT_EQ(1, EditClipProperties(selection));
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ("ok", shot);
    EXPECT_EQ(1, linked); // the one other clip of the body
    EXPECT_STREQ("new", Track(1)->GetStreams()->GetAt(0)->GetName());
    EXPECT_STREQ("new", Track(4)->GetStreams()->GetAt(0)->GetName());
    const std::vector<std::string> hints = view->TakeHints();
    // The last number of each hint is the track. Track 4 is not selected, but it shows the renamed
    // clip too and so needs its own hint.
    EXPECT_NE(hints.end(), std::find(hints.begin(), hints.end(), "14 1"));
    EXPECT_NE(hints.end(), std::find(hints.begin(), hints.end(), "14 4"));
    // One step takes the name back for both clips, checked on the track that was not selected.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_STREQ("old", Track(4)->GetStreams()->GetAt(0)->GetName());
}

} // namespace
