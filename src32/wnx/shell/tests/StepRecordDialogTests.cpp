// The "StepRecord" dialog on the real engine: chords played into the port
// driver's input port "VLW Test In 1" land at the step time, which moves on
// through the pattern; Delete takes the last chord back; Keep leaves one
// undo step, Cancel leaves song, history and Now as they were. A thread
// timer drives the dialog's modal loop; each action waits for its
// condition (the step time the dialog shows), never for a time.
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/steprecord/StepRecordDialog.h"
#include "src32/wnx/shell/steprecord/StepRecordIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Actions on the dialog, each run once its condition holds.
class StepScript
{
public:
    // The timer asks ready again on each tick until it holds, then runs act once and moves on to
    // the next action.
    struct Action
    {
        std::function<bool(HWND)> ready;
        std::function<void(HWND)> act;
    };
    // Must be built on the thread that runs the dialog, and before StepRecordCommand, which blocks
    // until the dialog closes. A timer without a window posts WM_TIMER to this thread's queue, so
    // the dialog's own modal loop calls onTimer, here every 20 ms.
    explicit StepScript(std::vector<Action> actions) : m_actions(std::move(actions))
    {
        s_self = this;
        m_timer = ::SetTimer(nullptr, 0, 20, onTimer);
    }
    ~StepScript()
    {
        ::KillTimer(nullptr, m_timer);
        // A tick arriving after this finds no script and returns.
        s_self = nullptr;
    }
    size_t Done() const { return m_next; }
    bool Stalled() const { return m_stalled; }

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // A timer procedure gets no context pointer, so the running script is found through this
        // static; that allows one script at a time.
        StepScript* self = s_self;
        HWND dialog = GetStepRecordDialog();
        // An action can pump messages and so let a further tick in while it runs; m_busy turns
        // that tick away. Ticks before the dialog is visible do not count towards the stall limit.
        if (!self || self->m_busy || !dialog || !::IsWindowVisible(dialog))
            return;
        self->m_busy = true;
        if (self->m_next < self->m_actions.size() && self->m_actions[self->m_next].ready(dialog))
        {
            // The wait is measured per action, so a long script does not run into the limit as
            // long as each step comes in time.
            self->m_ticks = 0;
            // m_next moves on before the action is called, so an action is not repeated. One
            // action at most runs per tick, which leaves the dialog's loop time to handle what the
            // action posted.
            self->m_actions[self->m_next++].act(dialog);
        }
        else if (++self->m_ticks > 500)
        {
            // After 500 fruitless ticks, about ten seconds at 20 ms, the dialog is cancelled, so
            // that a condition that never comes true fails the test instead of hanging it. This
            // also covers a dialog still open after the last action.
            self->m_stalled = true;
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        self->m_busy = false;
    }

    static inline StepScript* s_self = nullptr;
    std::vector<Action> m_actions;
    size_t m_next = 0;
    int m_ticks = 0;
    UINT_PTR m_timer = 0;
    bool m_busy = false;
    bool m_stalled = false;
};

int s_track = 1;

class StepRecordDialogTest : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        ClearUndoHistory();
        // With 480 ticks to the quarter, the quarter steps chosen in the tests fall on 0, 480, 960
        // and so on.
        m_song->SetPPQ(480);
        AddTrack(1, 0, {TestNote(0, 50)});
        // The current song is the engine's song, as when the program makes
        // it current: its input settings reach the core.
        ASSERT_TRUE(CTransport::SetPlaySeq(m_song));
        m_oldCurrent = CurrentTrackNumber;
        // The dialog records into the current track; the program's own lookup is replaced by track
        // 1, the one just added, and put back in TearDown.
        CurrentTrackNumber = [] { return s_track; };
        ASSERT_EQ(MMSYSERR_NOERROR,
                  midiInOpen(&s_inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    }
    void TearDown() override
    {
        // The port and the lookup are released before the base fixture takes down what they work
        // on.
        midiInClose(s_inject);
        s_inject = nullptr;
        CurrentTrackNumber = m_oldCurrent;
        ClearUndoHistory();
        TransportFixture::TearDown();
    }

    // All keys go down before the first is released, so they overlap and count as one chord rather
    // than as successive notes.
    static void Chord(std::vector<int> keys)
    {
        // A short MIDI message packs status, key and velocity from the lowest byte up: key 60 at
        // velocity 100 is 0x643C90.
        for (int key : keys)
            midiInMessage(s_inject, vlwmidi::kInjectShort, 0x90u | (key << 8) | (100u << 16), 0);
        for (int key : keys)
            midiInMessage(s_inject, vlwmidi::kInjectShort, 0x80u | (key << 8), 0);
    }
    // The step time reaching a tick is the sign that the engine has taken a chord or the dialog
    // has handled a Delete, so actions wait for it and not for a delay.
    static std::function<bool(HWND)> NowIs(long tick)
    {
        return [tick](HWND) { return CurrentSeq->GetNow() == tick; };
    }
    static bool Always(HWND) { return true; }
    static void SetPattern(HWND dialog, const char* text) { ::SetDlgItemTextA(dialog, IDC_STEP_PATTERN, text); }
    static std::string Text(HWND dialog, int id)
    {
        char text[128] = "";
        ::GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // The click is posted and so handled by the modal loop after the action has returned;
    // SetPattern, by contrast, takes effect before it returns. Keep and Cancel can therefore close
    // the dialog without an action still running on it.
    static void Press(HWND dialog, int id)
    {
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    // The notes of track 1 outside its first stream, as (time, key).
    std::vector<std::pair<long, int>> Recorded()
    {
        // Stream 0 is skipped because it holds the note that SetUp put on the track. Notes come in
        // stored order, which lets a test see whether the take was sorted; a missing track gives
        // an empty list.
        std::vector<std::pair<long, int>> notes;
        CTrack* track = LookupTrack(1, m_song);
        for (int s = 1; track && s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
                notes.push_back({stream->GetAt(i).GetTime(), stream->GetAt(i).GetKey()});
        }
        return notes;
    }

    static inline HMIDIIN s_inject = nullptr;
    int (*m_oldCurrent)() = nullptr;
};

// "1.3." is four quarter steps with chords on the first and third: 0, then 2 * 480 = 960, then
// 1920 where the pattern starts over. The script waits for exactly these times.
TEST_F(StepRecordDialogTest, PatternOneThreeDotPutsChordsOnBeatsOneAndThreeAndKeepIsOneStep)
{
    bool keepWasOff = false;
    std::string closeText, cancelText;
    StepScript script({{Always,
                        [&](HWND d) {
                            // Read before any chord is played: with nothing recorded there is
                            // nothing to keep, and the other button says "Close" until a chord
                            // makes it "Cancel".
                            keepWasOff = !::IsWindowEnabled(::GetDlgItem(d, IDOK));
                            closeText = Text(d, IDCANCEL);
                            Press(d, IDC_STEP_SIZE_FIRST + 2); // quarter
                            SetPattern(d, "1.3.");
                            Chord({60, 64});
                        }},
                       {NowIs(960),
                        [&](HWND d) {
                            cancelText = Text(d, IDCANCEL);
                            Chord({62});
                        }},
                       {NowIs(1920), [](HWND d) { Press(d, IDOK); }}});
    EXPECT_EQ(1, StepRecordCommand());
    EXPECT_FALSE(script.Stalled());
    EXPECT_TRUE(keepWasOff);
    EXPECT_EQ("Close", closeText);
    EXPECT_EQ("Cancel", cancelText);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{0, 60}, {0, 64}, {960, 62}}), Recorded());
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Step Record", GetUndoActionAt(0)->GetName());
    EXPECT_EQ(0, m_song->GetNow()) << "Now as before the dialog";
    // The whole take goes and comes back in one undo step, all three notes together.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_TRUE(Recorded().empty());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(3u, Recorded().size());
}

// An empty pattern becomes "1", a chord on every step, so the time runs 0, 480, 960. Delete
// removes both notes of the second chord and returns to 480. The button is then off although the
// first chord is still in the take: only the last chord can be taken back.
TEST_F(StepRecordDialogTest, DeleteAfterTwoChordsRemovesTheSecondAndStepsBack)
{
    bool deleteOff = false;
    StepScript script({{Always,
                        [](HWND d) {
                            Press(d, IDC_STEP_SIZE_FIRST + 2);
                            SetPattern(d, "");
                            Chord({60});
                        }},
                       {NowIs(480), [](HWND) { Chord({62, 64}); }},
                       {NowIs(960), [](HWND d) { Press(d, IDC_STEP_DELETE); }},
                       {NowIs(480),
                        [&](HWND d) {
                            deleteOff = !::IsWindowEnabled(::GetDlgItem(d, IDC_STEP_DELETE));
                            Press(d, IDOK);
                        }}});
    EXPECT_EQ(1, StepRecordCommand());
    EXPECT_FALSE(script.Stalled());
    EXPECT_TRUE(deleteOff);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{0, 60}}), Recorded());
}

// The engine's input thread appends to the take: while the dialog removes
// the last chord or sorts the take, step input is off, and Delete takes it
// up again (the next chord still lands).
TEST_F(StepRecordDialogTest, DeleteAndTheReSortChangeTheTakeWithStepInputHeldOff)
{
    // Static, so that the hook below needs no capture; cleared because a static keeps its contents
    // when the test is run again in one process.
    static std::vector<BOOL> inputOnWhileChanging;
    inputOnWhileChanging.clear();
    // Called at each change the dialog makes to the take, it notes whether step input was on at
    // that moment.
    StepRecordTakeChanging = [] { inputOnWhileChanging.push_back(CTransport::IsStepRecording()); };
    auto scrollToTop = [](HWND d) {
        ::SendMessageA(d, WM_HSCROLL, SB_TOP, reinterpret_cast<LPARAM>(::GetDlgItem(d, IDC_STEP_SCROLL)));
    };
    StepScript script({{Always,
                        [](HWND d) {
                            Press(d, IDC_STEP_SIZE_FIRST + 2);
                            SetPattern(d, "");
                            Chord({60});
                        }},
                       {NowIs(480), [](HWND) { Chord({62}); }},
                       {NowIs(960), [](HWND d) { Press(d, IDC_STEP_DELETE); }},
                       {NowIs(480), [](HWND) { Chord({64}); }},
                       // Back before the last chord: the take needs sorting at Keep.
                       {NowIs(960),
                        [&](HWND d) {
                            // The scroll is sent, not posted, so the step time is back at 0 before
                            // the chord is played. The take then holds 0, 480, 0 in the order of
                            // playing, which is what makes the sort at Keep necessary.
                            scrollToTop(d);
                            Chord({65});
                        }},
                       {NowIs(480), [](HWND d) { Press(d, IDOK); }}});
    const INT_PTR result = StepRecordCommand();
    // Unhooked before the checks, so that later tests do not write into this list.
    StepRecordTakeChanging = nullptr;
    EXPECT_EQ(1, result);
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE}), inputOnWhileChanging) << "Delete, then the sort";
    std::vector<std::pair<long, int>> recorded = Recorded();
    std::vector<long> times;
    for (const auto& note : recorded)
        times.push_back(note.first);
    // The times are checked as stored, since this is the proof of the sort. The two notes at 0 may
    // stand in either order, so the pairs are sorted here before keys are compared.
    EXPECT_EQ((std::vector<long>{0, 0, 480}), times) << "sorted";
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ((std::vector<std::pair<long, int>>{{0, 60}, {0, 65}, {480, 64}}), recorded);
}

TEST_F(StepRecordDialogTest, CancelLeavesSongHistoryAndNowAsTheyWere)
{
    // Now starts away from zero, so that putting it back can be told from resetting it. The first
    // chord lands at 240 and the step moves on to 240 + 480 = 720.
    m_song->SetNow(240);
    const std::string before = DumpSong(m_song);
    StepScript script({{Always,
                        [](HWND d) {
                            Press(d, IDC_STEP_SIZE_FIRST + 2);
                            SetPattern(d, "1");
                            Chord({60});
                        }},
                       {NowIs(720), [](HWND d) { Press(d, IDCANCEL); }}});
    EXPECT_EQ(0, StepRecordCommand());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ(before, DumpSong(m_song));
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(240, m_song->GetNow());
}

// The engine is kept busy with another stream, so the dialog's own start fails. No script runs
// here: the command has to return by itself, without a dialog waiting for input.
TEST_F(StepRecordDialogTest, AStepRecordingThatCannotStartLeavesNoEmptyStream)
{
    CTrack* track = LookupTrack(1, m_song);
    CStream* busy = CStream::Create(track, 1, CStream::RecordInTrack);
    ASSERT_TRUE(CTransport::StartStepRecording(busy, nullptr)) << "the engine records one at a time";
    // Counted after the busy stream was added, so that only a stream left behind by the command
    // would change the number.
    const int streams = track->GetStreams()->GetCount();
    EXPECT_EQ(0, StepRecordCommand());
    // Frees the engine again, since it takes one step recording at a time.
    CTransport::StopStepRecording();
    EXPECT_TRUE(Shown(IDS_OUT_OF_MEMORY));
    EXPECT_EQ(streams, track->GetStreams()->GetCount());
    EXPECT_EQ(0, GetUndoActionCount());
}

// Each character is judged by its position: in "x r 5" the leading x becomes "1", the blanks and
// the r become dots, and the 5 in fifth place stays, giving "1...5". An empty pattern falls back
// to "1".
TEST_F(StepRecordDialogTest, ThePatternIsNormalisedAsItIsTyped)
{
    std::string typed, empty;
    std::wstring shot;
    StepScript script({{Always, [&](HWND d) {
                            SetPattern(d, "x r 5");
                            // The text can be read back at once, because setting it notifies the
                            // dialog before the call returns.
                            typed = Text(d, IDC_STEP_PATTERN);
                            SetPattern(d, "");
                            empty = Text(d, IDC_STEP_PATTERN);
                            SetPattern(d, "1.3.");
                            shot = vlwtest::SaveWindowShot(d, L"step-record-dialog");
                            Press(d, IDCANCEL);
                        }}});
    EXPECT_EQ(0, StepRecordCommand());
    EXPECT_FALSE(script.Stalled());
    EXPECT_EQ("1...5", typed);
    EXPECT_EQ("1", empty);
    EXPECT_FALSE(shot.empty());
}

} // namespace
