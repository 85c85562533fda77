// Insert > Series of Controllers: the series written, what it replaces,
// where it goes (a new clip or track when needed), the script form's
// clamping and the dialog; the song before, after and after Undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/controllers/ControllerIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/tracks/TrackTestFixture.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"

using namespace filtertest;

namespace {

// The channel here is the stored one, counted from 0, while scripts and the dialog count from 1.
// Channel 1 in a script therefore meets the default 0.
CEvent Ctrl(long time, int number, int value, int channel = 0)
{
    CEvent c(CEvent::Control, number, value);
    c.SetTime(time);
    c.SetMidiChan(channel);
    return c;
}

// "time:value" of every event of kind type in every clip of the track.
std::vector<std::string> Series(const CTrack* track, CEvent::Type type)
{
    // Only time and value are kept, so controllers of different numbers or channels appear side by
    // side in the same list. Events come clip by clip and are not sorted across clips; a null
    // track gives an empty list.
    std::vector<std::string> series;
    for (int c = 0; track && c < track->GetStreams()->GetCount(); ++c)
    {
        const CStream* clip = track->GetStreams()->GetAt(c);
        for (int i = 0; i < clip->GetLength(); ++i)
        {
            const CEvent& e = clip->GetAt(i);
            if (e.GetType() == type)
                series.push_back(std::to_string(e.GetTime()) + ":" +
                                 std::to_string(type == CEvent::Wheel ? e.GetWheel() : e.GetCtrlVal()));
        }
    }
    return series;
}

class InsertControllers : public TrackCommandTest
{
protected:
    void SetUp() override
    {
        TrackCommandTest::SetUp();
        // The dialog's seven fields are shared by all uses of the command and remember what was
        // last entered. They are saved here so that one test's entries do not become the next
        // test's starting values.
        for (int i = 0; i < 7; ++i)
            m_saved.push_back(CCmdInsertControllers::GetFields()[i].value);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed ASSERT in the test, so the fields are
        // restored in that case as well.
        for (int i = 0; i < 7; ++i)
            CCmdInsertControllers::GetFields()[i].value = m_saved[static_cast<size_t>(i)];
        TrackCommandTest::TearDown();
    }
    // Runs the script form on a selection of the given tracks (none: the
    // current track) and checks that Undo brings the song back; the song
    // after the run is kept in dump1.
    void Run(std::vector<int> tracks, std::vector<long> args)
    {
        // The selection ends with this function while the command lives on in the member. The Undo
        // and Redo that follow therefore have to work without it.
        CTrkEvtSelection selection(Song(), Song()->GetTracks());
        for (int t : tracks)
            selection.SelectTrack(t, 1);
        dump0 = DumpSong(Song());
        // The first value is the command's own name. The numbers after it are begin, end, number,
        // channel, first value and last value, with the kind as an optional seventh.
        std::vector<ScriptValue> values{ScriptValue::OfText("EditControlFill")};
        for (long v : args)
            values.push_back(ScriptValue::OfNumber(v));
        command.reset(new CCmdInsertControllers);
        command->RunFromScript(&selection, CScriptArgVector(values));
        ASSERT_EQ(CCommand::StateDone, command->GetState());
        dump1 = DumpSong(Song());
    }
    void ExpectUndoBack()
    {
        // Redo comes last, so the song again holds the series afterwards. Tests that want to see a
        // new clip or track disappear call Undo once more.
        ASSERT_TRUE(command->Undo());
        EXPECT_EQ(dump0, DumpSong(Song()));
        ASSERT_TRUE(command->Redo());
        EXPECT_EQ(dump1, DumpSong(Song()));
    }
    std::unique_ptr<CCmdInsertControllers> command;
    std::string dump0, dump1;

private:
    std::vector<INT_PTR> m_saved;
};

TEST_F(InsertControllers, VolumeZeroTo127Over480TicksWrites128Events)
{
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    // Value v falls on tick v * 480 / 127, rounded down: 1 gives 3.78 and so tick 3, 2 gives 7.56
    // and so tick 7, and 127 gives exactly 480. No two values share a tick, so all 128 are
    // written.
    Run({1}, {0, 480, 7, 1, 0, 127});
    const std::vector<std::string> series = Series(Track(1), CEvent::Control);
    ASSERT_EQ(128u, series.size());
    EXPECT_EQ("0:0", series[0]);
    EXPECT_EQ("3:1", series[1]);
    EXPECT_EQ("7:2", series[2]);
    EXPECT_EQ("480:127", series.back());
    ExpectUndoBack();
}

TEST_F(InsertControllers, Over10TicksEachTickTakesTheFirstValueOnIt)
{
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    // With more values than ticks, many fall together. Values 0 to 12 all land on tick 0, where 0
    // is kept; 13 * 10 / 127 is 1.02, so 13 is the first on tick 1. Eleven events remain, and the
    // last value still arrives at the end.
    Run({1}, {0, 10, 7, 1, 0, 127});
    const std::vector<std::string> expected = {"0:0",  "1:13", "2:26",  "3:39",  "4:51",  "5:64",
                                               "6:77", "7:89", "8:102", "9:115", "10:127"};
    EXPECT_EQ(expected, Series(Track(1), CEvent::Control));
    ExpectUndoBack();
}

TEST_F(InsertControllers, DescendingRampAndSingleEvents)
{
    // An empty list of expected events marks the ramp from 100 down to 0, which is checked by its
    // count and its ends. Equal values give a single event at the start, and so does a range of
    // one tick, where the first value wins.
    const struct
    {
        std::vector<long> args;
        std::vector<std::string> expected;
    } cases[] = {
        {{100, 200, 7, 1, 100, 0}, {}},
        {{100, 200, 7, 1, 64, 64}, {"100:64"}},
        {{100, 100, 7, 1, 10, 90}, {"100:10"}},
    };
    for (const auto& c : cases)
    {
        // Each case needs a track that holds nothing but the note, so the undo history and the
        // tracks of the case before are cleared first.
        ClearUndoHistory();
        for (int i = 0; i < 256; ++i)
            if (CTrack* t = Track(i))
                CTrack::Destroy(t);
        MakeTrack(1, "t", {{"n", Note(0, 60)}});
        Run({1}, c.args);
        const std::vector<std::string> series = Series(Track(1), CEvent::Control);
        if (c.expected.empty())
        {
            // From 100 down to 0 there are 101 values over 100 ticks, so each tick from 100 to 200
            // gets one.
            ASSERT_EQ(101u, series.size());
            EXPECT_EQ("100:100", series.front());
            EXPECT_EQ("200:0", series.back());
        }
        else
            EXPECT_EQ(c.expected, series);
        ExpectUndoBack();
    }
}

TEST_F(InsertControllers, FullWheelRampIntoTwoTracksIsStoredRaised)
{
    MakeTrack(1, "a", {{"n", Note(0, 60)}});
    MakeTrack(2, "b", {{"n", Note(0, 60)}});
    // There are 16384 values and as many ticks, so each tick gets one event. GetWheel returns the
    // stored form, raised by 8192: the script's -8192 reads as 0 and 8191 as 16383.
    Run({1, 2}, {0, 16383, 0, 3, -8192, 8191, FillWheel});
    const std::vector<std::string> a = Series(Track(1), CEvent::Wheel);
    ASSERT_EQ(16384u, a.size());
    EXPECT_EQ("0:0", a.front());
    EXPECT_EQ("16383:16383", a.back());
    EXPECT_EQ(a, Series(Track(2), CEvent::Wheel));
    // Channel 3 in the script is stored as 2.
    EXPECT_EQ(2, Track(1)->GetStreams()->GetAt(0)->GetAt(0).GetMidiChan());
    ExpectUndoBack();
}

TEST_F(InsertControllers, OnlyTheSameKindNumberAndChannelAreReplaced)
{
    MakeTrack(1, "t",
              {{"in", Ctrl(50, 7, 99, 0)}, {"other channel", Ctrl(60, 7, 98, 1)}, {"pan", Ctrl(70, 10, 97, 0)},
               {"after", Ctrl(500, 7, 96, 0)}});
    // Only two values, 0 and 1, are spread over ticks 0 to 100. Of the old events the one at 50
    // goes, since it matches in number and channel and lies in the range. Those at 60, 70 and 500
    // each differ in one respect and stay.
    Run({1}, {0, 100, 7, 1, 0, 1});
    EXPECT_EQ((std::vector<std::string>{"0:0", "60:98", "70:97", "100:1", "500:96"}),
              Series(Track(1), CEvent::Control));
    ExpectUndoBack();
}

TEST_F(InsertControllers, ASelectedTrackWithoutClipsGetsANewClip)
{
    MakeTrack(1, "empty");
    Run({1}, {0, 2, 7, 1, 0, 2});
    ASSERT_EQ(1, Track(1)->GetStreams()->GetCount());
    EXPECT_EQ((std::vector<std::string>{"0:0", "1:1", "2:2"}), Series(Track(1), CEvent::Control));
    ExpectUndoBack();
    // ExpectUndoBack left the series in place, so this Undo shows directly that the clip made for
    // it is removed and not just emptied.
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(0, Track(1)->GetStreams()->GetCount());
}

TEST_F(InsertControllers, AnEmptyCurrentSlotGetsANewTrackThatUndoRemoves)
{
    MakeTrack(0, "other");
    // With no track selected the command falls back on the current slot. Slot 6 is empty, so a
    // track has to be made there, while track 0 merely keeps the song from being empty.
    s_current = 6;
    Run({}, {0, 1, 7, 1, 5, 6});
    ASSERT_NE(nullptr, Track(6));
    EXPECT_EQ((std::vector<std::string>{"0:5", "1:6"}), Series(Track(6), CEvent::Control));
    ExpectUndoBack();
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(nullptr, Track(6));
}

TEST_F(InsertControllers, ScriptValuesAreClampedToTheKindsLimits)
{
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    // Channel 20 and values -5..300 for a controller; then an RPN series
    // whose end and number lie beyond 14 bits, on channel 0.
    Run({1}, {0, 1, 7, 20, -5, 300});
    const std::vector<std::string> series = Series(Track(1), CEvent::Control);
    // Calling front or back on an empty vector is undefined, so the test stops here if nothing was
    // written.
    ASSERT_FALSE(series.empty());
    EXPECT_EQ("0:0", series.front());
    EXPECT_EQ("1:127", series.back());
    // Channel 20 is limited to 16, the highest a script can name, and stored as 15.
    EXPECT_EQ(15, Track(1)->GetStreams()->GetAt(0)->GetAt(0).GetMidiChan());
    // Begin and end are the same tick, so a single event is expected. Number and values come down
    // from 20000 to 16383, the largest 14-bit number, and channel 0 is raised to 1, which is
    // stored as 0.
    Run({1}, {0, 0, 20000, 0, 20000, 20000, FillRpn});
    const std::vector<std::string> rpn = Series(Track(1), CEvent::RPN);
    EXPECT_EQ((std::vector<std::string>{"0:16383"}), rpn);
    CStream* clip = Track(1)->GetStreams()->GetAt(0);
    // The clip also holds the note and the controllers of the first run, so the events are picked
    // by kind before number and channel are checked.
    for (int i = 0; i < clip->GetLength(); ++i)
        if (clip->GetAt(i).GetType() == CEvent::RPN)
        {
            EXPECT_EQ(16383, clip->GetAt(i).GetCtrlNum());
            EXPECT_EQ(0, clip->GetAt(i).GetMidiChan());
        }
}

TEST_F(InsertControllers, ScriptArgumentCountsOtherThanSixOrSevenAreAnError)
{
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    CTrkEvtSelection selection(Song(), Song()->GetTracks());
    const std::string dump = DumpSong(Song());
    for (size_t n : {0u, 5u, 8u})
    {
        // One more value than n is made because the first place belongs to the command's name and
        // is not counted as an argument.
        std::vector<ScriptValue> values(n + 1, ScriptValue::OfNumber(1));
        CCmdInsertControllers c;
        // The code stays 0 if nothing is thrown, so a count that is wrongly accepted does not pass
        // unnoticed.
        int code = 0;
        try
        {
            c.RunFromScript(&selection, CScriptArgVector(values));
        }
        catch (const CScriptError& error)
        {
            code = error.GetCode();
        }
        EXPECT_EQ(ScriptErrorArgCount, code) << n;
    }
    // The arguments must be counted before anything is written: after all three attempts the song
    // is the same as before.
    EXPECT_EQ(dump, DumpSong(Song()));
}

// The dialog: a number beyond the list keeps it open, a valid one runs.
class InsertControllersDialog : public InsertControllers
{
};

TEST_F(InsertControllersDialog, ANumberOutOfRangeKeepsTheDialogOpen)
{
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    CTrkEvtSelection selection(Song(), Song()->GetTracks());
    selection.SelectTrack(1, 1);
    // The series takes its begin and end from the selected range. Values 0 to 4 over ticks 0 to 4
    // then give one event on each tick.
    selection.SetTickRange(0, 4);
    bool stillOpen = false;
    bool wheelBoxDisabled = false;
    // All four entries answer one and the same dialog. Two switch the kind, the third presses OK
    // with a number beyond 127, and the fourth can run only if the dialog is still there to be
    // corrected.
    DialogScript script({{"Insert Series of Controllers",
                          [&](HWND dialog) {
                              ::CheckRadioButton(dialog, IDC_FILL_WHEEL, IDC_FILL_NRPN, IDC_FILL_WHEEL);
                              // The mark alone does not tell the dialog of the change; the command
                              // does, and the next entry then finds the number box disabled.
                              DialogScript::Command(dialog, IDC_FILL_WHEEL);
                          }},
                         {"Insert Series of Controllers",
                          [&](HWND dialog) {
                              wheelBoxDisabled = !::IsWindowEnabled(::GetDlgItem(dialog, IDC_FILL_NUMBER));
                              ::CheckRadioButton(dialog, IDC_FILL_WHEEL, IDC_FILL_NRPN, IDC_FILL_CONTROLLER);
                              DialogScript::Command(dialog, IDC_FILL_CONTROLLER);
                          }},
                         {"Insert Series of Controllers",
                          [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_FILL_NUMBER, "200");
                              ::SetDlgItemTextA(dialog, IDC_FILL_BEGIN, "0");
                              ::SetDlgItemTextA(dialog, IDC_FILL_END, "4");
                              ::SetDlgItemTextA(dialog, IDC_FILL_CHANNEL, "2");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Insert Series of Controllers",
                          [&](HWND dialog) {
                              stillOpen = true;
                              ::SetDlgItemTextA(dialog, IDC_FILL_NUMBER, "11");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    CCmdInsertControllers c;
    ASSERT_TRUE(c.Prompt(&selection));
    EXPECT_EQ(4u, script.Done());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(wheelBoxDisabled);
    EXPECT_EQ(11, c.m_number);
    // The dialog counts channels from 1, like the script, so the 2 typed there becomes 1 in the
    // command.
    EXPECT_EQ(1, c.m_channel);
    EXPECT_EQ(FillController, c.m_kind);
    EXPECT_EQ((std::vector<std::string>{"0:0", "1:1", "2:2", "3:3", "4:4"}), Series(Track(1), CEvent::Control));
}

// The number box's entries, "number name" each, as the dialog shows them.
std::vector<std::string> NumberBoxEntries(HWND dialog)
{
    std::vector<std::string> entries;
    HWND box = ::GetDlgItem(dialog, IDC_FILL_NUMBER);
    const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[128] = "";
        ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        // The number comes from the entry's item data, not from its text, so a name without any
        // digits can still be tied to its controller.
        entries.push_back(std::to_string(::SendMessageA(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) + " " +
                          text);
    }
    return entries;
}

std::string NumberBoxText(HWND dialog)
{
    // This is what the box itself shows at the moment, as opposed to the entries of its list.
    char text[128] = "";
    ::GetDlgItemTextA(dialog, IDC_FILL_NUMBER, text, sizeof text);
    return text;
}

// The instrument assigned to the track's port and channel names the
// numbers of the chosen kind; a track without one sees plain numbers.
class InsertControllersNames : public InsertControllersDialog
{
protected:
    void SetUp() override
    {
        InsertControllersDialog::SetUp();
        // If this fails, the instrument is never made, but TearDown still runs. The pointer starts
        // as null, and deleting null does nothing.
        ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
        m_controllers.Set(7, "Synth Volume");
        m_controllers.Set(74, "Cutoff");
        m_rpns.Set(0, "Bend Range");
        m_synth = new CInstrument("Synth");
        // The instrument is given the addresses of lists that are members of the fixture. TearDown
        // deletes it while those members still exist.
        m_synth->SetControllerNameList(&m_controllers);
        m_synth->SetRpnNameList(&m_rpns);
        // The instrument is assigned to port 0 and channel 3. ShowKinds finds names only when it
        // puts the track on the same pair, which is why the tests pass 3 in one case and 4 in the
        // other.
        CTheInstrMap::Set(0, 3, m_synth);
    }
    void TearDown() override
    {
        delete m_synth;
        CTheInstrMap::OnSeqClose();
        InsertControllersDialog::TearDown();
    }
    // What the box shows for a controller and then for an RPN, the dialog
    // run on track 1 at port 0 and channel.
    void ShowKinds(int channel, std::vector<std::string>* controllers, std::vector<std::string>* rpns,
                   std::string* controllerText)
    {
        if (!Track(1))
            MakeTrack(1, "t", {{"n", Note(0, 60)}});
        Track(1)->SetPort(0);
        Track(1)->SetChan(channel);
        CTrkEvtSelection selection(Song(), Song()->GetTracks());
        selection.SelectTrack(1, 1);
        selection.SetTickRange(0, 4);
        auto choose = [](HWND dialog, int kind) {
            ::CheckRadioButton(dialog, IDC_FILL_WHEEL, IDC_FILL_NRPN, kind);
            DialogScript::Command(dialog, kind);
        };
        // Each kind is chosen in one entry and the box read in the next, so the dialog has taken
        // the change in before its list is copied. The last entry cancels, so Prompt returns false
        // and no series is written.
        DialogScript script({{"Insert Series of Controllers", [&](HWND dialog) { choose(dialog, IDC_FILL_CONTROLLER); }},
                             {"Insert Series of Controllers",
                              [&](HWND dialog) {
                                  *controllers = NumberBoxEntries(dialog);
                                  *controllerText = NumberBoxText(dialog);
                                  choose(dialog, IDC_FILL_RPN);
                              }},
                             {"Insert Series of Controllers",
                              [&](HWND dialog) {
                                  *rpns = NumberBoxEntries(dialog);
                                  DialogScript::Command(dialog, IDCANCEL);
                              }}});
        CCmdInsertControllers c;
        EXPECT_FALSE(c.Prompt(&selection));
        EXPECT_EQ(3u, script.Done());
    }

    // The sizes are the number ranges of the two kinds: 128 for controllers, 16384 for the 14-bit
    // RPN numbers.
    CRealNameList m_controllers{128, "Synth Controllers", nullptr};
    CRealNameList m_rpns{16384, "Synth RPN", nullptr};
    CInstrument* m_synth = nullptr;
};

TEST_F(InsertControllersNames, TheTracksInstrumentNamesTheNumbersOfTheChosenKind)
{
    // Field 2 is the number. A remembered 74 must be found again in the list by its number and
    // shown under its name. The fixture's TearDown puts the field back afterwards.
    CCmdInsertControllers::GetFields()[2].value = 74; // the number last chosen
    std::vector<std::string> controllers, rpns;
    std::string text;
    ShowKinds(3, &controllers, &rpns, &text);
    // Where the instrument has names, the list holds the named numbers alone and not all 128.
    EXPECT_EQ((std::vector<std::string>{"7 Synth Volume", "74 Cutoff"}), controllers);
    EXPECT_EQ("Cutoff", text) << "the last number's name is chosen";
    EXPECT_EQ((std::vector<std::string>{"0 Bend Range"}), rpns);
}

TEST_F(InsertControllersNames, ATrackWithoutAnInstrumentSeesNumbers)
{
    CCmdInsertControllers::GetFields()[2].value = 74;
    std::vector<std::string> controllers, rpns;
    std::string text;
    ShowKinds(4, &controllers, &rpns, &text);
    // Channel 4 has no instrument assigned, so the remembered number is shown as it is.
    EXPECT_EQ("74", text);
    // The default instrument, where there is one, names each number by
    // itself.
    for (const std::string& entry : controllers)
    {
        // An entry reads as number, blank, text. With no special name the text is the number
        // again, as in "74 74". An empty list passes as well.
        const std::string number = entry.substr(0, entry.find(' '));
        EXPECT_EQ(number + " " + number, entry);
    }
    for (const std::string& entry : controllers)
        EXPECT_EQ(std::string::npos, entry.find("Synth")) << entry;
}

} // namespace

namespace {

// For the host-side check: the volume ramp written as a Standard MIDI File
// into the folder VLW_EDIT_MIDI_OUT names, as controllers.mid.
TEST_F(InsertControllers, HostOutput)
{
    // Without the variable the test is skipped before anything is made, so an ordinary run writes
    // no file.
    const char* out = std::getenv("VLW_EDIT_MIDI_OUT");
    if (!out)
        GTEST_SKIP() << "VLW_EDIT_MIDI_OUT is not set (run by the host-side check)";
    MakeTrack(1, "t", {{"n", Note(0, 60)}});
    Run({1}, {0, 480, 7, 3, 0, 127});
    ByteFile file;
    CSeq::FileResult result = CSeq::Ok;
    WriteSmf1(file, Song(), result);
    ASSERT_EQ(CSeq::Ok, result);
    // Binary mode is needed because on Windows a text stream would write each byte 10 as the two
    // bytes 13 and 10 and so damage the MIDI file. The stream is a temporary, so the file is
    // closed at the end of the statement.
    std::ofstream(std::string(out) + "\\controllers.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), static_cast<long>(file.data.size()));
}

} // namespace
