// The audio takes of a finished recording pass: one stream per take in the
// track its input records into, after the streams already listed.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
// At 100 BPM and 120 PPQ a tick lasts 220.5 samples at 44,100 Hz.
const long SamplesAt120 = 26460;

// Sets up an open engine, a song whose track 1 holds a MIDI take already listed in lastRecorded,
// and input 0 recording into track 5, which does not exist yet.
class RecordedAudio : public CEngineOnTestDriver
{
protected:
    void SetUp() override
    {
        CEngineOnTestDriver::SetUp();
        ASSERT_EQ(AudStatusOk, OpenEngine());
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        midiTake = CStream::Create(CTrack::Create(song, 1), 1, CStream::RecordInTrack);
        lastRecorded.InsertAt(-1, midiTake);
        CAudioRecordMapper::SetDestinationTrackForInput(0, 5);
        // Drops the calls logged during setup, so the tests see only what storing the takes
        // causes.
        ClearLog();
    }
    void TearDown() override
    {
        // The list holds plain pointers to streams of the song, so it is emptied before the song
        // goes.
        lastRecorded.RemoveAll();
        CSeq::Destroy(song);
        // The map is static and would otherwise carry the input's track into later tests.
        CAudioRecordMapper::m_map.RemoveAll();
        CEngineOnTestDriver::TearDown();
    }

    // The device will hand over a take of input 0 at the sample, told apart
    // by its hot spot.
    void GiveTake(long sample, long hotSpot)
    {
        CAudEvent* clip = CAudEvent::Create();
        ASSERT_NE(nullptr, clip);
        clip->SetHotSpot(hotSpot);
        ASSERT_TRUE(driver.AddRecordEvent(0, sample, clip));
    }

    CSeq* song = nullptr;
    CStream* midiTake = nullptr;
    CStreamPtrList lastRecorded;
};

CTrack* TrackOf(CSeq* song, int number)
{
    // Stays null when the lookup finds no track, which the tests rely on to tell that none was
    // made.
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(number, &track);
    return track;
}
}

TEST_F(RecordedAudio, EachTakeBecomesAStreamOfTheInputsTrackAfterTheMidiTakes)
{
    // A track that is made starts unmuted, and an existing one keeps its mute state. mutedBefore
    // is not read when trackExists is false.
    const struct
    {
        bool trackExists;
        int mutedBefore;
        int mutedAfter;
    } cases[] = {{false, 0, 0}, {true, 1, 1}, {true, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trackExists ? "track 5 exists" : "track 5 is made");
        if (c.trackExists)
            CTrack::Create(song, 5)->SetIsMute(c.mutedBefore);
        // Handed over out of order: the takes come in sample order.
        GiveTake(2 * SamplesAt120, 2);
        GiveTake(SamplesAt120, 1);

        song->GetSeqAudBridge()->StoreRecordedAudio(lastRecorded);

        // Position 0 means that asking the device for the takes of input 0 is the first call
        // logged.
        EXPECT_EQ(0u, Log().find("GetRecordEvents(0);")) << Log();
        CTrack* track = TrackOf(song, 5);
        ASSERT_NE(nullptr, track);
        EXPECT_EQ(c.mutedAfter, track->GetIsMute());
        ASSERT_EQ(3, lastRecorded.GetCount());
        EXPECT_EQ(midiTake, lastRecorded.GetAt(0));
        EXPECT_EQ(2, track->GetStreams()->GetCount());
        for (int i = 1; i <= 2; ++i)
        {
            CStream* take = lastRecorded.GetAt(i);
            EXPECT_EQ(track, take->GetParentTrack());
            ASSERT_EQ(1, take->GetLength());
            long tick = -1;
            const CEvent& wave = take->GetRefAt(0, &tick);
            ASSERT_EQ(CEvent::Wave, wave.GetType());
            // Sample 26460 becomes tick 120 and sample 52920 becomes tick 240.
            EXPECT_EQ(120 * i, tick);
            ASSERT_NE(nullptr, wave.GetAudEvent());
            // The hot spot was set to the expected position, so a match proves the later take,
            // handed over first, was listed second.
            EXPECT_EQ(i, wave.GetAudEvent()->GetHotSpot());
        }
        ASSERT_NE(nullptr, track->GetAudTrack());
        EXPECT_EQ(2, track->GetAudTrack()->GetLength()) << "both clips play";

        // Removed from the back so index 1 stays valid, and before the track is destroyed so the
        // list keeps no pointers to its streams. All cases share one song, so track 5 must be gone
        // before the next begins.
        lastRecorded.RemoveAt(2);
        lastRecorded.RemoveAt(1);
        CTrack::Destroy(track);
        ClearLog();
    }
}

TEST_F(RecordedAudio, AnInputWithoutTakesIsSkipped)
{
    song->GetSeqAudBridge()->StoreRecordedAudio(lastRecorded);
    // The device is asked once and no other call is logged.
    EXPECT_EQ("GetRecordEvents(0);", Log());
    EXPECT_EQ(nullptr, TrackOf(song, 5)) << "no track is made";
    ASSERT_EQ(1, lastRecorded.GetCount());
    EXPECT_EQ(midiTake, lastRecorded.GetAt(0));
}
