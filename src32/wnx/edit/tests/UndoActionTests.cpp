// The undo actions on single events, tempo changes and markers, and the
// composite: where an event lands, which views hear of a change, when
// playback is paused, what is refused, and that a change the history
// cannot keep does not stay in the song.
#include <gtest/gtest.h>

#include <tuple>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/actions/MarkerActions.h"
#include "src32/wnx/edit/actions/TempoActions.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/tests/UndoSandbox.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// A hint as a view received it, with the engine's pause count at that
// moment: hints sent under a pause arrive while it holds.
struct Heard
{
    int view; // 0 the view that makes the changes, 1 another view
    unsigned code;
    long value;
    bool paused;
    bool operator==(const Heard& o) const
    {
        return std::tie(view, code, value, paused) == std::tie(o.view, o.code, o.value, o.paused);
    }
};
// gtest prints a failed comparison with this, so a wrong view, code or value can be read straight
// from the message.
std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{view " << h.view << ", code " << h.code << ", value " << h.value << (h.paused ? ", paused}" : "}");
}

// Kept outside the fixture because a window procedure is a plain callback with no pointer to the
// running test. The log therefore outlives a test, and SetUp empties it.
std::vector<Heard> s_heard;
HWND s_views[2];

LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_UPDATEHINT)
    {
        // Any window but the first view is logged as view 1. The pause count is read here, while
        // the hint is being handled; read later by the test, it would no longer tell whether the
        // sender held a pause.
        s_heard.push_back({window == s_views[0] ? 0 : 1, static_cast<unsigned>(wParam), static_cast<long>(lParam),
                           CTransport::GetPauseCount() > 0});
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

class UndoActions : public UndoSandbox
{
protected:
    void SetUp() override
    {
        UndoSandbox::SetUp();
        // The class stays registered after a test, so from the second test on the registration
        // fails and the windows are made from the class already there. That is why its result is
        // not checked.
        WNDCLASSA cls = {};
        cls.lpfnWndProc = viewProc;
        cls.hInstance = ::GetModuleHandleA(nullptr);
        cls.lpszClassName = "UndoActionsView";
        ::RegisterClassA(&cls);
        // Hidden windows: the broadcast finds the views as the MDI client's
        // children; none takes the focus.
        m_client = ::CreateWindowA("UndoActionsView", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   cls.hInstance, nullptr);
        // As children of the client window both views go when TearDown destroys the client.
        for (HWND& view : s_views)
            view = ::CreateWindowA("UndoActionsView", "", WS_CHILD, 0, 0, 10, 10, m_client, nullptr, cls.hInstance,
                                   nullptr);
        // The broadcast walks the children from the top: the editing view
        // first.
        ::SetWindowPos(s_views[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // These globals outlive the test, so their values are kept here and put back in TearDown.
        // The order must be that of the members of Saved.
        m_saved = {MdiClientWindow, ActiveViewWindow, ControlBarWindow, CurrentSeq, Settings.postRedraws};
        MdiClientWindow = m_client;
        ActiveViewWindow = nullptr;
        ControlBarWindow = nullptr;
        Settings.postRedraws = 0;

        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        CurrentSeq = song;
        // The numbers matter: event hints carry the track number as their value. Track 2 gets no
        // stream here; the linked clip test puts its copy there.
        for (int number : {0, 1, 2})
            tracks[number] = CTrack::Create(song, number);
        stream = CStream::Create(tracks[0], 16, CStream::RecordInTrack);
        other = CStream::Create(tracks[1], 16, CStream::RecordInTrack);
        ASSERT_TRUE(stream && other);
        // Notes at 0, 100, 100, 100 (keys 60..63) and 200.
        const std::pair<long, int> notes[] = {{0, 60}, {100, 61}, {100, 62}, {100, 63}, {200, 64}};
        // Each note is inserted at the current end, so the index follows the order of the list:
        // index 2 is key 62, index 4 is key 64.
        for (auto [time, key] : notes)
            stream->InsertAt(stream->GetLength(), note(time, key), 1);
        // Drops whatever was sent while the song was being filled, so a test sees the hints of its
        // own changes.
        s_heard.clear();
    }
    void TearDown() override
    {
        // Done while the song still exists, because the recorded actions work on its streams and
        // maps.
        ClearUndoHistory();
        // The flag is static: a recording state left on would reach the next test and make its
        // tempo edits fail.
        CTransport::m_bRec = FALSE;
        MdiClientWindow = m_saved.client;
        ActiveViewWindow = m_saved.active;
        ControlBarWindow = m_saved.bar;
        CurrentSeq = m_saved.song;
        Settings.postRedraws = m_saved.postRedraws;
        // TearDown also runs when SetUp stopped at a failed assertion, so there may be no song to
        // destroy.
        if (song)
            CSeq::Destroy(song);
        ::DestroyWindow(m_client);
        UndoSandbox::TearDown();
    }

    // The default velocity of 64 is what the velocity test expects to find again after Undo.
    static CEvent note(long time, int key, int vel = 64)
    {
        CEvent event(CEvent::Note);
        event.SetTime(time);
        event.SetKey(key);
        event.SetVel(vel);
        return event;
    }
    // The notes of the fixture have different keys, so the list of keys in index order shows both
    // which events are present and where each one landed.
    static std::vector<int> keys(CStream* s)
    {
        std::vector<int> result;
        for (int i = 0; i < s->GetLength(); ++i)
        {
            long time = 0;
            result.push_back(s->GetRefAt(i, &time).GetKey());
        }
        return result;
    }
    // Taking the hints empties the log, so every call returns what arrived since the one before.
    // Call it once per step and keep the result if it is needed twice.
    std::vector<Heard> heard()
    {
        std::vector<Heard> result;
        result.swap(s_heard);
        return result;
    }
    std::vector<std::string> markerNames()
    {
        std::vector<std::string> names;
        CMarkerMap* map = song->GetMarkerMap();
        for (int i = 0; i < map->GetLength(); ++i)
            names.push_back(map->GetAt(i).GetName());
        return names;
    }
    // Passed to the actions as the view that makes the change; hints logged as view 0 are the ones
    // it receives itself.
    HWND sender() const { return s_views[0]; }

    CSeq* song = nullptr;
    CTrack* tracks[3] = {};
    CStream* stream = nullptr;
    CStream* other = nullptr;

private:
    struct Saved
    {
        HWND client, active, bar;
        CSeq* song;
        int postRedraws;
    } m_saved = {};
    HWND m_client = nullptr;
};

const unsigned kEvents = HINT_TRACK_EVENTS;

// Moving the note at index 0 (time 0) to time 100 within its stream.
struct MoveCase
{
    // Nonzero puts the event behind those already at its new time, zero in front of them.
    int afterEqualTimes;
    // Counted with the event out of its old place: without key 60 the clip is 61, 62, 63, 64, so
    // behind the three notes at 100 is index 3 and in front of them is index 0.
    int newIndex;
    std::vector<int> keys;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << (c.afterEqualTimes ? "after" : "before") << " equal times";
}

class UndoActionsMove : public UndoActions, public testing::WithParamInterface<MoveCase>
{
};

// The moved note keeps its key, so the key list can follow it. In the "before" case that list is
// the same before and after the move, and the returned index is what tells where the note went.
TEST_P(UndoActionsMove, AMovedEventGoesAfterOrBeforeTheEventsOfItsNewTimeAndUndoPutsItBack)
{
    const MoveCase& c = GetParam();
    int newIndex = -1;
    ASSERT_TRUE(CModifyEvent::DoAndRecord(stream, 0, stream, note(100, 60), sender(), c.afterEqualTimes, &newIndex));
    EXPECT_EQ(c.newIndex, newIndex);
    EXPECT_EQ(c.keys, keys(stream));
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 64}), keys(stream));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(c.keys, keys(stream));
}

INSTANTIATE_TEST_SUITE_P(Flags, UndoActionsMove,
                         testing::Values(MoveCase{1, 3, {61, 62, 63, 60, 64}},
                                         MoveCase{0, 0, {60, 61, 62, 63, 64}}));

// The event shares its time with two neighbours, and equal times are to be passed. Taken out and
// inserted again it would land behind key 63, at index 3; index 2 shows that it was changed in
// place.
TEST_F(UndoActions, AVelocityChangeStaysInPlaceAndSparesOnlyTheEditingViewTheFirstTime)
{
    int newIndex = -1;
    ASSERT_TRUE(CModifyEvent::DoAndRecord(stream, 2, stream, note(100, 62, 99), sender(), 1, &newIndex));
    EXPECT_EQ(2, newIndex);
    long time = 0;
    EXPECT_EQ(99, stream->GetRefAt(2, &time).GetVel());
    // The editing view gave itself as the sender and is spared, so the one hint goes to the other
    // view.
    EXPECT_EQ((std::vector<Heard>{{1, kEvents, 0, false}}), heard());

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(64, stream->GetRefAt(2, &time).GetVel());
    // A step through the history spares no view: the editing view hears of it too, and first, as
    // it is on top of the client's children.
    EXPECT_EQ((std::vector<Heard>{{0, kEvents, 0, false}, {1, kEvents, 0, false}}), heard());
    EXPECT_STREQ("Modify Event", GetUndoActionAt(0)->GetName());
}

TEST_F(UndoActions, AnEditOfALinkedClipReachesEveryTrackHoldingACopyAndTheEditingView)
{
    // The copy in track 2 shares its events with the clip in track 0, so one edit changes what
    // both tracks show.
    CStream* linked = stream->CreateCopy(tracks[2], CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, linked);
    s_heard.clear();
    ASSERT_TRUE(CModifyEvent::DoAndRecord(stream, 2, stream, note(100, 62, 99), sender(), 1, nullptr));
    // With a second track concerned the sender is no longer spared, not even for the track it
    // edited. The hints go track by track, each to both views.
    EXPECT_EQ((std::vector<Heard>{{0, kEvents, 0, false},
                                  {1, kEvents, 0, false},
                                  {0, kEvents, 2, false},
                                  {1, kEvents, 2, false}}),
              heard());
}

TEST_F(UndoActions, AMoveIntoAnotherStreamTellsBothStreamsTracks)
{
    int newIndex = -1;
    ASSERT_TRUE(CModifyEvent::DoAndRecord(stream, 4, other, note(50, 64), sender(), 1, &newIndex));
    // The index belongs to the target stream, which was empty before the move.
    EXPECT_EQ(0, newIndex);
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63}), keys(stream));
    EXPECT_EQ((std::vector<int>{64}), keys(other));
    // The sender is spared for the track it edited, 0, but not for track 1, where the note
    // arrives.
    EXPECT_EQ((std::vector<Heard>{{1, kEvents, 0, false}, {0, kEvents, 1, false}, {1, kEvents, 1, false}}),
              heard());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 64}), keys(stream));
    EXPECT_EQ(0, other->GetLength());
}

TEST_F(UndoActions, InsertAndRemoveAreTakenBackAndRepeated)
{
    ASSERT_TRUE(CInsertEvent::DoAndRecord(stream, 1, note(50, 70), sender()));
    EXPECT_EQ((std::vector<int>{60, 70, 61, 62, 63, 64}), keys(stream));
    // Index 3 is counted after the insertion: key 70 at index 1 has pushed key 62 from 2 to 3.
    ASSERT_TRUE(CRemoveEvent::DoAndRecord(stream, 3, sender()));
    EXPECT_EQ((std::vector<int>{60, 70, 61, 63, 64}), keys(stream));
    // Index 0 is the oldest entry of the history, so the removal, recorded second, is at 1.
    EXPECT_STREQ("Delete Event", GetUndoActionAt(1)->GetName());
    EXPECT_STREQ("Insert Event", GetUndoActionAt(0)->GetName());
    // The steps must go back in reverse order. Key 62 returns to index 3 while key 70 is still in
    // the clip; after that key 70 is taken out.
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 64}), keys(stream));
    ASSERT_TRUE(RedoOneStep());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ((std::vector<int>{60, 70, 61, 63, 64}), keys(stream));
}

// An index outside the clip (before its first event or past its end) is
// refused: nothing is inserted and nothing enters the history.
TEST_F(UndoActions, AnInsertionAtAnIndexOutsideTheClipIsRefused)
{
    // The clip holds five events, so 6 is the first index past the end, while 5 is the end itself
    // and is accepted below.
    for (int index : {-1, 6, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_FALSE(CInsertEvent::DoAndRecord(stream, index, note(50, 70), sender()));
        EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 64}), keys(stream));
        EXPECT_EQ(0, GetUndoActionCount());
    }
    // The end itself is a place to insert.
    ASSERT_TRUE(CInsertEvent::DoAndRecord(stream, 5, note(2000, 70), sender()));
    EXPECT_EQ((std::vector<int>{60, 61, 62, 63, 64, 70}), keys(stream));
}

TEST_F(UndoActions, UndoOfAnInsertionKeepsTheEventAsItWasEditedSince)
{
    ASSERT_TRUE(CInsertEvent::DoAndRecord(stream, 1, note(50, 70), sender()));
    // A later in-place edit that the history does not hold.
    stream->SetAt(1, note(50, 71));
    // Undo takes the event out as it stands now, with key 71, and Redo puts that one back. Had the
    // action kept to the event it first inserted, Redo would bring back key 70 and lose the later
    // edit.
    ASSERT_TRUE(UndoOneStep());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ((std::vector<int>{60, 71, 61, 62, 63, 64}), keys(stream));
}

// Audio clips: the play thread reads them, so a change that it would
// notice is made under the pause.
struct PauseCase
{
    // Serves both as the printed name of the case and to select the change in the test, so the two
    // must be spelled alike.
    const char* what;
    bool paused;
};

void PrintTo(const PauseCase& c, std::ostream* out)
{
    *out << c.what;
}

class UndoActionsAudioPause : public UndoActions, public testing::WithParamInterface<PauseCase>
{
protected:
    // The velocity is the part that the "audio volume" case changes, with the time left alone.
    CEvent wave(long time, int vel)
    {
        CEvent event(CEvent::Wave);
        event.SetTime(time);
        event.SetVel(vel);
        return event;
    }
};

TEST_P(UndoActionsAudioPause, OnlyChangesThePlayThreadWouldNoticeArePaused)
{
    const std::string what = GetParam().what;
    // Put in directly, so the history stays empty and the step undone below is the one under test.
    // The audio goes into its own stream; the "move note" case thus works on a clip that holds
    // notes alone.
    ASSERT_TRUE(other->InsertAt(0, wave(0, 100), 1));
    s_heard.clear();
    if (what == "move audio")
        ASSERT_TRUE(CModifyEvent::DoAndRecord(other, 0, other, wave(480, 100), sender(), 1, nullptr));
    else if (what == "audio volume")
        ASSERT_TRUE(CModifyEvent::DoAndRecord(other, 0, other, wave(0, 50), sender(), 1, nullptr));
    else if (what == "insert audio")
        ASSERT_TRUE(CInsertEvent::DoAndRecord(other, 1, wave(960, 100), sender()));
    else if (what == "remove audio")
        ASSERT_TRUE(CRemoveEvent::DoAndRecord(other, 0, sender()));
    else if (what == "move note")
        ASSERT_TRUE(CModifyEvent::DoAndRecord(stream, 0, stream, note(150, 60), sender(), 1, nullptr));
    else
        FAIL() << what;
    std::vector<Heard> first = heard();
    // Without this check the loop would pass with no hint at all.
    ASSERT_FALSE(first.empty());
    for (const Heard& h : first)
        EXPECT_EQ(GetParam().paused, h.paused) << h;
    // Taking the change back must pause just as making it did: a moved audio event moves again, a
    // volume is again changed in place.
    ASSERT_TRUE(UndoOneStep());
    for (const Heard& h : heard())
        EXPECT_EQ(GetParam().paused, h.paused) << "undo: " << h;
    // The count is global, so a pause begun and not ended would show here as more than zero.
    EXPECT_EQ(0, CTransport::GetPauseCount()) << "every pause ended";
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoActionsAudioPause,
                         testing::Values(PauseCase{"move audio", true}, PauseCase{"audio volume", false},
                                         PauseCase{"insert audio", true}, PauseCase{"remove audio", true},
                                         PauseCase{"move note", false}));

TEST_F(UndoActions, ATempoAddedIsPausedForAndHintedWithItsTime)
{
    ASSERT_TRUE(CAddTempo::DoAndRecord(song, CTempo(480, 12000), sender()));
    // The new song already holds one tempo, so the added one makes two and, at time 480, sits at
    // index 1.
    EXPECT_EQ(2, song->GetTempoMap()->GetLength());
    // The hint carries the time of the tempo and arrives while the pause holds; the sender is
    // spared, though not in the Undo below.
    EXPECT_EQ((std::vector<Heard>{{1, HINT_TEMPO, 480, true}}), heard());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(1, song->GetTempoMap()->GetLength());
    EXPECT_EQ((std::vector<Heard>{{0, HINT_TEMPO, 480, true}, {1, HINT_TEMPO, 480, true}}), heard());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(12000, song->GetTempoMap()->GetAt(1).GetBPM());
    EXPECT_STREQ("Add Tempo", GetUndoActionAt(0)->GetName());
}

// Tempo edits while the transport records, by clock source.
struct TempoCase
{
    const char* what;
    CSeq::Clock clock;
    bool recording;
    // Whether the edit is accepted: it returns true and leaves one entry in the history.
    bool done;
    // Looked at when the edit is accepted; a refused one sends no hint to read it from.
    bool paused;
};

void PrintTo(const TempoCase& c, std::ostream* out)
{
    *out << c.what << ", clock " << c.clock << (c.recording ? ", recording" : "");
}

class UndoActionsTempo : public UndoActions, public testing::WithParamInterface<TempoCase>
{
};

TEST_P(UndoActionsTempo, RecordingRefusesWhatWouldChangeTheTimingUnderIt)
{
    const TempoCase& c = GetParam();
    song->SetClockSource(c.clock);
    // Read back so that a case cannot run under another clock than the one it names.
    ASSERT_EQ(c.clock, song->GetClockSource());
    // Setting the flag is enough to make the actions see a recording; no transport has to run.
    CTransport::m_bRec = c.recording ? TRUE : FALSE;
    const bool add = std::string(c.what) == "add";
    const bool done = add ? CAddTempo::DoAndRecord(song, CTempo(480, 12000), sender())
                          : CModifyTempo::DoAndRecord(song, 0, CTempo(0, 9000), sender());
    // Reset before the checks, so that none of them can leave the test with the flag on and the
    // Undo below runs outside a recording.
    CTransport::m_bRec = FALSE;
    EXPECT_EQ(c.done, done);
    EXPECT_EQ(c.done ? 1 : 0, GetUndoActionCount());
    const CTempoMap* map = song->GetTempoMap();
    // A refusal must leave no trace: the one tempo of the new song keeps its 10000 and no view is
    // told.
    if (!c.done)
    {
        EXPECT_EQ(1, map->GetLength());
        EXPECT_EQ(10000, map->GetAt(0).GetBPM());
        EXPECT_TRUE(heard().empty());
        return;
    }
    // Taken once into a variable, because a second call would find the log empty.
    const std::vector<Heard> hints = heard();
    ASSERT_EQ(1u, hints.size());
    EXPECT_EQ(c.paused, hints[0].paused);
    if (!add)
    {
        EXPECT_EQ(9000, map->GetAt(0).GetBPM());
        // A changed tempo is hinted with -1 instead of a time, unlike an added one.
        EXPECT_EQ(-1, hints[0].value);
        ASSERT_TRUE(UndoOneStep());
        EXPECT_EQ(10000, map->GetAt(0).GetBPM());
        EXPECT_STREQ("Modify Tempo", GetUndoActionAt(0)->GetName());
    }
}

// While recording, adding is refused under both clocks tried, and changing is accepted with the
// internal clock but not with the SMPTE or audio clock. The pause appears in one case, a change
// under MIDI sync with no recording.
INSTANTIATE_TEST_SUITE_P(Clocks, UndoActionsTempo,
                         testing::Values(TempoCase{"add", CSeq::ClockInternal, true, false, false},
                                         TempoCase{"add", CSeq::ClockSmpte, true, false, false},
                                         TempoCase{"modify", CSeq::ClockInternal, true, true, false},
                                         TempoCase{"modify", CSeq::ClockInternal, false, true, false},
                                         TempoCase{"modify", CSeq::ClockSmpte, true, false, false},
                                         TempoCase{"modify", CSeq::ClockAudio, true, false, false},
                                         TempoCase{"modify", CSeq::ClockMidiSync, false, true, true}));

TEST_F(UndoActions, MarkerActionsAreNeverPausedAndHintTheirTime)
{
    ASSERT_TRUE(CAddMarker::DoAndRecord(song, CMarker(240, FALSE, "verse"), sender()));
    ASSERT_TRUE(CModifyMarker::DoAndRecord(song, 0, CMarker(480, FALSE, "chorus"), sender()));
    ASSERT_TRUE(CRemoveMarker::DoAndRecord(song, 0, sender()));
    // Only the addition names its time, 240. The change, which also moves the marker to 480, and
    // the removal send -1.
    EXPECT_EQ((std::vector<Heard>{{1, HINT_MARKERS, 240, false},
                                  {1, HINT_MARKERS, -1, false},
                                  {1, HINT_MARKERS, -1, false}}),
              heard());
    EXPECT_TRUE(markerNames().empty());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<std::string>{"chorus"}), markerNames());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<std::string>{"verse"}), markerNames());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_TRUE(markerNames().empty());
    // The removal is undone first, then the change, then the addition, so the hint with 240 comes
    // last. Each Undo tells both views.
    EXPECT_EQ((std::vector<Heard>{{0, HINT_MARKERS, -1, false},
                                  {1, HINT_MARKERS, -1, false},
                                  {0, HINT_MARKERS, -1, false},
                                  {1, HINT_MARKERS, -1, false},
                                  {0, HINT_MARKERS, 240, false},
                                  {1, HINT_MARKERS, 240, false}}),
              heard());
    // The actions stay in the history after they are undone, ready for Redo, so their names can
    // still be read, oldest first.
    EXPECT_STREQ("Add Marker", GetUndoActionAt(0)->GetName());
    EXPECT_STREQ("Change Marker", GetUndoActionAt(1)->GetName());
    EXPECT_STREQ("Delete Marker", GetUndoActionAt(2)->GetName());
}

TEST_F(UndoActions, RedoOfAMarkerRemovalFindsTheMarkerByValueNotByItsOldIndex)
{
    CMarkerMap* map = song->GetMarkerMap();
    map->Add(CMarker(100, FALSE, "a"));
    map->Add(CMarker(200, FALSE, "b"));
    map->Sort(0);
    // Takes out "b", which is at index 1 at this moment.
    ASSERT_TRUE(CRemoveMarker::DoAndRecord(song, 1, sender()));
    ASSERT_TRUE(UndoOneStep());
    // A marker added before it moves it to index 2.
    map->Add(CMarker(50, FALSE, "early"));
    map->Sort(0);
    ASSERT_EQ((std::vector<std::string>{"early", "a", "b"}), markerNames());
    // Going by the old index 1, Redo would now remove "a".
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ((std::vector<std::string>{"early", "a"}), markerNames());
}

TEST_F(UndoActions, AMarkerThatCannotBeFoundAgainFailsTheStepAndThePositionStays)
{
    ASSERT_TRUE(CAddMarker::DoAndRecord(song, CMarker(100, FALSE, "gone"), sender()));
    // Removed without an action, so the history still believes the marker is there.
    song->GetMarkerMap()->RemoveAt(0);
    EXPECT_FALSE(UndoOneStep());
    // The position still counts the addition as done: a step that fails does not move it.
    EXPECT_EQ(1, GetUndoPosition());
}

TEST_F(UndoActions, ACompositeTakesItsChildrenBackLastFirstAndRepeatsThemInOrder)
{
    CMarkerMap* map = song->GetMarkerMap();
    const std::pair<long, const char*> markers[] = {{100, "a"}, {200, "b"}, {300, "c"}};
    for (auto [time, name] : markers)
        map->Add(CMarker(time, FALSE, name));
    map->Sort(0);
    CUndoComposite* composite = new CUndoComposite(IDS_UNDO_DELETE_MARKER);
    // Each index holds for the map at its own moment: 2 removes "c", 0 removes "a", and the next 0
    // removes "b", which has moved up. Taken back in any other order than last first, the children
    // would meet a map they did not leave.
    for (int index : {2, 0, 0})
    {
        // Do makes the change and hands back the action without recording it, so that the three
        // removals can enter the history as one step.
        CRemoveMarker* removal = CRemoveMarker::Do(song, index, sender());
        ASSERT_NE(nullptr, removal);
        ASSERT_TRUE(composite->Add(removal));
    }
    // These change nothing in the song. They log their calls, which shows the order among the
    // children that the marker list cannot.
    composite->Add(new FakeUndoAction(&log, "first"));
    composite->Add(new FakeUndoAction(&log, "second"));
    EXPECT_TRUE(composite->CanUndo());
    // From here the history owns the composite. The pointer stays usable below until the history
    // is cleared.
    ASSERT_TRUE(AddUndoAction(composite));
    EXPECT_TRUE(markerNames().empty());
    EXPECT_STREQ("Delete Marker", composite->GetName());

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), markerNames());
    EXPECT_TRUE(composite->CanRedo());
    ASSERT_TRUE(RedoOneStep());
    EXPECT_TRUE(markerNames().empty());
    EXPECT_EQ((std::vector<std::string>{"undo second", "undo first", "redo first", "redo second"}), log.entries);
    ClearUndoHistory();
    // The log is shared by the two fake actions alone, so the marker removals are not counted.
    EXPECT_EQ(2, log.deleted) << "the composite deletes its children";
}

TEST_F(UndoActions, AnEmptyCompositeCanBeUndoneAndUndoAndClearEmptiesIt)
{
    CUndoComposite empty(IDS_UNDO_DRAG_MOVE);
    // A composite starts out as done, because its children are added after their changes were
    // made. With no child to fail, Undo succeeds and just turns the state over.
    EXPECT_TRUE(empty.CanUndo());
    EXPECT_FALSE(empty.CanRedo());
    EXPECT_TRUE(empty.Undo());
    EXPECT_TRUE(empty.CanRedo());

    CUndoComposite composite(IDS_UNDO_DRAG_COPY);
    composite.Add(new FakeUndoAction(&log, "first"));
    composite.Add(new FakeUndoAction(&log, "second"));
    composite.UndoAndClear();
    // All children are undone, last first, before any is deleted; the deletion then goes from the
    // first to the last.
    EXPECT_EQ((std::vector<std::string>{"undo second", "undo first", "delete first", "delete second"}), log.entries);
    EXPECT_EQ(0, composite.GetCount());
}

// Each action whose history entry is refused leaves the song as it was.
class UndoActionsRefused : public UndoActions, public testing::WithParamInterface<const char*>
{
};

TEST_P(UndoActionsRefused, AChangeTheHistoryCannotKeepIsTakenBack)
{
    const std::string what = GetParam();
    // Gives the two cases that remove or change a marker something to work on, and must still be
    // there, unchanged, after all of them.
    song->GetMarkerMap()->Add(CMarker(100, FALSE, "kept"));
    const std::vector<int> keysBefore = keys(stream);
    SetUndoAppendRefused(true);
    // Starts as true so that a name matching no branch fails the test instead of passing untested.
    bool stands = true;
    if (what == "insert")
        stands = CInsertEvent::DoAndRecord(stream, 0, note(0, 90), sender());
    else if (what == "remove")
        stands = CRemoveEvent::DoAndRecord(stream, 2, sender());
    else if (what == "modify")
        stands = CModifyEvent::DoAndRecord(stream, 0, other, note(10, 90), sender(), 1, nullptr);
    else if (what == "add tempo")
        stands = CAddTempo::DoAndRecord(song, CTempo(480, 12000), sender());
    else if (what == "modify tempo")
        stands = CModifyTempo::DoAndRecord(song, 0, CTempo(0, 9000), sender());
    else if (what == "add marker")
        stands = CAddMarker::DoAndRecord(song, CMarker(200, FALSE, "new"), sender());
    else if (what == "remove marker")
        stands = CRemoveMarker::DoAndRecord(song, 0, sender());
    else if (what == "modify marker")
        stands = CModifyMarker::DoAndRecord(song, 0, CMarker(300, TRUE, "changed"), sender());
    // The same checks follow for every case, so an action that disturbed another part of the song
    // while taking itself back would be caught too.
    EXPECT_FALSE(stands);
    EXPECT_EQ(keysBefore, keys(stream));
    // The "modify" case moves a note into this stream, so taking it back has to mend both streams.
    EXPECT_EQ(0, other->GetLength());
    EXPECT_EQ(1, song->GetTempoMap()->GetLength());
    EXPECT_EQ(10000, song->GetTempoMap()->GetAt(0).GetBPM());
    EXPECT_EQ((std::vector<std::string>{"kept"}), markerNames());
    // The name alone would not show a marker left at the 300 of the "modify marker" case.
    EXPECT_EQ(100, song->GetMarkerMap()->GetAt(0).GetRawTime());
    EXPECT_EQ(0, GetUndoActionCount());
}

INSTANTIATE_TEST_SUITE_P(Actions, UndoActionsRefused,
                         testing::Values("insert", "remove", "modify", "add tempo", "modify tempo", "add marker",
                                         "remove marker", "modify marker"));

} // namespace
