// Quantize: the grid's cases, the script form on a clip (the song before,
// after and after Undo), a resolution of 0, the page's resolution box and
// a preset round trip of the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/catalogue/PresetClassIds.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/quantize/QuantizeGrid.h"
#include "src32/wnx/edit/quantize/QuantizeIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tests/filter/FilterTestSong.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/ui/PersistBytes.h"
#include "src32/wnx/shell/ui/GenPropPage.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/tests/ui/PresetRowShot.h"
#include "tests/support/shots/WindowShot.h"

using namespace filtertest;

namespace {

// Must agree with DumpStream's text exactly. The velocity is fixed at 64, since Quantize is
// expected to leave it alone.
std::string QuantizedLine(long time, int key, int dur)
{
    return "    " + std::to_string(time) + " kind 90 key " + std::to_string(key) + " vel 64 dur " +
           std::to_string(dur) + "\n";
}

// An event that is not a note, for the rows that set the "only notes" argument to 1 or 0. Its
// value of 100 appears in the dump as hex 64 and must survive the move.
CEvent VolumeAt(long time)
{
    CEvent c(CEvent::Control, 7, 100);
    c.SetTime(time);
    return c;
}

// Returns the dump without its first line, leaving the events for comparison in the order they
// have in the stream.
std::string QuantizedEvents(const CStream* stream)
{
    const std::string dump = DumpStream(stream);
    return dump.substr(dump.find('\n') + 1);
}

// On a grid of 120, 50 goes to 0 and 60, halfway, goes to 120; at strength 50 the note at 50
// covers half the way and stops at 25. With durations on, the note's end is moved: 100 goes to
// 120, while 10 would fall back to 0 and is raised to 120 so that the note keeps a length. An end
// at 65535 would go to 65760 on a grid of 480, so the duration stops at 65535.
struct QuantizeCase
{
    const char* name;
    NamedEvents events;
    std::vector<long> args; // resolution, strength, starts, durations, only notes, stretch
    // Listed in order after the move. On a grid of 240 the notes from 10 and 50 both land on 0,
    // and the one from 10 stays first.
    std::string expected;
};

// Makes gtest print the row's name in place of the struct's bytes.
void PrintTo(const QuantizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// 4/4 at 480 ticks a quarter.
const QuantizeCase kCases[] = {
    {"FiftyMovesBackToZero", {{"a", Note(50, 60)}}, {120, 100, 1, 0, 1, 0}, QuantizedLine(0, 60, 120)},
    {"SixtyTiesToTheLaterPoint", {{"a", Note(60, 60)}}, {120, 100, 1, 0, 1, 0}, QuantizedLine(120, 60, 120)},
    {"SeventyMovesOn", {{"a", Note(70, 60)}}, {120, 100, 1, 0, 1, 0}, QuantizedLine(120, 60, 120)},
    {"HalfStrengthMovesHalfWay", {{"a", Note(50, 60)}}, {120, 50, 1, 0, 1, 0}, QuantizedLine(25, 60, 120)},
    {"DurationEndMovesToTheGrid", {{"a", Note(0, 60, 0, 100)}}, {120, 100, 1, 1, 1, 0}, QuantizedLine(0, 60, 120)},
    {"ShortDurationRaisedToTheNextPoint", {{"a", Note(0, 60, 0, 10)}}, {120, 100, 1, 1, 1, 0}, QuantizedLine(0, 60, 120)},
    {"DurationStopsAtTheFieldsLimit", {{"a", Note(0, 60, 0, 65535)}}, {480, 100, 1, 1, 1, 0}, QuantizedLine(0, 60, 65535)},
    {"OnlyNotesKeepsControllers", {{"a", Note(50, 60)}, {"c", VolumeAt(70)}}, {120, 100, 1, 0, 1, 0},
     QuantizedLine(0, 60, 120) + "    70 kind b0 data 07 64 00 00\n"},
    {"AllEventsMovesControllersNotTheirValues", {{"a", Note(50, 60)}, {"c", VolumeAt(70)}}, {120, 100, 1, 0, 0, 0},
     QuantizedLine(0, 60, 120) + "    120 kind b0 data 07 64 00 00\n"},
    {"EventsReorderedAfterMoving", {{"a", Note(50, 60)}, {"b", Note(10, 62)}, {"c", Note(130, 64)}},
     {240, 100, 1, 0, 1, 0}, QuantizedLine(0, 62, 120) + QuantizedLine(0, 60, 120) + QuantizedLine(240, 64, 120)},
    {"ResolutionZeroUsesASixteenth", {{"a", Note(50, 60)}, {"b", Note(70, 62)}}, {0, 100, 1, 0, 1, 0},
     QuantizedLine(0, 60, 120) + QuantizedLine(120, 62, 120)},
};

// Also the base of QuantizeHost, which uses the same frame without the table's rows.
class QuantizeCommand : public ShellSandbox, public testing::WithParamInterface<QuantizeCase>
{
protected:
    // The resolution is set on each new song, because the expected grid points and the fallback of
    // a sixteenth, 480 / 4 = 120, depend on it.
    void SetUp() override
    {
        ShellSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
    }
    // The frame is released before the sandbox that it was made in.
    void TearDown() override
    {
        frame.reset();
        ShellSandbox::TearDown();
    }
    std::unique_ptr<CEditTestFrame> frame;
};

// Goes one step further than Undo: Redo must give the very events of the first run, so the command
// has to keep or recompute its result correctly after the song was put back.
TEST_P(QuantizeCommand, MovesTheSelectedEventsAndUndoesBack)
{
    const QuantizeCase& c = GetParam();
    CStream* clip = AddClip(frame->m_song, 1, c.events);
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    selection.SelectTrack(1, 1);
    // Reaches far beyond the latest event in the table, at 130, so each row's events are all
    // selected.
    selection.SetTickRange(0, 100000);
    const std::string dump0 = DumpSong(frame->m_song);

    CCmdQuantize command;
    std::vector<ScriptValue> values{ScriptValue::OfText(command.GetScriptName())};
    // The arguments follow the script name in the order given at QuantizeCase::args.
    for (long v : c.args)
        values.push_back(ScriptValue::OfNumber(v));
    command.RunFromScript(&selection, CScriptArgVector(values));
    ASSERT_EQ(CCommand::StateDone, command.GetState());
    CTrack* track = nullptr;
    ASSERT_TRUE(frame->m_song->GetTracks()->Lookup(1, &track));
    EXPECT_EQ(c.expected, QuantizedEvents(track->GetStreams()->GetAt(0)));
    (void)clip;
    ASSERT_TRUE(command.Undo());
    EXPECT_EQ(dump0, DumpSong(frame->m_song));
    ASSERT_TRUE(command.Redo());
    EXPECT_EQ(c.expected, QuantizedEvents(track->GetStreams()->GetAt(0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, QuantizeCommand, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QuantizeCase>& info) { return std::string(info.param.name); });

// For the host-side check: track 1 quantized at full strength and track 2
// at half strength (resolution 120 at 480 ticks a quarter, start times
// only), written as a Standard MIDI File into the folder VLW_EDIT_MIDI_OUT
// names, as quantize.mid.
class QuantizeHost : public QuantizeCommand
{
};

// Makes a file for a check outside this program, so it asserts just that the commands and the
// writer succeed. Track 1 should hold starts of 0, 120 and 120; track 2, at half strength, 25, 95
// and 125.
TEST_F(QuantizeHost, Output)
{
    // Without the variable there is nowhere to write, and the test counts as skipped rather than
    // failed.
    const char* out = std::getenv("VLW_EDIT_MIDI_OUT");
    if (!out)
        GTEST_SKIP() << "VLW_EDIT_MIDI_OUT is not set (run by the host-side check)";
    // Gives both tracks the same times and keys, so that they differ after quantizing by strength;
    // the third argument sets them apart as 0 and 1.
    for (int track = 1; track <= 2; ++track)
        AddClip(frame->m_song, track,
                {{"a", Note(50, 60, track - 1)}, {"b", Note(70, 62, track - 1)}, {"c", Note(130, 64, track - 1)}});
    for (int track = 1; track <= 2; ++track)
    {
        CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
        selection.SelectTrack(track, 1);
        selection.SetTickRange(0, 100000);
        CCmdQuantize command;
        std::vector<ScriptValue> values{ScriptValue::OfText(command.GetScriptName())};
        // The L suffixes keep all elements of one type, which the braced list needs to be deduced.
        for (long v : {120L, track == 1 ? 100L : 50L, 1L, 0L, 1L, 0L})
            values.push_back(ScriptValue::OfNumber(v));
        command.RunFromScript(&selection, CScriptArgVector(values));
        ASSERT_EQ(CCommand::StateDone, command.GetState());
    }
    // The file is built in memory first, so nothing reaches the disk unless the writer reports Ok.
    ByteFile file;
    CSeq::FileResult result = CSeq::Ok;
    WriteSmf1(file, frame->m_song, result);
    ASSERT_EQ(CSeq::Ok, result);
    // Binary mode matters: in text mode Windows would write each byte 0A as 0D 0A and spoil the
    // MIDI data. The temporary stream closes at the end of the statement.
    std::ofstream(std::string(out) + "\\quantize.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), static_cast<long>(file.data.size()));
}

// QuantizeTime returns the moved time and the grid point after the one it chose. The time is held
// at 0 or above, but following is not: it may be negative.
TEST(QuantizeGrid, NegativeTimesUseTheGridOneMeasureBefore)
{
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    // The grid from -1920: -120 is the nearer point, 0 the one after it.
    const QuantizedTime q = QuantizeTime(song->GetMeterMap(), -100, 120, 100);
    EXPECT_EQ(0, q.time); // never negative
    EXPECT_EQ(0, q.following);
    // The nearest points to -1000 are -1080 and -960. The latter wins by 40 to 80, so the time,
    // held at 0, no longer shows which was chosen, but following does: -960 + 120 = -840.
    const QuantizedTime r = QuantizeTime(song->GetMeterMap(), -1000, 120, 100);
    EXPECT_EQ(0, r.time);
    EXPECT_EQ(-840, r.following); // -960 is nearer; the point after it
    // The grid starts afresh at each measure: 1930 lies 10 after measure 2.
    EXPECT_EQ(1920, QuantizeTime(song->GetMeterMap(), 1930, 700, 100).time);
    CSeq::Destroy(song);
}

// A resolution of zero or less becomes a quarter of the ticks per quarter note. With 2 ticks a
// quarter that division gives 0, so the result is raised to 1; a grid step of 0 is never returned
// here. Positive values such as 7 pass unchanged.
TEST(QuantizeGrid, ResolutionZeroFallsBackToASixteenth)
{
    EXPECT_EQ(120, UsableResolution(0, 480));
    EXPECT_EQ(120, UsableResolution(-5, 480));
    EXPECT_EQ(1, UsableResolution(0, 2));
    EXPECT_EQ(7, UsableResolution(7, 480));
}

// Triplets are two thirds of the plain length: 480 * 2 / 3 = 320 for a quarter and 60 * 2 / 3 = 40
// for a 32nd. Text that is neither a known name nor a number of at least 1 gives one tick, so a
// typed "0" means 1 here, whereas UsableResolution turns 0 into a sixteenth.
TEST(QuantizeResolutionBox, NamesInAnyCaseNumbersAndElseOneTick)
{
    const struct
    {
        const char* text;
        long expected;
    } cases[] = {{"Sixteenth", 120}, {"sIXTEENTH", 120}, {"Quarter Triplet", 320}, {"32nd triplet", 40},
                 {"Whole", 1920},    {"96", 96},          {"nonsense", 1},        {"", 1},
                 {"0", 1},           {"-5", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ParseQuantizeResolution(c.text, 480)) << c.text;
}

// The full form is the script name and six arguments. One or two more must raise the script error
// for the argument count instead of being ignored.
TEST(QuantizeScript, SevenOrEightArgumentsAreAnError)
{
    CSeq* song = CSeq::Create();
    CTrkEvtSelection selection(song, song->GetTracks());
    for (int extra : {1, 2})
    {
        CCmdQuantize command;
        // Position 0 stands for the script name, so 8 and 9 values mean 7 and 8 arguments.
        std::vector<ScriptValue> values(static_cast<size_t>(7 + extra), ScriptValue::OfNumber(1));
        // Stays 0 if nothing is thrown, which makes the comparison below fail.
        int code = 0;
        try
        {
            command.RunFromScript(&selection, CScriptArgVector(values));
        }
        catch (const CScriptError& error)
        {
            code = error.GetCode();
        }
        EXPECT_EQ(ScriptErrorArgCount, code) << extra;
    }
    CSeq::Destroy(song);
}

// The page: the box offers the durations, "sixteenth" typed in any case
// gives ticks per quarter / 4, and a preset brings the settings back.
class QuantizePage : public ShellSandbox
{
protected:
    // The dialog's fields are reached through static functions and so are shared by all Quantize
    // commands. Their values are saved here, because the tests overwrite them and would otherwise
    // affect one another.
    void SetUp() override
    {
        ShellSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        m_menu = ::LoadMenuA(::GetModuleHandleA(nullptr), "NORVBRIX");
        ::SetMenu(frame->m_frame, m_menu);
        for (int i = 0; i < CCmdQuantize::GetFieldCount(); ++i)
            m_saved.push_back(CCmdQuantize::GetFields()[i].value);
    }
    // Puts the shared field values back, then takes the menu off the window before destroying it,
    // since a window destroys a menu still attached to it. The frame must be alive for that, so it
    // goes afterwards.
    void TearDown() override
    {
        for (int i = 0; i < CCmdQuantize::GetFieldCount(); ++i)
            CCmdQuantize::GetFields()[i].value = m_saved[static_cast<size_t>(i)];
        ::SetMenu(frame->m_frame, nullptr);
        ::DestroyMenu(m_menu);
        frame.reset();
        ShellSandbox::TearDown();
    }
    // Carries the wanted id into the enumeration and the window found out of it.
    struct Find
    {
        int id;
        HWND found;
    };
    // A named callback, not a lambda: on 32-bit x86 the enumeration calls
    // it with the stdcall convention, which a lambda cannot take.
    static BOOL CALLBACK FindChild(HWND child, LPARAM p)
    {
        Find* f = reinterpret_cast<Find*>(p);
        // The enumeration does not stop at a match, so the test for an empty found is what keeps
        // the first window with this id.
        if (::GetDlgCtrlID(child) == f->id && !f->found)
            f->found = child;
        return TRUE;
    }
    // Searches all descendants, where GetDlgItem would see just the dialog's direct children; the
    // settings' controls sit on a page inside the dialog. Returns null if no window has the id.
    static HWND Control(HWND dialog, int id)
    {
        Find find = {id, nullptr};
        ::EnumChildWindows(dialog, FindChild, reinterpret_cast<LPARAM>(&find));
        return find.found;
    }
    std::unique_ptr<CEditTestFrame> frame;

private:
    HMENU m_menu = nullptr;
    // One value per field, in the order of GetFields; TearDown relies on the same indexes.
    std::vector<INT_PTR> m_saved;
};

// The lambda gathers what the dialog shows into locals, and the checks follow once Prompt has
// returned. The text typed in mixed case must then give 480 / 4 = 120 ticks.
TEST_F(QuantizePage, SixteenthInAnyCaseQuantizesToAQuarterOfABeat)
{
    AddClip(frame->m_song, 1, {{"a", Note(50, 60)}, {"b", Note(100, 62)}});
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    selection.SelectTrack(1, 1);
    selection.SetTickRange(0, 1000);
    // Field 0 is the resolution, and 0 leaves it unset, so the box has to offer its default
    // whatever an earlier use left there.
    CCmdQuantize::GetFields()[0].value = 0;
    int entries = 0;
    std::string shown, shot;
    bool stretchHidden = false;
    DialogScript script({{"Quantize", [&](HWND dialog) {
                              HWND box = Control(dialog, IDC_QUANTIZE_RESOLUTION);
                              entries = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
                              char text[64] = "";
                              ::GetWindowTextA(box, text, sizeof text);
                              shown = text;
                              stretchHidden = !::IsWindowVisible(Control(dialog, IDC_QUANTIZE_STRETCH));
                              ::SetWindowTextA(box, "sIxTeEnTh");
                              ::SetWindowTextA(Control(dialog, IDC_QUANTIZE_STRENGTH), "100");
                              // The picture shows the resolution typed into its box.
                              const vlwtest::ShotPicture picture(vlwtest::SaveWindowShot(dialog, L"quantize-page"));
                              // Narrows the search to the text area: 3 pixels off each side for
                              // the border, then the width of the drop-down arrow on the right.
                              // Otherwise an arrow or border in the text colour could pass for the
                              // typed resolution.
                              RECT typed = vlwtest::ShotRect(dialog, box);
                              ::InflateRect(&typed, -3, -3);
                              typed.right -= ::GetSystemMetrics(SM_CXVSCROLL);
                              shot = picture.Holds(typed, ::GetSysColor(COLOR_WINDOWTEXT)) ? "ok"
                                                                                           : "no resolution in the picture";
                              DialogScript::Command(dialog, IDOK);
                          }}});
    CCmdQuantize command;
    ASSERT_TRUE(command.Prompt(&selection));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(11, entries);
    EXPECT_EQ("Sixteenth", shown); // an unset resolution offers a sixteenth
    EXPECT_TRUE(stretchHidden);
    EXPECT_EQ("ok", shot);
    // The typed text must reach both the command's member and the shared field, which the next
    // showing of the dialog starts from.
    EXPECT_EQ(120, command.m_resolution);
    EXPECT_EQ(120, CCmdQuantize::GetFields()[0].value);
    CTrack* track = nullptr;
    ASSERT_TRUE(frame->m_song->GetTracks()->Lookup(1, &track));
    // 50 goes back to 0 and 100 goes on to 120, so the notes themselves confirm the grid of 120.
    EXPECT_EQ(QuantizedLine(0, 60, 120) + QuantizedLine(120, 62, 120), QuantizedEvents(track->GetStreams()->GetAt(0)));
}

// The dialog offers its row of presets: settings saved there under a name
// come back when that name is chosen in a later showing.
TEST_F(QuantizePage, ThePresetRowKeepsNamedSettingsAndBringsThemBack)
{
    // The control ids of the preset row: its combo box, its save button and its remove button.
    // They are looked up directly in the dialog, not on the page.
    const int combo = 1092, save = 1094, remove = 1095;
    AddClip(frame->m_song, 1, {{"a", Note(50, 60)}});
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    selection.SelectTrack(1, 1);
    selection.SetTickRange(0, 1000);

    bool rowShown = false;
    // Starts with a message, so that the check fails if the dialog step never gets as far as the
    // picture; an empty string means nothing was missing.
    std::string missingFromRow = "no picture taken";
    {
        // First showing: sets a strength of 70, saves it as "Loose" and leaves with Cancel. The
        // preset must be kept even though the dialog's own settings are dropped.
        DialogScript script({{"Quantize", [&](HWND dialog) {
                                  rowShown = ::IsWindowVisible(::GetDlgItem(dialog, combo)) &&
                                             ::IsWindowVisible(::GetDlgItem(dialog, save)) &&
                                             ::IsWindowVisible(::GetDlgItem(dialog, remove));
                                  ::SetWindowTextA(Control(dialog, IDC_QUANTIZE_STRENGTH), "70");
                                  ::SetDlgItemTextA(dialog, combo, "Loose");
                                  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(save, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, save)));
                                  missingFromRow = presetrow::Missing(dialog, L"quantize-presets");
                                  DialogScript::Command(dialog, IDCANCEL);
                              }}});
        CCmdQuantize command;
        EXPECT_FALSE(command.Prompt(&selection));
        ASSERT_EQ(1u, script.Done());
    }
    EXPECT_TRUE(rowShown) << "no preset row";
    // The picture shows the row with the saved name in its list.
    EXPECT_EQ("", missingFromRow);

    std::string shown;
    {
        // Second showing: sets the strength to 100 first, so that a 70 read afterwards can have
        // come from the preset alone.
        DialogScript script({{"Quantize", [&](HWND dialog) {
                                  ::SetWindowTextA(Control(dialog, IDC_QUANTIZE_STRENGTH), "100");
                                  HWND box = ::GetDlgItem(dialog, combo);
                                  // A start index of -1 makes the combo box search its whole list
                                  // from the top.
                                  const LRESULT at = ::SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                    reinterpret_cast<LPARAM>("Loose"));
                                  ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
                                  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                                                 reinterpret_cast<LPARAM>(box));
                                  char text[16] = "";
                                  ::GetWindowTextA(Control(dialog, IDC_QUANTIZE_STRENGTH), text, sizeof text);
                                  // Read before OK closes the dialog; the member checked after
                                  // Prompt then shows that the command received the same value.
                                  shown = text;
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        CCmdQuantize command;
        ASSERT_TRUE(command.Prompt(&selection));
        EXPECT_EQ(70, command.m_strength);
    }
    EXPECT_EQ("70", shown);
}

// Prompt must report false after Cancel, and the dump of the whole song must match the one taken
// before.
TEST_F(QuantizePage, CancelChangesNothing)
{
    AddClip(frame->m_song, 1, {{"a", Note(50, 60)}});
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    selection.SelectTrack(1, 1);
    selection.SetTickRange(0, 1000);
    const std::string dump0 = DumpSong(frame->m_song);
    DialogScript script({{"Quantize", [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    CCmdQuantize command;
    EXPECT_FALSE(command.Prompt(&selection));
    EXPECT_EQ(dump0, DumpSong(frame->m_song));
}

// Uses the property page without its dialog: saves the fields to bytes, changes them, loads the
// bytes back and checks the fields, the boxes and finally the command. The inner block ends the
// page's life before COM is closed and the host window destroyed.
TEST_F(QuantizePage, APresetBringsTheSettingsAndTheResolutionBack)
{
    HWND host = ::CreateWindowA("STATIC", "Quantize host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    ::CoInitialize(nullptr);
    {
        DialogField* fields = CCmdQuantize::GetFields();
        const int count = CCmdQuantize::GetFieldCount();
        // Fields 0, 1, 2 and 4 are the resolution, the strength, the start times switch and the
        // "only notes" switch. A 0 in the last therefore appears as true in m_allEvents below.
        fields[0].value = 96;
        fields[1].value = 70;
        fields[2].value = 0;
        fields[4].value = 0;
        CCmdQuantize command;
        CGenPropPage page(PresetClassIdOf(&command), host, "QUANTIZELITE", fields, count,
                          CCmdQuantize::GetPageProcedure(), -1);
        const RECT r = {0, 0, 560, 360};
        ASSERT_EQ(S_OK, page.Activate(host, &r, TRUE));
        // Saved while the page is active and before the fields change, so the bytes hold 96 and
        // 70.
        const std::vector<unsigned char> bytes = uitest::SavedBytes(page.GetPersist());
        std::vector<INT_PTR> saved;
        for (int i = 0; i < count; ++i)
            saved.push_back(fields[i].value);

        // Each of the four gets a different value, so a field that Load failed to restore would
        // show up in the comparison.
        fields[0].value = 480;
        fields[1].value = 100;
        fields[2].value = 1;
        fields[4].value = 1;
        IStream* stream = uitest::StreamOfBytes(bytes.data(), static_cast<ULONG>(bytes.size()));
        EXPECT_EQ(S_OK, page.GetPersist()->Load(stream));
        // Gives up the test's own reference; the page has finished reading by now.
        stream->Release();
        // Called after Load, in the order that loading a preset needs; the boxes are then expected
        // to show the loaded values as text.
        EXPECT_EQ(1, command.AfterLoad());
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(saved[static_cast<size_t>(i)], fields[i].value) << i;
        char text[32] = "";
        ::GetDlgItemTextA(page.GetPageWindow(), IDC_QUANTIZE_RESOLUTION, text, sizeof text);
        EXPECT_STREQ("96", text);
        ::GetDlgItemTextA(page.GetPageWindow(), IDC_QUANTIZE_STRENGTH, text, sizeof text);
        EXPECT_STREQ("70", text);
        // The box's text is what the command takes on OK.
        ::SetDlgItemTextA(page.GetPageWindow(), IDC_QUANTIZE_RESOLUTION, "Eighth");
        // Takes the page's contents into the command's members. "Eighth" is half a quarter note,
        // 480 / 2 = 240; the other settings still come from the loaded preset.
        EXPECT_EQ(1, command.BeforeSave());
        EXPECT_EQ(240, command.m_resolution);
        EXPECT_EQ(70, command.m_strength);
        EXPECT_FALSE(command.m_starts);
        EXPECT_TRUE(command.m_allEvents);
        // Closes the page while its host window still exists.
        page.Deactivate();
    }
    ::CoUninitialize();
    ::DestroyWindow(host);
}

// Presets are filed under this class id, so a different one would cut the command off from the
// settings saved for it.
TEST(QuantizePresetClass, IsTheQuantizeCollection)
{
    CCmdQuantize command;
    EXPECT_STREQ(PRESET_CLASS_QUANTIZE, command.GetPresetClassId());
}

} // namespace
