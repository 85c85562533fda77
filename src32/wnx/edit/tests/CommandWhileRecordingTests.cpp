// A command executed while the real engine records: recording stops for the
// edit, the edit lands, recording starts again, and every note played into
// the test input port is in the song.
//
// Timing: each step waits for a condition (the input monitor has seen the
// notes) with a limit that only ends a failing test.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const DWORD kLimitMs = 20000;

// Builds a short MIDI message as midiInMessage takes it: status in the low byte, key in the next,
// velocity 100 in the third. On(70) gives 0x644690, a note-on for channel 0.
DWORD On(int key)
{
    return 0x90u | (static_cast<DWORD>(key) << 8) | (100u << 16);
}

// The release velocity stays 0, so Off(70) gives 0x4680.
DWORD Off(int key)
{
    return 0x80u | (static_cast<DWORD>(key) << 8);
}

class CountingObserver : public CMidiInputMonitor::CObserver
{
public:
    // Counts every short message, note-on and note-off alike, so one played note adds 2. The lock
    // lets the test read the count whichever thread delivers the data.
    void OnData(DWORD) override
    {
        std::lock_guard<std::mutex> hold(lock);
        ++seen;
    }
    void OnSysxData(const BYTE*, WORD) override {}
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return seen;
    }
    std::mutex lock;
    size_t seen = 0;
};

// Polls the condition about once a millisecond and gives false only when kLimitMs passes first.
// Each call has its own limit.
bool WaitUntil(const std::function<bool()>& condition)
{
    const DWORD start = ::GetTickCount();
    while (!condition())
    {
        // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps to 0
        // during the wait.
        if (::GetTickCount() - start > kLimitMs)
            return false;
        CTransport::Idle();
        ::Sleep(1);
    }
    return true;
}

// The keys of the notes of every clip of the record track (0).
std::vector<int> RecordedKeys(CSeq* song)
{
    std::vector<int> keys;
    CTrack* track = nullptr;
    // A song without track 0 gives an empty list, which the comparison in the test then reports.
    if (!song->GetTracks()->Lookup(0, &track))
        return keys;
    for (int i = 0; i < track->GetStreams()->GetCount(); ++i)
    {
        CStream* stream = track->GetStreams()->GetAt(i);
        for (int j = 0; j < stream->GetLength(); ++j)
            if (stream->GetAt(j).GetType() == CEvent::Note)
                keys.push_back(stream->GetAt(j).GetKey());
    }
    return keys;
}

class CommandWhileRecording : public testing::Test
{
protected:
    void SetUp() override
    {
        // Results up to SeqOpenNoAudioDriver pass, so the test also runs where there is no audio
        // driver.
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        FillTestSong(song);
        oldSong = CurrentSeq;
        CurrentSeq = song;
        ASSERT_TRUE(CMidiInputMonitor::Add(&monitor));
        ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        // The transport stops and lets go of the song before the song is destroyed, and the
        // monitor is removed while the fixture that owns it still exists.
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        CMidiInputMonitor::Remove(&monitor);
        midiInClose(inject);
        CurrentSeq = oldSong;
        CSeq::Destroy(song);
        SeqClose();
    }

    void Play(const std::vector<DWORD>& messages)
    {
        // Taken before sending, since messages may be counted while the loop still runs. The first
        // Play waits for 0 + 2, the second for 2 + 2.
        const size_t target = monitor.Count() + messages.size();
        for (DWORD m : messages)
            EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectShort, m, 0), MMSYSERR_NOERROR);
        ASSERT_TRUE(WaitUntil([&] { return monitor.Count() >= target; }));
    }

    PortConfig config;
    CSeq* song = nullptr;
    CSeq* oldSong = nullptr;
    CountingObserver monitor;
    HMIDIIN inject = nullptr;
};

TEST_F(CommandWhileRecording, RecordingStopsForTheEditAndGoesOnWithNoNoteLost)
{
    CTransport::SetRecordTrack(0);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    ASSERT_TRUE(CTransport::StartRecord());
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    Play({On(70), Off(70)});
    // Kept only to compare its address with the later take; it is not dereferenced after the
    // command runs.
    CStream* takeBefore = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&takeBefore));

    // The edit works on track 1 while recording goes to track 0, so the transposed key and the
    // recorded keys are checked separately.
    CTrkEvtSelection selection(song, song->GetTracks());
    selection.SelectStream(FirstStreamOf(song, 1));
    const int keyBefore = FirstStreamOf(song, 1)->GetAt(0).GetKey();
    CTestTransposeCommand command;
    ASSERT_TRUE(command.Execute(&selection));
    EXPECT_EQ(FirstStreamOf(song, 1)->GetAt(0).GetKey(), keyBefore + 1);
    EXPECT_TRUE(CTransport::IsRecording());
    // Recording was stopped and started again: a new take is open.
    CStream* takeAfter = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&takeAfter));
    EXPECT_NE(takeAfter, takeBefore);

    Play({On(72), Off(72)});
    ASSERT_TRUE(CTransport::Stop(0));
    // Read after Stop, across all clips of track 0, because the two notes were played into
    // different takes.
    std::vector<int> keys = RecordedKeys(song);
    EXPECT_EQ(keys, (std::vector<int>{70, 72}));
    EXPECT_TRUE(command.Undo());
}

} // namespace
