// The forEachEvent walk over real songs: the event variables loaded and
// stored for every kind, deleting and inserting events, errors that stop
// the walk, and the whole walk as one step of the undo history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslEventKinds.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/program/QslProgramHost.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/views/AppViews.h"

#include "src32/wnx/qsl/tests/QslSongFixture.h"

namespace {

using QslEvents = QslSongFixture;

// One event, the variables to print after the walk and the text they must give. The epilogue can
// read them because the variables still hold the last visited event when the walk is over.
struct LoadCase
{
    const char* name;
    CEvent event;
    const char* variables;  // read in the epilogue
    const char* loaded;
};

// The three lines of the program are prologue, body and epilogue. The leading "0 " in the result
// is the prologue's value; the body (do) prints nothing and changes nothing.
TEST_F(QslEvents, EveryKindLoadsItsVariablesAndAnEmptyBodyStoresItBackUnchanged)
{
    // Event.Kind of a channel event is its MIDI status byte without the channel: 144 is 0x90, a
    // note. Wheel.Val is centred on zero, so a stored 0 reads as -8192 and a stored 8292 as 100.
    const LoadCase cases[] = {
        {"note", note(10, 64, 99, 3, 300), "Event.Time Event.Kind Event.Chan Note.Key Note.Vel Note.Dur",
         "10 144 3 64 99 300 "},
        {"keyaft", twoByte(CEvent::KeyAft, 20, 61, 77, 2), "Event.Kind Event.Chan KeyAft.Key KeyAft.Val",
         "160 2 61 77 "},
        {"control", twoByte(CEvent::Control, 30, 7, 100, 9), "Event.Kind Event.Chan Control.Num Control.Val",
         "176 9 7 100 "},
        {"patch", [] {
             CEvent patch(CEvent::Patch, 300, 12);
             patch.SetTime(40);
             return patch;
         }(),
         "Event.Kind Patch.Num Patch.Bank", "192 12 300 "},
        {"chanaft", [] {
             CEvent pressure(CEvent::ChanAft);
             pressure.SetPressure(55);
             pressure.SetTime(50);
             return pressure;
         }(),
         "Event.Kind ChanAft.Val", "208 55 "},
        {"wheel low", [] {
             CEvent wheel(CEvent::Wheel);
             wheel.SetWheel(0);
             wheel.SetTime(60);
             return wheel;
         }(),
         "Event.Kind Wheel.Val", "224 -8192 "},
        {"wheel centre", [] {
             CEvent wheel(CEvent::Wheel);
             wheel.SetWheel(8192 + 100);
             return wheel;
         }(),
         "Wheel.Val", "100 "},
        {"text", CEvent(CEvent::Text, "hello"), "Event.Kind", "1 "},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        newSong();
        fill({c.event});
        // The whole song is compared, not just the printed variables, so that a field no variable
        // shows, such as the text "hello", is covered as well.
        const std::string before = DumpSong(m_frame->m_song);
        const std::string program = std::string("0\n(do)\n(format ") + c.variables + ")";
        EXPECT_EQ(std::string("0 ") + c.loaded, run(program.c_str()));
        EXPECT_EQ(before, DumpSong(m_frame->m_song));
    }
}

// A body and the events expected after it. Each line gives time, kind, channel, the two data
// values and the duration, so "480 NOTE 0 62 80 120" is key 62 at velocity 80 lasting 120 ticks.
struct WalkCase
{
    const char* name;
    const char* body;
    std::vector<std::string> after;
};

TEST_F(QslEvents, EachWalkIsOneUndoStepThatUndoAndRedoSwap)
{
    // Some rules show only in the results. A note turned into a controller keeps its duration of
    // 120, a time of -5 becomes 0, and channel 17 wraps to 17 - 16 = 1. Notes inserted by a body
    // are not visited themselves: two original notes give exactly two new ones, although the new
    // ones match the same condition.
    const WalkCase cases[] = {
        {"velocity", "(= Note.Vel (+ Note.Vel 10))", {"0 NOTE 0 60 110 120", "480 NOTE 0 62 90 120", "480 CONTROL 0 7 100 0"}},
        {"delete notes", "(if (== Event.Kind NOTE) (delete))", {"480 CONTROL 0 7 100 0"}},
        {"note to controller", "(if (== Event.Kind NOTE) (do (= Control.Num 7) (= Control.Val 100) (= Event.Kind CONTROL)))",
         {"0 CONTROL 0 7 100 120", "480 CONTROL 0 7 100 120", "480 CONTROL 0 7 100 0"}},
        {"time -5", "(= Event.Time -5)", {"0 NOTE 0 60 100 120", "0 NOTE 0 62 80 120", "0 CONTROL 0 7 100 0"}},
        {"channel 17", "(if (== Event.Kind NOTE) (= Event.Chan 17))",
         {"0 NOTE 1 60 100 120", "480 NOTE 1 62 80 120", "480 CONTROL 0 7 100 0"}},
        {"insert in body", "(if (== Event.Kind NOTE) (insert Event.Time 5 NOTE 72 1 30))",
         {"0 NOTE 0 60 100 120", "0 NOTE 5 72 1 30", "480 NOTE 0 62 80 120", "480 CONTROL 0 7 100 0",
          "480 NOTE 5 72 1 30"}},
        // A second delete in one visit leaves the next event alone, and on
        // the stream's last event reaches nothing.
        {"delete twice", "(if (== Note.Key 60) (do (delete) (delete)))",
         {"480 NOTE 0 62 80 120", "480 CONTROL 0 7 100 0"}},
        {"delete twice everywhere", "(do (delete) (delete))", {}},
    };
    for (const WalkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        newSong();
        fill({note(0, 60, 100), note(480, 62, 80), twoByte(CEvent::Control, 480, 7, 100)});
        const std::string before = DumpSong(m_frame->m_song);
        const std::vector<std::string> original = events();
        EXPECT_EQ("0 ", run((std::string("0\n") + c.body).c_str())) << lastBox();
        const std::vector<std::string> changed = events();
        EXPECT_EQ(c.after, changed);
        // One step however many events the body changed, deleted or inserted, so a single undo
        // must restore the whole song and a single redo must bring back all of the changes.
        EXPECT_EQ(1, GetUndoActionCount());
        ASSERT_TRUE(UndoOneStep());
        EXPECT_EQ(before, DumpSong(m_frame->m_song));
        EXPECT_EQ(original, events());
        ASSERT_TRUE(RedoOneStep());
        EXPECT_EQ(changed, events());
    }
}

TEST_F(QslEvents, AVelocityPast127StopsTheWalkWithError14AndTheSongKeepsNoChange)
{
    fill({note(0, 60, 100), note(10, 61, 120), note(20, 62, 50)});
    const std::string before = DumpSong(m_frame->m_song);
    // The first note is raised from 100 to 110 before the second fails at 120 + 10 = 130, so the
    // song has already been changed when the error comes.
    EXPECT_EQ("#ERROR#", run("0\n(= Note.Vel (+ Note.Vel 10))"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\nNote.Vel", lastBox());
    // The walk's snapshot is dropped: the first note's change is gone too.
    EXPECT_EQ(before, DumpSong(m_frame->m_song));
    EXPECT_EQ(0, GetUndoActionCount());
    // The running flag must be cleared on the error path too.
    EXPECT_EQ(0, ::IsQslRunning());
    // The next run works on the song as before.
    EXPECT_EQ("0 ", run("0\n(= Note.Vel 1)"));
    EXPECT_EQ(1, GetUndoActionCount());
}

// The program's host with an Escape key pressed from a given poll on and
// a clock that moves a poll's interval at each read.
class CWalkEscapeHost : public CQslProgramHost
{
public:
    // Polls are counted from 1, and Escape counts as pressed from this one on. Left at 0, the
    // first poll already answers yes.
    long pressedFromPoll = 0;
    long polls = 0;
    bool IsEscapeDown() override { return ++polls >= pressedFromPoll; }
    // Does nothing, so that no box waits for a user during the test.
    void ShowEscapeBox() override {}
    // Moving a full interval at each read makes a poll due whenever the clock is asked, so the
    // test depends on no real time.
    unsigned long TickCount() override { return m_ticks += qsl::kQslEscapePollMs; }

private:
    unsigned long m_ticks = 0;
};

// Each event of the walk asks for Escape as a call would, so that a body
// of a name alone is stopped too, and the song keeps no change.
TEST_F(QslEvents, EscapeStopsAWalkWhoseBodyIsAName)
{
    // Far more notes than the three polls needed, so the walk cannot end before Escape is seen.
    std::vector<CEvent> notes;
    for (int i = 0; i < 40; ++i)
        notes.push_back(note(i * 10, 60, 100));
    fill(notes);
    const std::string before = DumpSong(m_frame->m_song);
    CWalkEscapeHost host;
    host.pressedFromPoll = 3;
    qsl::IQslHost* previous = qsl::SetQslHost(&host);
    const std::string result = run("0\nNote.Vel");
    // The host is a local object, so the previous one goes back before anything else can call it.
    qsl::SetQslHost(previous);
    EXPECT_EQ("#ERROR#", result);
    // Exactly 3: the walk stops at the first poll that answers yes and does not ask again.
    EXPECT_EQ(3, host.polls);
    EXPECT_EQ(0u, lastBox().find("QSL Error 022")) << lastBox();
    EXPECT_EQ(before, DumpSong(m_frame->m_song));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(QslEvents, AKindThatNamesNoEventTypeIsRefused)
{
    fill({note(0, 60, 100)});
    const std::string before = DumpSong(m_frame->m_song);
    // 12 has no name among the event kinds, and storing it is refused before the note is changed.
    EXPECT_EQ("#ERROR#", run("0\n(= Event.Kind 12)"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\nEvent.Kind", lastBox());
    EXPECT_EQ(before, DumpSong(m_frame->m_song));
}

TEST_F(QslEvents, AWalkInsideABodyIsRefusedWithError16AndTheSongKeepsNoChange)
{
    // The first two bodies fail at the first event. The third starts its inner walk only at index
    // 1, the second event, so the refusal also has to hold after a visit that went through.
    for (const char* inner : {"(forEachEvent (delete))", "(forEachEvent (= Note.Vel (+ Note.Vel 1)))",
                              "(if (== (index) 1) (forEachEvent (delete)))"})
    {
        SCOPED_TRACE(inner);
        newSong();
        fill({note(0, 60, 100), note(480, 62, 80)});
        const std::string before = DumpSong(m_frame->m_song);
        EXPECT_EQ("#ERROR#", run((std::string("0\n") + inner).c_str()));
        EXPECT_EQ("QSL Error 016:\n  Not valid in (forEachEvent), or, body expression\nforEachEvent", lastBox());
        EXPECT_EQ(before, DumpSong(m_frame->m_song));
        EXPECT_EQ(0, GetUndoActionCount());
    }
    // A walk in the prologue or the epilogue is no walk inside a body.
    EXPECT_EQ("NILNIL", run("(forEachEvent (= Note.Vel 1))\n0\n(forEachEvent (= Note.Vel 2))"));
    // The prologue's walk, the program's own walk with the body 0 and the epilogue's walk make one
    // step each. The middle one counts although it changes no event.
    EXPECT_EQ(3, GetUndoActionCount());
    EXPECT_EQ((std::vector<std::string>{"0 NOTE 0 60 2 120", "480 NOTE 0 62 2 120"}), events());
}

TEST_F(QslEvents, IndexAndDeleteOutsideABodyRaise15)
{
    fill({note(0, 60, 100)});
    // A program of one line has no body; its line runs as the prologue, where no event is being
    // visited.
    EXPECT_EQ("#ERROR#", run("(index)"));
    EXPECT_EQ("QSL Error 015:\n  Valid only in (forEachEvent), or, body expression\n(index)", lastBox());
    EXPECT_EQ("#ERROR#", run("(delete)"));
    EXPECT_NE(std::string::npos, lastBox().find("(delete)"));
    EXPECT_EQ("0 1 ", run("0\n(do)\n(+ 0 1)"));
}

TEST_F(QslEvents, IndexCountsTheVisitedEvents)
{
    fill({note(0, 60, 100), note(10, 61, 100), note(20, 62, 100)});
    // The index starts at 0, so the three visits add 1, 2 and 3. That makes n 6, and the epilogue
    // prints 6 - 3 = 3 after the prologue's 0.
    EXPECT_EQ("0 3 ", run("(dword n 0)\n(+= n (+ (index) 1))\n(- n 3)"));
}

TEST_F(QslEvents, InsertOutsideABodyIsAnUndoStepOfItsOwnOnTheCurrentTrack)
{
    fill({note(0, 60, 100), note(960, 62, 80)});
    int (*const previous)() = CurrentTrackNumber;
    // Outside a walk there is no visited track, so insert asks this function pointer for one. It
    // is shared by the whole program and is put back right after the run.
    CurrentTrackNumber = [] { return 1; };
    const std::vector<std::string> original = events();
    EXPECT_EQ("NIL", run("(insert 960 2 NOTE 64 90 240)")) << lastBox();
    CurrentTrackNumber = previous;
    // Placed at the first event that is not earlier.
    EXPECT_EQ((std::vector<std::string>{"0 NOTE 0 60 100 120", "960 NOTE 2 64 90 240", "960 NOTE 0 62 80 120"}),
              events());
    EXPECT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(original, events());
}

TEST_F(QslEvents, InsertChecksItsArgumentCountAndKind)
{
    fill({note(0, 60, 100)});
    // A note needs six arguments, and the second case leaves out the duration. Channel 16 is
    // refused here, unlike an Event.Chan of 17 assigned in a body, which wraps to 1.
    const struct
    {
        const char* program;
        const char* box;
    } cases[] = {
        {"(insert 0 0)", "QSL Error 003:\n  Wrong number of arguments"},
        {"(insert 0 0 NOTE 60 100)", "QSL Error 003:\n  Wrong number of arguments"},
        {"(insert 0 0 99 1)", "QSL Error 014:\n  Value out of range\nEvent.Kind"},
        {"(insert 0 16 CHANAFT 1)", "QSL Error 014:\n  Value out of range\n16"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.program);
        EXPECT_EQ("#ERROR#", run(c.program));
        // Only the start of the box is compared, so text after the expected part does not fail the
        // case.
        EXPECT_EQ(c.box, lastBox().substr(0, std::string(c.box).size()));
    }
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST(QslEventKinds, NamesAndTranslation)
{
    EXPECT_STREQ("WAVE", qsl::QslEventKindName(3));
    EXPECT_STREQ("MCI", qsl::QslEventKindName(4));
    EXPECT_STREQ("NOTE", qsl::QslEventKindName(0x90));
    EXPECT_STREQ("Unknown!", qsl::QslEventKindName(12));
    // Event types and script kinds are separate numberings, translated in both directions.
    // SysxBank answers 0, and a number without a translation, such as 300, comes back unchanged.
    EXPECT_EQ(3, qsl::EventTypeToQslKind(CEvent::Wave));
    EXPECT_EQ(CEvent::MCICmd, qsl::QslKindToEventType(4));
    EXPECT_EQ(0, qsl::EventTypeToQslKind(CEvent::SysxBank));
    EXPECT_EQ(CEvent::NRPN, qsl::QslKindToEventType(10));
    EXPECT_EQ(300, qsl::QslKindToEventType(300));
}

} // namespace

namespace {

TEST_F(QslEvents, ATimeBeforeTheStartIsStoredAsZeroInTheVariableToo)
{
    fill({note(100, 60, 100)});
    // The epilogue prints 0, not -5: the variable takes on the time that was really stored. The
    // first 0 is the prologue's.
    EXPECT_EQ("0 0 ", run("0\n(= Event.Time -5)\nEvent.Time"));
    EXPECT_EQ(std::vector<std::string>{"0 NOTE 0 60 100 120"}, events());
}

} // namespace

namespace {

// For the host-side check: a walk that raises each note's velocity by 10 and
// inserts a short note on channel 6 at each, undone and redone, then the
// song written as a Standard MIDI File into the folder VLW_QSL_MIDI_OUT
// names, as walk.mid. An independent reader must find the walk's changes.
using QslWalkHost = QslSongFixture;

TEST_F(QslWalkHost, Output)
{
    // Without the variable there is no folder to write to, so an ordinary test run skips this one.
    const char* out = std::getenv("VLW_QSL_MIDI_OUT");
    if (!out)
        GTEST_SKIP() << "VLW_QSL_MIDI_OUT is not set (run by the host-side check)";
    fill({note(0, 60, 100), note(480, 62, 80), note(960, 64, 90), twoByte(CEvent::Control, 480, 7, 100)});
    EXPECT_EQ("0 ", run("0\n(if (== Event.Kind NOTE) (do (= Note.Vel (+ Note.Vel 10)) (insert Event.Time 5 NOTE 72 1 30)))"))
        << lastBox();
    ASSERT_EQ(1, GetUndoActionCount());
    // Undone and redone before writing, so the file holds what redo restored and not merely what
    // the walk left.
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(RedoOneStep());
    ByteFile file;
    CSeq::FileResult result = CSeq::Ok;
    WriteSmf1(file, m_frame->m_song, result);
    ASSERT_EQ(CSeq::Ok, result);
    // Binary mode matters on Windows, where text mode would write each byte 0x0A as two bytes and
    // spoil the MIDI data. The temporary stream closes the file at the end of the statement.
    std::ofstream(std::string(out) + "\\walk.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), static_cast<long>(file.data.size()));
}

} // namespace
