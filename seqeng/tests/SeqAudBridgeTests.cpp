// The song's audio bridge: audio-engine tracks that mirror the tracks' audio
// clips and properties, effect inserts and loops, and the effect state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteFile.h"
#include "FxStateSample.h"
#include "FxTestFactory.h"
#include "SongTestSupport.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/TempoMap.h"

using namespace SongTest;

namespace
{
// At 100 BPM and 120 PPQ a tick lasts 5 ms: 220.5 samples at 44,100 Hz.
const long kBridgeSamplesAt120 = 26460;

// Every test begins with a song that has one track, number 5, with one empty stream. A test gives
// that track its audio side by adding a clip or asking for an insert.
class AudioBridge : public CEngineOnTestDriver
{
protected:
    void SetUp() override
    {
        CEngineOnTestDriver::SetUp();
        // The factory has to be in place before the song is created, because the song's loops can
        // be fetched without asking for their creation.
        CSeqAudBridge::UseFxFactory(&factory);
        song = CSeq::Create();
        track = CTrack::Create(song, 5);
        stream = CStream::Create(track, 1, CStream::RecordInTrack);
    }
    void TearDown() override
    {
        // The song goes first, while the factory that made its loops and inserts is still the one
        // in use.
        CSeq::Destroy(song);
        CSeqAudBridge::UseAudioEngineFxFactory();
        CEngineOnTestDriver::TearDown();
    }

    // Inserts a new clip at the tick; the stream's own clip handle.
    CAudEvent* AddClip(long tick, CStream* into = nullptr)
    {
        // Without a stream of its own, a call fills the fixture's stream on track 5.
        into = into ? into : stream;
        CEvent wave(CEvent::Wave);
        wave.SetTime(tick);
        const int index = into->IndexForTimeGT(tick);
        EXPECT_TRUE(into->InsertAt(index, wave));
        // The handle is read back from the stream rather than from the local event, since the
        // tests compare it with the pointer held by the audio track.
        return into->GetRefAt(index, nullptr).GetAudEvent();
    }
    // The sample places of the track's audio-engine entries.
    std::vector<long> Samples(const CTrack* t) const
    {
        std::vector<long> samples;
        CAudTrack* aud = t->GetAudTrack();
        // A track without an audio track gives an empty list, because the loop's condition tests
        // the pointer before it asks for the length.
        for (int i = 0; aud && i < aud->GetLength(); ++i)
        {
            long start;
            CAudEvent* clip;
            aud->GetAt(i, &start, &clip);
            samples.push_back(start);
        }
        return samples;
    }

    // Tests reach into this object to steer the outcome, for example by erasing an entry of its
    // installed plug-ins before a read.
    FxTest::Factory factory;
    CSeq* song = nullptr;
    CTrack* track = nullptr;
    CStream* stream = nullptr;
};
}

TEST_F(AudioBridge, ClipsEnterAndLeaveTheTracksAudioTrack)
{
    // No audio track exists yet, so the volume can only reach it when the first clip creates it.
    track->SetVolume(90);
    CAudEvent* clip = AddClip(120);
    CAudTrack* aud = track->GetAudTrack();
    ASSERT_NE(nullptr, aud);
    EXPECT_EQ(90, aud->GetVolume());
    ASSERT_EQ(1, aud->GetLength());
    EXPECT_EQ(clip, aud->GetAt(0));
    // 120 ticks at 220.5 samples each make 26,460.
    EXPECT_EQ((std::vector<long>{kBridgeSamplesAt120}), Samples(track));
    EXPECT_EQ(1, song->HasAudio());

    stream->RemoveAt(0, 1);
    EXPECT_EQ(nullptr, track->GetAudTrack()) << "the last clip takes the audio track with it";
    EXPECT_EQ(0, song->HasAudio());

    // This change falls in the time without an audio track. A new track built from remembered
    // older values would show 90 here.
    track->SetVolume(40);
    AddClip(0);
    ASSERT_NE(nullptr, track->GetAudTrack());
    EXPECT_EQ(40, track->GetAudTrack()->GetVolume()) << "made again with the track's current values";
}

// The output and pan come from the input that records into the track: the left side of a stereo
// input gives pan 0, the right side 127, and bus 0 leaves the pan at -1.
TEST_F(AudioBridge, TheFirstClipMakesAMidiTrackPlayOnItsInputsOutput)
{
    const struct
    {
        int bus;
        int pan;
    } cases[] = {{CAudChannels::BusStereoLeftInput, 0}, {CAudChannels::BusStereoRightInput, 127}, {0, -1}};
    for (const auto& c : cases)
    {
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        setup.inputBus = c.bus;
        // The input bus is part of the setup passed at opening, so each case needs the engine
        // closed and opened again.
        CloseEngine();
        ASSERT_EQ(AudStatusOk, OpenEngine(setup));
        // Input 0 records into track 5.
        CAudioRecordMapper::SetDestinationTrackForInput(0, 5);
        // Each case takes a fresh song, because a track that already holds a clip would no longer
        // show the effect of the first one.
        CSeq* s = CSeq::Create();
        CTrack* t = CTrack::Create(s, 5);
        CStream* st = CStream::Create(t, 1, CStream::RecordInTrack);
        AddClip(0, st);
        // Negative ports stand for audio outputs, counted down from -1, which is why output
        // channel 0 is expected below.
        EXPECT_EQ(-1, t->GetPort()) << "audio output 0 of one";
        EXPECT_EQ(c.pan, t->GetPan()) << c.bus;
        ASSERT_NE(nullptr, t->GetAudTrack());
        EXPECT_EQ(0, t->GetAudTrack()->GetOutputChannel());

        // Only the first clip does it.
        t->SetPort(0);
        AddClip(50, st);
        // Had the second clip been treated like the first, the port would be back at -1.
        EXPECT_EQ(0, t->GetPort());
        CSeq::Destroy(s);
        // The mapping is set through a static call and does not belong to the song, so it is
        // undone here to keep it from reaching later cases and tests.
        CAudioRecordMapper::SetDestinationTrackForInput(0, -1);
    }
}

// A clip that comes along with its stream (moved to another track, swapped
// with a snapshot's copy, copied) is no first clip: a MIDI track that
// receives it keeps its port and pan, so that an undo's swap gives the song
// back as it was.
TEST_F(AudioBridge, ClipsBroughtByTheirStreamLeaveAMidiTrackAsItIs)
{
    // Track 5 gets a clip that stays, so the clips added to the holding streams below are never
    // its first, and its audio track remains when such a stream leaves.
    AddClip(0);
    const struct
    {
        const char* how;
        void (*bring)(CStream* holding, CTrack* midi);
    } cases[] = {
        {"moved", [](CStream* holding, CTrack* midi) { holding->SetParentTrack(midi, 1); }},
        {"swapped",
         [](CStream* holding, CTrack* midi) {
             CStream* empty = CStream::Create(midi, 1, CStream::RecordInTrack);
             ASSERT_NE(nullptr, empty);
             // The streams trade contents but stay on their tracks, so the clip arrives in a
             // stream that the MIDI track already had.
             empty->SwapWith(holding);
         }},
        {"copied",
         [](CStream* holding, CTrack* midi) {
             // The copy links to the events instead of duplicating them, and the original stream
             // keeps its clip on track 5.
             ASSERT_NE(nullptr, holding->CreateCopy(midi, CStream::CopyEventsLink, CStream::CopyPropsAll));
         }},
    };
    // The cases use tracks 20, 21 and 22, so that none of them receives a clip on a track changed
    // by an earlier case.
    int number = 20;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        CTrack* midi = CTrack::Create(song, number++);
        ASSERT_NE(nullptr, midi);
        // Port 3 and pan 40 differ from what a first clip would assign, so any such assignment
        // shows up below.
        midi->SetPort(3);
        midi->SetPan(40);
        CStream* holding = CStream::Create(track, 1, CStream::RecordInTrack);
        ASSERT_NE(nullptr, holding);
        AddClip(0, holding);
        c.bring(holding, midi);
        EXPECT_EQ(3, midi->GetPort());
        EXPECT_EQ(40, midi->GetPan());
        ASSERT_NE(nullptr, midi->GetAudTrack()) << "the clip enters the track's audio track";
    }
}

TEST_F(AudioBridge, TempoEditsAndStreamMovesRePlaceTheClips)
{
    AddClip(120);
    // The value is in hundredths of a beat per minute: 20000 is 200 BPM, twice the starting tempo.
    // A tick shrinks to 110.25 samples, and the clip at tick 120 moves to 13,230.
    song->GetTempoMap()->Add(CTempo(0, 20000));
    EXPECT_EQ((std::vector<long>{kBridgeSamplesAt120 / 2}), Samples(track));
    song->GetTempoMap()->RemoveAt(0);
    stream->SetStartTime(240);
    // The expected 26,460 samples for tick 240 are 110.25 a tick, so the faster tempo still
    // applies after the removal above.
    EXPECT_EQ((std::vector<long>{kBridgeSamplesAt120 / 2 * 2}), Samples(track));

    // Moved to a sample that is no whole tick: the clip starts exactly there.
    stream->SetStartSample(30000);
    // At 110.25 samples a tick, 30,000 lies at about tick 272.1. Rounding to tick 272 would put
    // the clip at 29,988 instead.
    EXPECT_EQ((std::vector<long>{30000}), Samples(track));
}

TEST_F(AudioBridge, TrackPropertiesAreMirrored)
{
    AddClip(0);
    CAudTrack* aud = track->GetAudTrack();
    ASSERT_NE(nullptr, aud);
    // The value is taken before the change, so the check does not depend on what volume a new
    // audio track starts with.
    const int volume = aud->GetVolume();
    track->SetVolume(-1);
    EXPECT_EQ(volume, aud->GetVolume()) << "no volume leaves the audio track's";
    track->SetVolume(33);
    track->SetPan(12);
    track->SetIsMute(1);
    track->SetIsArchived(1);
    // The offset is signed, and the negative value must arrive with its sign.
    track->SetVelPlus(-4);
    EXPECT_EQ(33, aud->GetVolume());
    EXPECT_EQ(12, aud->GetPan());
    EXPECT_EQ(1, aud->IsMute());
    EXPECT_EQ(1, aud->IsArchive());
    EXPECT_EQ(-4, aud->GetVelPlus());
}

// The bridge finds audio tracks and inserts by track number, so renumbering a track has to move
// both entries, and destroying it has to drop both.
TEST_F(AudioBridge, TheAudioSideFollowsTheTracksNumberAndEnd)
{
    AddClip(0);
    IFxInsert* insert = nullptr;
    // The last argument, 1, asks for the insert to be made if the track has none.
    ASSERT_EQ(1, track->GetFxInsert(&insert, nullptr, 1));
    CAudTrack* aud = track->GetAudTrack();
    track->SetTrackNumber(8);
    EXPECT_EQ(aud, track->GetAudTrack());
    EXPECT_EQ(aud, song->GetSeqAudBridge()->GetAudTrack(8));
    // The old number must be free again, or a later track 5 would take over this one's audio.
    EXPECT_EQ(nullptr, song->GetSeqAudBridge()->GetAudTrack(5));
    IFxInsert* moved = nullptr;
    // With 0 nothing is created, so a result of 1 shows that the existing insert was found under
    // the new number.
    EXPECT_EQ(1, track->GetFxInsert(&moved, nullptr, 0));
    EXPECT_EQ(insert, moved);

    // The count is taken just before the track is destroyed, so the difference of one below is the
    // insert alone and not the song's loops.
    const int live = FxTest::LiveObjects();
    CTrack::Destroy(track);
    track = nullptr;
    EXPECT_EQ(nullptr, song->GetSeqAudBridge()->GetAudTrack(8));
    EXPECT_EQ(0, song->HasAudio());
    EXPECT_EQ(live - 1, FxTest::LiveObjects()) << "the insert was released";
}

TEST_F(AudioBridge, AClipCopiedWithItsEventsBringsItsOwnClipsToTheAudioTrack)
{
    CAudEvent* clip = AddClip(120);
    // Unlike a linked copy, this mode duplicates the events, so each stream ends up owning a
    // separate clip at the same tick.
    CStream* copy = stream->CreateCopy(track, CStream::CopyEventsCopy, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, copy);
    ASSERT_EQ(1, copy->GetLength());
    CAudEvent* copied = copy->GetRefAt(0, nullptr).GetAudEvent();
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(clip, copied) << "the copy owns a clip of its own";
    CAudTrack* aud = track->GetAudTrack();
    ASSERT_NE(nullptr, aud);
    ASSERT_EQ(2, aud->GetLength());
    // Two entries may share one sample place; neither replaces the other.
    EXPECT_EQ((std::vector<long>{kBridgeSamplesAt120, kBridgeSamplesAt120}), Samples(track));

    // Destroying a stream must take out only the clips it owns. The entries have equal places, so
    // removal by place could hit the wrong one.
    CStream::Destroy(copy);
    ASSERT_EQ(track->GetAudTrack(), aud);
    ASSERT_EQ(1, aud->GetLength());
    EXPECT_EQ(clip, aud->GetAt(0)) << "the original's clip stays";
}

TEST_F(AudioBridge, ADriverWithoutEffectsGivesNoLoopsOrInserts)
{
    // The fixture's song already holds loops made by the test factory, so it has to be replaced by
    // one created after the switch to the driver's factory.
    CSeq::Destroy(song);
    song = nullptr;
    ASSERT_EQ(AudStatusOk, OpenEngine());
    CSeqAudBridge::UseAudioEngineFxFactory();
    IFxFactory* driverFactory = nullptr;
    // The query itself succeeds, so the refusals below are not explained by a failed request for
    // the factory.
    ASSERT_TRUE(AudGetFxFactory(&driverFactory));
    song = CSeq::Create();
    // The song must come into being even though it gets no loops.
    ASSERT_NE(nullptr, song);
    track = CTrack::Create(song, 5);
    IFxInsert* insert = nullptr;
    IFxLoop* loop = nullptr;
    // Creation is requested in both calls, and still they must return 0 and leave the caller with
    // null pointers.
    EXPECT_EQ(0, track->GetFxInsert(&insert, nullptr, 1));
    EXPECT_EQ(0, song->GetFxLoop(0, &loop, nullptr, 1));
    EXPECT_EQ(nullptr, insert);
    EXPECT_EQ(nullptr, loop);
}

TEST_F(AudioBridge, LoopsAndInsertsComeFromTheFactory)
{
    EXPECT_EQ(4, song->GetFxLoopCount());
    for (int i = 0; i < 4; ++i)
    {
        IFxLoop* loop = nullptr;
        IFxChain* chain = nullptr;
        // Creation is not requested, so the loops must already exist from the song's own creation.
        EXPECT_EQ(1, song->GetFxLoop(i, &loop, &chain, 0)) << i;
        EXPECT_NE(nullptr, loop);
        EXPECT_EQ(loop->GetChain(), chain);
    }
    // Valid indexes run from 0 to 3. Asking for creation does not extend the range on either side.
    EXPECT_EQ(0, song->GetFxLoop(4, nullptr, nullptr, 1));
    EXPECT_EQ(0, song->GetFxLoop(-1, nullptr, nullptr, 1));
    // Unlike loops, an insert does not exist until it is asked for with 1. The output pointers may
    // be null, as the calls here show.
    EXPECT_EQ(0, track->GetFxInsert(nullptr, nullptr, 0));
    IFxChain* chain = nullptr;
    EXPECT_EQ(1, track->GetFxInsert(nullptr, &chain, 1));
    EXPECT_NE(nullptr, chain);
}

TEST_F(AudioBridge, ACopiedSongSharesInsertsAndLoops)
{
    IFxInsert* insert = nullptr;
    track->GetFxInsert(&insert, nullptr, 1);
    IFxLoop* loop = nullptr;
    song->GetFxLoop(0, &loop, nullptr, 0);
    CSeq* copy = song->CreateCopy();
    ASSERT_NE(nullptr, copy);
    // One reference belongs to each song: the copy shares the object and adds a reference instead
    // of making a second effect.
    EXPECT_EQ(2u, static_cast<FxTest::Insert*>(insert)->Refs());
    EXPECT_EQ(2u, static_cast<FxTest::Loop*>(loop)->Refs());
    IFxLoop* copied = nullptr;
    copy->GetFxLoop(0, &copied, nullptr, 0);
    EXPECT_EQ(loop, copied);
    CSeq::Destroy(copy);
    // Destroying the copy gives back only its own reference, and the original song's insert lives
    // on.
    EXPECT_EQ(1u, static_cast<FxTest::Insert*>(insert)->Refs());
}

namespace
{
// These tests write one song's effects to memory and read them into another, then compare the
// plug-ins by the state strings kept in the test factory's objects.
class FxState : public AudioBridge
{
protected:
    std::vector<uint8_t> Written(CSeq* s)
    {
        ByteFile file;
        // A failed write is recorded but does not stop the helper, which then returns whatever
        // bytes were written.
        EXPECT_EQ(1, s->GetSeqAudBridge()->WriteFxState(file));
        return file.data;
    }
    static std::vector<std::string> States(IFxChain* chain)
    {
        std::vector<std::string> states;
        // The cast holds only for chains made by the test factory. A null chain gives an empty
        // list.
        for (int i = 0; chain && i < chain->GetCount(); ++i)
            states.push_back(static_cast<FxTest::Chain*>(chain)->At(i)->state);
        return states;
    }
};
}

TEST_F(FxState, WithoutPlugInsItIsJustTheTwoEndMarkers)
{
    // Each marker is 0x7FFFFFFF as a four-byte little-endian number. The song's four loops leave
    // no trace, because none of them holds a plug-in.
    const std::vector<uint8_t> expected = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(expected, Written(song));
    ByteFile file(expected);
    CSeq* read = CSeq::Create();
    EXPECT_EQ(1, read->GetSeqAudBridge()->ReadFxState(file));
    // The reader stops right behind the second marker, so other data could follow in the same
    // file.
    EXPECT_EQ(8, file.GetPosition());
    CSeq::Destroy(read);
}

TEST_F(FxState, LoopsInsertsAndPlugInStatesRoundTrip)
{
    // The sample puts two plug-ins, alpha and beta, on loop 1, and one, gamma, on the insert of
    // track 3.
    FxTest::BuildSampleEffects(song);
    ByteFile file(Written(song));
    CSeq* read = CSeq::Create();
    ASSERT_EQ(1, read->GetSeqAudBridge()->ReadFxState(file));
    IFxLoop* loop = nullptr;
    IFxChain* chain = nullptr;
    ASSERT_EQ(1, read->GetFxLoop(1, &loop, &chain, 0));
    EXPECT_EQ(1, loop->GetPostFader());
    EXPECT_EQ(2, loop->GetReturnChannel());
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), States(chain));
    FxPlugInInfo info;
    chain->GetPlugInInfo(1, &info);
    EXPECT_STREQ("Chorus", info.szName);
    // The track is created only after the read, and its insert is then found without being
    // created: the bridge keeps it by number until a track takes it up.
    CTrack* t = CTrack::Create(read, 3);
    IFxInsert* insert = nullptr;
    ASSERT_EQ(1, t->GetFxInsert(&insert, &chain, 0));
    EXPECT_EQ(9, insert->GetValue());
    EXPECT_EQ((std::vector<std::string>{"gamma"}), States(chain));
    CSeq::Destroy(read);
}

TEST_F(FxState, AMissingPlugInIsReportedAndEverythingElseLoads)
{
    FxTest::BuildSampleEffects(song);
    ByteFile file(Written(song));
    // The plug-in is taken away between writing and reading, so the image names one that the
    // factory can no longer make.
    factory.installed.erase(1);
    CSeq* read = CSeq::Create();
    // The result 0 reports the loss but does not mean the read was abandoned, as the checks below
    // show.
    EXPECT_EQ(0, read->GetSeqAudBridge()->ReadFxState(file));
    EXPECT_EQ(static_cast<long>(file.data.size()), file.GetPosition()) << "read to its end";
    IFxLoop* loop = nullptr;
    IFxChain* chain = nullptr;
    read->GetFxLoop(1, &loop, &chain, 0);
    EXPECT_EQ(2, loop->GetReturnChannel());
    // The missing plug-in's state has to be skipped by its full length, or beta would start at the
    // wrong byte.
    EXPECT_EQ((std::vector<std::string>{"beta"}), States(chain));
    CTrack* t = CTrack::Create(read, 3);
    ASSERT_EQ(1, t->GetFxInsert(nullptr, &chain, 0));
    EXPECT_EQ((std::vector<std::string>{"gamma"}), States(chain));
    CSeq::Destroy(read);
}

TEST_F(FxState, ADamagedStateIsAnErrorNeverACrash)
{
    FxTest::BuildSampleEffects(song);
    const std::vector<uint8_t> whole = Written(song);
    // Counted after the sample is built, so its own objects are included and only leftovers of the
    // failed reads can change the number.
    const int live = FxTest::LiveObjects();
    // Every shortened image.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        ByteFile file(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        CSeq* read = CSeq::Create();
        EXPECT_EQ(0, read->GetSeqAudBridge()->ReadFxState(file)) << length;
        CSeq::Destroy(read);
    }
    // Counts and lengths far beyond the bytes: plug-in count at offset 12,
    // the first state length after the first 152-byte record.
    for (size_t offset : {size_t(12), size_t(16 + 152)})
    {
        std::vector<uint8_t> bad = whole;
        // This is the highest byte of a little-endian four-byte number, so the value becomes at
        // least 0x7E000000, about 2.1 billion, and still positive. A check for negative numbers
        // alone would let it through.
        bad[offset + 3] = 0x7E;
        ByteFile file(bad);
        CSeq* read = CSeq::Create();
        EXPECT_EQ(0, read->GetSeqAudBridge()->ReadFxState(file)) << offset;
        CSeq::Destroy(read);
    }
    EXPECT_EQ(live, FxTest::LiveObjects()) << "nothing read is left behind";
}

TEST_F(FxState, APlugInThatCannotBeSavedFailsTheWrite)
{
    FxTest::BuildSampleEffects(song);
    IFxChain* chain = nullptr;
    song->GetFxLoop(1, nullptr, &chain, 0);
    // The second plug-in fails, so the write has to give up even after the first one was saved.
    static_cast<FxTest::Chain*>(chain)->At(1)->failSave = true;
    ByteFile file;
    EXPECT_EQ(0, song->GetSeqAudBridge()->WriteFxState(file));
    // The failure flag is cleared first, so that the second write can only fail because of the
    // empty state.
    static_cast<FxTest::Chain*>(chain)->At(1)->failSave = false;
    static_cast<FxTest::Chain*>(chain)->At(1)->state.clear();
    ByteFile second;
    EXPECT_EQ(0, song->GetSeqAudBridge()->WriteFxState(second)) << "an empty image";
}
