// Insert > Tempo Change and Insert > Series of Tempos through their dialogs:
// tap tempo from a scripted clock, change and insert, the song's first
// tempo kept at its start, the series with the end tempo after Thru, Cancel,
// and each edit as one undo step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "src32/wnx/views/track/tempo/TempoDialogs.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"

namespace {

// A clock the test moves by hand.
class ScriptedClock : public ITapClock
{
public:
    unsigned long NowMilliseconds() override { return now; }
    // Tests advance this between taps; the tempo comes from the differences, not from the starting
    // value.
    unsigned long now = 100000;
};

// Replaces the tap clock and the help context for each test, so tapped tempos do not depend on
// real time and a context set by one test does not reach the next. Both are put back before the
// base fixture takes down the song and the windows.
class TempoDialogTest : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        // The clock is a member of the fixture, so TearDown has to put the earlier one back before
        // this object goes away; otherwise the dialogs would keep a dangling pointer.
        m_oldClock = SetTapClock(&clock);
        m_oldContext = SetHelpContext(0);
    }
    void TearDown() override
    {
        SetHelpContext(m_oldContext);
        SetTapClock(m_oldClock);
        GridTestFrame::TearDown();
    }
    static std::string Item(HWND dialog, int id) { return DialogScript::WindowText(::GetDlgItem(dialog, id)); }
    static void Tap(HWND dialog) { DialogScript::Command(dialog, IDC_TEMPO_TAP, 0); }
    // The Tempo dialog, changing (mode 0) or inserting (mode 1) a tempo.
    int RunTempoDialog(int mode, const char* tempo, const char* time = nullptr)
    {
        // The work is split into two steps: the tempo and the radio button first, then the time
        // and OK. The time is written after the radio's command has been handled, so nothing that
        // command puts into the field can overwrite it. The steps hold references to the
        // arguments, which stay valid because the script lives no longer than this call.
        DialogScript script({{"Tempo", [&](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_TEMPO_VALUE, tempo);
                                  const int radio = mode ? IDC_TEMPO_INSERT_NEW : IDC_TEMPO_CHANGE_RECENT;
                                  ::CheckRadioButton(dialog, IDC_TEMPO_CHANGE_RECENT, IDC_TEMPO_INSERT_NEW, radio);
                                  // CheckRadioButton sets the buttons without notifying the
                                  // dialog, so the choice is also sent as a command.
                                  DialogScript::Command(dialog, radio);
                              }},
                             {"Tempo", [&](HWND dialog) {
                                  // Without a time the dialog keeps the one it offers, which the
                                  // tests below place with SetNow.
                                  if (time)
                                      ::SetDlgItemTextA(dialog, IdSingleTime, time);
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        return InsertTempoChange();
    }
    std::string UndoName()
    {
        // The newest action has the highest index, one less than the count. A null action gives an
        // empty name, so a comparison fails and nothing is dereferenced.
        CUndoAction* action = GetUndoActionAt(GetUndoActionCount() - 1);
        return action ? action->GetName() : "";
    }

    ScriptedClock clock;

private:
    ITapClock* m_oldClock = nullptr;
    unsigned long m_oldContext = 0;
};

// Each tap shows 60000 divided by the milliseconds since the tap before: 500 gives 120.00, 2000
// gives 30.00, 7500 gives 8.00 and 240 gives 250.00. Earlier intervals are not averaged in; 500
// and 2000 together would give 48.00, not 30.00. The field is read at the start of the following
// step, after the tap has been handled.
TEST_F(TempoDialogTest, TapsFromTheScriptedClockShowTheTappedTempo)
{
    std::string first, second, third, fourth, fifth;
    bool stretchHidden = false;
    DialogScript script({{"Tempo", [&](HWND dialog) {
                              stretchHidden = !::IsWindowVisible(::GetDlgItem(dialog, IDC_TEMPO_STRETCH));
                              Tap(dialog); // the first tap only starts the clock
                          }},
                         {"Tempo", [&](HWND dialog) {
                              first = Item(dialog, IDC_TEMPO_VALUE);
                              clock.now += 500;
                              Tap(dialog);
                          }},
                         {"Tempo", [&](HWND dialog) {
                              second = Item(dialog, IDC_TEMPO_VALUE);
                              clock.now += 2000;
                              Tap(dialog);
                          }},
                         {"Tempo", [&](HWND dialog) {
                              third = Item(dialog, IDC_TEMPO_VALUE);
                              clock.now += 7500;
                              Tap(dialog);
                          }},
                         {"Tempo", [&](HWND dialog) {
                              fourth = Item(dialog, IDC_TEMPO_VALUE);
                              clock.now += 240;
                              Tap(dialog);
                          }},
                         {"Tempo", [&](HWND dialog) {
                              fifth = Item(dialog, IDC_TEMPO_VALUE);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ASSERT_EQ(1, InsertTempoChange());
    EXPECT_TRUE(stretchHidden);
    EXPECT_EQ("120.00", first); // the tempo in force, untouched by one tap
    EXPECT_EQ("120.00", second);
    EXPECT_EQ("30.00", third);
    EXPECT_EQ("8.00", fourth);
    EXPECT_EQ("250.00", fifth);
    // OK stores the last tapped value, 250.00, in place of the song's one tempo.
    EXPECT_EQ("0:25000", TempoList());
    EXPECT_EQ(1, GetUndoActionCount());
}

// The most recent change at measure 5 is also the song's first tempo. Moving it to 7680 would
// leave the start without a tempo, so the old entry stays and a second one is added. Undo has to
// remove just the added one.
TEST_F(TempoDialogTest, ChangingTheFirstTempoLaterKeepsATempoAtTheStart)
{
    Song()->SetNow(4 * 1920); // measure 5
    ASSERT_EQ(1, RunTempoDialog(0, "90.00"));
    EXPECT_EQ("0:12000 7680:9000", TempoList());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("0:12000", TempoList());
}

TEST_F(TempoDialogTest, ChangingTheMostRecentTempoMovesItToTheTime)
{
    // Added straight to the map, past the undo history, so the dialog's edit is the one action
    // counted below.
    Tempos()->Add(CTempo(2 * 1920, 10000)); // measure 3
    Song()->SetNow(4 * 1920);
    ASSERT_EQ(1, RunTempoDialog(0, "90.00"));
    // The entry at 3840 is gone: a change that is not the first takes both the new value and the
    // new time.
    EXPECT_EQ("0:12000 7680:9000", TempoList());
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(TempoDialogTest, InsertingAtAnExistingChangeReplacesIt)
{
    Tempos()->Add(CTempo(1920, 10000));
    // Time 2:1:0 is measure 2, beat 1, which is tick 1920, where a change already lies. The second
    // call's 3:1:0 is tick 3840, where none lies, so the list grows there. Each call is one undo
    // step.
    ASSERT_EQ(1, RunTempoDialog(1, "140.00", "2:1:0"));
    EXPECT_EQ("0:12000 1920:14000", TempoList());
    ASSERT_EQ(1, RunTempoDialog(1, "60.00", "3:1:0"));
    EXPECT_EQ("0:12000 1920:14000 3840:6000", TempoList());
    EXPECT_EQ(2, GetUndoActionCount());
}

TEST_F(TempoDialogTest, CancelChangesNothing)
{
    DialogScript script({{"Tempo", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_VALUE, "99.00");
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, InsertTempoChange());
    EXPECT_EQ("0:12000", TempoList());
    EXPECT_EQ(0, GetUndoActionCount());
}

// The series over 0..1920 from 100.00 to 120.00 in steps of 1.00.
std::string ExpectedRamp()
{
    std::string text = "0:10000";
    // From 100.00 to 120.00 in steps of 1.00 there are 20 intervals over 1920 ticks, 96 ticks
    // each. For k = 20 this gives 1920:12000, the value on Thru itself.
    for (int k = 1; k <= 20; ++k)
        text += " " + std::to_string(96 * k) + ":" + std::to_string(10000 + 100 * k);
    // The end tempo is written once more on the tick after Thru, so it is what holds from there
    // on.
    return text + " 1921:12000";
}

TEST_F(TempoDialogTest, TheSeriesEndsWithTheEndTempoAfterThruAndIsOneUndoStep)
{
    // No menu command is chosen in this test, so the context that the command would carry is set
    // by hand.
    SetHelpContext(CMD_INSERT_TEMPO_SERIES);
    // Neither "yes" nor "no", so a step that never ran fails the check.
    std::string stretchShown = "?";
    DialogScript script({{"Insert Series of Tempos", [&](HWND dialog) {
                              stretchShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_TEMPO_STRETCH)) ? "yes" : "no";
                              ::SetDlgItemTextA(dialog, IdFromTime, "1:1:0");
                              ::SetDlgItemTextA(dialog, IdThruTime, "2:1:0");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_BEGIN, "100.00");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_END, "120.00");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_STEP, "1.00");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Insert Series of Tempos", [&](HWND dialog) {
                              // Begin, End and Step are kept for the next use.
                              EXPECT_EQ("100.00", Item(dialog, IDC_TEMPO_FILL_BEGIN));
                              EXPECT_EQ("120.00", Item(dialog, IDC_TEMPO_FILL_END));
                              EXPECT_EQ("1.00", Item(dialog, IDC_TEMPO_FILL_STEP));
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    ASSERT_EQ(1, FillTempoRamp());
    EXPECT_EQ("no", stretchShown);
    // Thru 2:1:0 is tick 1920.
    EXPECT_EQ(ExpectedRamp(), TempoList());
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_EQ("Insert a Series of Tempos", UndoName());
    // The second run just reads the remembered values and cancels. It returns 0 and adds no
    // action, so the undo below still meets the series.
    EXPECT_EQ(0, FillTempoRamp());
    EXPECT_EQ(2u, script.Done());
    // One undo removes all the inserted changes and also gives the first tempo its 120.00 back,
    // which the series had replaced with 100.00.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("0:12000", TempoList());
}

// From is tick 3840 and Thru is tick 1920. The second step can run only if a dialog with this
// title is still up after OK, so it records that and then cancels, which gives the return value 0.
TEST_F(TempoDialogTest, ThruBeforeFromIsRefusedAndTheDialogStays)
{
    bool stayed = false;
    DialogScript script({{"Insert Series of Tempos", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IdFromTime, "3:1:0");
                              ::SetDlgItemTextA(dialog, IdThruTime, "2:1:0");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Insert Series of Tempos", [&](HWND dialog) {
                              stayed = true;
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, FillTempoRamp());
    EXPECT_TRUE(stayed);
    EXPECT_EQ("0:12000", TempoList());
}

TEST_F(TempoDialogTest, AChangeJustAfterThruIsKeptAndDownwardSeriesStopShort)
{
    SetHelpContext(CMD_INSERT_TEMPO_SERIES);
    Tempos()->Add(CTempo(1921, 7000));
    ASSERT_EQ(1, WriteTempoRamp(0, 1920, 12000, 10000, 300));
    // The fall of 2000 over 1920 ticks puts the steps of 300 at 1920 * 300 / 2000 = 288 ticks
    // apart. The last is 10200 at 1728, because 9900 would pass the end value. The change already
    // at 1921 keeps its 70.00 and is not replaced by the end tempo.
    EXPECT_EQ("0:12000 288:11700 576:11400 864:11100 1152:10800 1440:10500 1728:10200 1921:7000", TempoList());
    // With From equal to Thru the begin value goes on that tick and the end value on the next,
    // 481. Changes outside the range stay as they were.
    ASSERT_EQ(1, WriteTempoRamp(480, 480, 9000, 13000, 100));
    EXPECT_EQ("0:12000 288:11700 480:9000 481:13000 576:11400 864:11100 1152:10800 1440:10500 1728:10200 1921:7000",
              TempoList());
}

// For the host-side check: the series of the dialog test saved as a
// Standard MIDI File into the folder VLW_VIEWS_MIDI_OUT names.
TEST_F(TempoDialogTest, HostOutput)
{
    const char* folder = std::getenv("VLW_VIEWS_MIDI_OUT");
    // An unset and an empty variable are treated alike, so an ordinary run skips this test and
    // writes no file.
    if (!folder || !*folder)
        GTEST_SKIP() << "VLW_VIEWS_MIDI_OUT is not set (run by the host-side check)";
    SetHelpContext(CMD_INSERT_TEMPO_SERIES);
    DialogScript script({{"Insert Series of Tempos", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IdFromTime, "1:1:0");
                              ::SetDlgItemTextA(dialog, IdThruTime, "2:1:0");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_BEGIN, "100.00");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_END, "120.00");
                              ::SetDlgItemTextA(dialog, IDC_TEMPO_FILL_STEP, "1.00");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    ASSERT_EQ(1, FillTempoRamp());
    // Asserted before saving, so a wrong series ends the test here and is not written out.
    ASSERT_EQ(ExpectedRamp(), TempoList());
    // Saved as the program saves a song it keeps as a MIDI file.
    Song()->SetFileType(CSeq::MidiFile1);
    // The song is saved into memory first and copied to disk once Save has succeeded.
    ByteFile file;
    ASSERT_EQ(CSeq::Ok, Song()->Save(file));
    // Binary mode keeps the bytes as they are; text mode on Windows would put a carriage return
    // before each byte of value 10.
    std::ofstream(std::string(folder) + "\\tempo-ramp.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), static_cast<long>(file.data.size()));
}

} // namespace
