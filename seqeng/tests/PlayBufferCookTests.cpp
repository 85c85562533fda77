// Cooking play buffers from a song: the merge by time, the entry of each
// event kind, restarts and loop restarts, chasing, and a window denser than
// one buffer holds.
#include "CookTestSong.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/realtime/transport/Chase.h"

#include <set>
#include <tuple>

using namespace cooktest;

namespace
{

// Builds small songs, cooks a window of ticks into a play buffer and compares the entries with
// lists worked out by hand. Entries reduces a buffer to tick, data and track, the fields that
// equality looks at; device and extra are checked apart where they matter. What cooking does not
// put into the buffer as a message is read from the fixture's output, which records deferred
// events and rendered settings. Tests that cook more than one buffer start the next at the endTick
// of the last, or empty the stream list before a fresh restart.
struct Got
{
    long tick;
    uint32_t data;
    int track;
    bool operator==(const Got& o) const { return tick == o.tick && data == o.data && track == o.track; }
};

// Lets a failed comparison print readable entries. The data goes out in hex, and std::dec has to
// follow because the base stays set on the stream and would change the track number too.
std::ostream& operator<<(std::ostream& os, const Got& g)
{
    return os << "{" << g.tick << ", 0x" << std::hex << g.data << std::dec << ", track " << g.track << "}";
}

std::vector<Got> Entries(const seqcore::PlayBuffer& b)
{
    std::vector<Got> got;
    for (int i = 0; i < b.count; ++i)
        got.push_back({b.entries[i].tick, b.entries[i].data, b.entries[i].track});
    return got;
}

// The message is packed as status, then first data byte shifted by 8, then second by 16: key 60 at
// velocity 100 on channel 0 is 0x90 | (60 << 8) | (100 << 16).
uint32_t Short(uint32_t message)
{
    return seqcore::MakeData(seqcore::kShortMsg, message);
}

class PlayBufferCook : public CookFixture
{
};

// Four entries share tick 120 and fix the order of ties: the tempo, which carries track 0, then
// track 1, then track 2 with its controller before its note, as they stand in the stream.
TEST_F(PlayBufferCook, TwoTracksMergeByTimeWithTempoBeforeTheStreamsOfItsTick)
{
    ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(120, 24000)));
    CTrack* one = AddTrack(1);
    CTrack* two = AddTrack(2, 1);
    AddStream(one, {NoteEvent(0, 60), NoteEvent(120, 62), NoteEvent(200, 64)});
    AddStream(two, {NoteEvent(60, 48), ControlEvent(120, 7, 90), NoteEvent(120, 50)});

    const seqcore::PlayBuffer& b = Cook(0, 240, true);

    const std::vector<Got> expected = {
        {0, Short(0x90 | (60 << 8) | (100 << 16)), 1},
        {60, Short(0x90 | (48 << 8) | (100 << 16)), 2},
        {120, seqcore::MakeData(seqcore::kTempo, 24000), 0},
        {120, Short(0x90 | (62 << 8) | (100 << 16)), 1},
        {120, Short(0xB0 | (7 << 8) | (90 << 16)), 2},
        {120, Short(0x90 | (50 << 8) | (100 << 16)), 2},
        {200, Short(0x90 | (64 << 8) | (100 << 16)), 1},
    };
    EXPECT_EQ(Entries(b), expected);
    // The device belongs to the track's port: 100 for port 0, 101 for port 1.
    EXPECT_EQ(b.entries[0].device, 100u);
    EXPECT_EQ(b.entries[1].device, 101u);
    EXPECT_EQ(b.entries[0].extra, 10);
    EXPECT_EQ(b.endTick, 240);
}

// The track's fixed channel 5 ends up in each status byte, as in 0xA0 | 5. Wheel 0x2345 splits
// into 7-bit halves, 0x45 low and 0x46 high. Bank 0x0081 is 1 * 128 + 1, so controllers 0 and 32
// both send 1, ahead of the program change that needs them. The text event gives no entry.
TEST_F(PlayBufferCook, EachEventKindGivesItsEntries)
{
    CTrack* track = AddTrack(3);
    track->SetChan(5);
    CEvent keyAft(CEvent::KeyAft, 61, 33);
    CEvent chanAft(CEvent::ChanAft, 44);
    CEvent wheel(CEvent::Wheel, 0x2345);
    CEvent rpn(CEvent::RPN, 0x0102, 0x1FFF);
    CEvent nrpn(CEvent::NRPN, 0x0304, 0x0005);
    CEvent patch(CEvent::Patch, 0x0081, 7);
    patch.SetBankSelectMethod(0);
    CEvent text(CEvent::Text, "words");
    AddStream(track, {At(keyAft, 0), At(chanAft, 1), At(wheel, 2), At(rpn, 3), At(nrpn, 4), At(patch, 5), At(text, 6)});

    const seqcore::PlayBuffer& b = Cook(0, 240, true);

    const std::vector<Got> expected = {
        {0, Short(0xA5 | (61 << 8) | (33 << 16)), 3},
        {1, Short(0xD5 | (44 << 8)), 3},
        {2, Short(0xE5 | (0x45 << 8) | (0x46 << 16)), 3},
        {3, seqcore::MakeData(seqcore::kRpn, (5u << 16) | 0x1FFF), 3},
        {4, seqcore::MakeData(seqcore::kNrpn, (5u << 16) | 0x0005), 3},
        {5, Short(0xB5 | (0 << 8) | (1 << 16)), 3},
        {5, Short(0xB5 | (32 << 8) | (1 << 16)), 3},
        {5, Short(0xC5 | (7 << 8)), 3},
    };
    EXPECT_EQ(Entries(b), expected);
    // For RPN and NRPN the data word holds channel and value, which leaves the parameter number to
    // travel in extra.
    EXPECT_EQ(b.entries[3].extra, 0x0102);
    EXPECT_EQ(b.entries[4].extra, 0x0304);
}

// Both messages take an entry in the buffer, with data 0 since the message itself is not in it.
// Only the one on the playing track is handed to the deferred queue.
TEST_F(PlayBufferCook, SystemMessagesWaitInTheDeferredQueueExceptOnAMutedTrack)
{
    CTrack* playing = AddTrack(1, 1);
    CTrack* muted = AddTrack(2, 1);
    muted->SetIsMute(1);
    AddStream(playing, {At(CEvent(CEvent::MCICmd, "play cd"), 30)});
    AddStream(muted, {At(CEvent(CEvent::SysxBank, 3), 40)});

    const seqcore::PlayBuffer& b = Cook(0, 240, true);

    ASSERT_EQ(b.count, 2);
    EXPECT_EQ(b.entries[0].data, 0u);
    EXPECT_EQ(b.entries[0].tick, 30);
    EXPECT_EQ(b.entries[1].data, 0u);
    ASSERT_EQ(output.deferred.size(), 1u);
    EXPECT_EQ(output.deferred[0].time, 30);
    EXPECT_EQ(output.deferred[0].port, 1);
    EXPECT_STREQ(output.deferred[0].event->GetText(), "play cd");
}

TEST_F(PlayBufferCook, AStreamOnAPortWithoutDeviceKeepsItsPlace)
{
    CTrack* track = AddTrack(1, 2);
    CStream* stream = AddStream(track, {NoteEvent(10, 60), NoteEvent(20, 61)});

    const seqcore::PlayBuffer& b = Cook(0, 240, true);

    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(stream->GetPlayIndex(), 0);
}

// The end of playback waits for every stream that cooking walks; one on a
// port without a device keeps its place and so must not hold the end back.
TEST_F(PlayBufferCook, PlaybackEndsPastTheLastEventOfEveryPortWithADevice)
{
    struct Case
    {
        const char* what;
        int port;
        long cookedTo;
        int endedForTheEngine;
        int everyEventPlayed;
    };
    // Cooking to 15 leaves the note at 20 unplayed. On port 2 neither note is played, so the two
    // answers differ there: the engine need not wait, yet events remain.
    const Case cases[] = {
        {"a device, cooked past the last event", 0, 240, 1, 1},
        {"a device, events left", 0, 15, 0, 0},
        {"no device, cooked past the last event", 2, 240, 1, 0},
        {"no device, events left", 2, 15, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The list is emptied before the song goes, so that it keeps no stream of a destroyed
        // song, and the new song has only the one track of this case.
        list.RemoveAll();
        CSeq::Destroy(song);
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        AddStream(AddTrack(1, c.port), {NoteEvent(10, 60), NoteEvent(20, 61)});

        Cook(0, c.cookedTo, true);

        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.IsExhausted(&output), c.endedForTheEngine);
        EXPECT_EQ(list.IsExhausted(), c.everyEventPlayed);
    }
}

TEST_F(PlayBufferCook, ANegativeOffsetStartedEarlyPlaysFromStreamTickZero)
{
    // Offset -100: started at 50 the stream is positioned at its tick 0, so
    // its events of stream ticks 0 to 150 all go out at 50; started at 200
    // it is positioned at its tick 300.
    CTrack* track = AddTrack(1);
    track->SetTimePlus(-100);
    AddStream(track, {NoteEvent(0, 60), NoteEvent(150, 61), NoteEvent(151, 62), NoteEvent(299, 63), NoteEvent(300, 64)});

    const seqcore::PlayBuffer& early = Cook(50, 290, true);
    ASSERT_EQ(early.count, 5);
    // A song tick is the stream tick less 100. Stream tick 0 would fall at -100 and is raised to
    // the start, 50; 150 falls on 50 by itself; 151, 299 and 300 give 51, 199 and 200.
    const long ticks[] = {50, 50, 51, 199, 200};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(early.entries[i].tick, ticks[i]) << i;

    list.RemoveAll();
    const seqcore::PlayBuffer& late = Cook(200, 440, true);
    // Stream tick 299 belongs to song tick 199, just before the start, so only the note at 300 is
    // left.
    ASSERT_EQ(late.count, 1);
    EXPECT_EQ(late.entries[0].tick, 200);
    EXPECT_EQ(late.entries[0].data & 0xFF00, static_cast<uint32_t>(64 << 8));
}

TEST_F(PlayBufferCook, ALoopRestartBeginsWithTheTempoAndMeterInForce)
{
    ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(100, 15000)));
    CTrack* track = AddTrack(1);
    AddStream(track, {NoteEvent(0, 60), NoteEvent(130, 62), NoteEvent(250, 64)});
    // This pass already plays the note at 130, so the loop restart at 120 has to set the stream
    // back for it to sound again.
    Cook(0, 240, true);

    const seqcore::PlayBuffer& b = Cook(120, 360, false, true);

    ASSERT_GE(b.count, 3);
    // The tempo was set at tick 100 but is stamped with the restart tick, 120. Keeping 100 would
    // put an entry before the start of the buffer.
    EXPECT_EQ(b.entries[0].tick, 120);
    EXPECT_EQ(b.entries[0].data, seqcore::MakeData(seqcore::kTempo, 15000));
    EXPECT_EQ(b.entries[1].data, seqcore::MakeData(seqcore::kMeter, (4u << 8) | 24u));
    // Tempo, meter and the notes at 130 and 250; the note at 0 lies before the loop point.
    ASSERT_EQ(b.count, 4);
    EXPECT_EQ(b.entries[2].tick, 130);
    EXPECT_EQ(b.entries[3].tick, 250);
}

TEST_F(PlayBufferCook, ASongOfFewerTicksAQuarterThanMidiClocksStillCooks)
{
    // PPQ 12 has no whole ticks per MIDI clock: no clock counts are given.
    song->SetPPQ(12);
    // 12 / 24 is 0 in whole numbers, so a clock count cannot be found by dividing by it.
    ASSERT_EQ(song->GetPPQDiv24(), 0);
    CTrack* track = AddTrack(1);
    AddStream(track, {NoteEvent(0, 60), NoteEvent(6, 62)});
    const seqcore::PlayBuffer& started = Cook(0, 24, true);
    ASSERT_EQ(started.count, 2);
    const seqcore::PlayBuffer& looped = Cook(0, 24, false, true);
    ASSERT_GE(looped.count, 2);
    // The low byte, 24 in the loop restart test above, is the clock count and is 0 here.
    EXPECT_EQ(looped.entries[1].data, seqcore::MakeData(seqcore::kMeter, 4u << 8));
}

TEST_F(PlayBufferCook, ADenseWindowEndsTheBufferEarlyAndTheNextGoesOnWithNothingDropped)
{
    // 6,000 notes in two quarter notes: two and a half per tick.
    CTrack* one = AddTrack(1);
    CTrack* two = AddTrack(2);
    std::vector<CEvent> a, b;
    for (int i = 0; i < 3000; ++i)
    {
        // i * 240 / 3000 rounds down, which puts 13 and 12 notes by turns on the ticks of each
        // track: i from 0 to 12 at tick 0, 13 to 24 at tick 1. Together the two tracks have 25 a
        // tick.
        a.push_back(NoteEvent(i * 240 / 3000, i % 128));
        b.push_back(NoteEvent(i * 240 / 3000, (i + 1) % 128));
    }
    AddStream(one, a);
    AddStream(two, b);

    // A multiset compares without regard to order, yet still shows a note played twice as well as
    // one dropped.
    std::multiset<std::tuple<long, int, int>> played;
    long first = 0;
    bool restart = true;
    int buffers = 0;
    // The limit of 10 buffers ends the test if endTick should stop advancing.
    while (first < 240 && buffers < 10)
    {
        const seqcore::PlayBuffer& buf = Cook(first, 240, restart, false, true);
        restart = false;
        ++buffers;
        ASSERT_LE(buf.count, seqcore::kMaxPlayEntries);
        for (int i = 0; i < buf.count; ++i)
        {
            ASSERT_GE(buf.entries[i].tick, first);
            // A buffer that fills up can end in the middle of a tick. Its last entries may then
            // lie on endTick itself, and the next buffer begins at that same tick with the rest of
            // its notes. A buffer that reaches 240 holds nothing later than 239.
            ASSERT_LE(buf.entries[i].tick, buf.endTick == 240 ? 239 : buf.endTick);
            played.insert(std::make_tuple(static_cast<long>(buf.entries[i].tick), buf.entries[i].track,
                                          static_cast<int>((buf.entries[i].data >> 8) & 0x7F)));
        }
        if (buf.endTick < 240)
        {
            // Being full is the only reason for an early end in this song.
            EXPECT_EQ(buf.count, seqcore::kMaxPlayEntries);
            EXPECT_EQ(buf.loopEnd, 0) << "a buffer ended early no longer ends at the loop end";
        }
        first = buf.endTick;
    }
    EXPECT_EQ(buffers, 2);
    std::multiset<std::tuple<long, int, int>> expected;
    for (int i = 0; i < 3000; ++i)
    {
        expected.insert(std::make_tuple(static_cast<long>(i * 240 / 3000), 1, i % 128));
        expected.insert(std::make_tuple(static_cast<long>(i * 240 / 3000), 2, (i + 1) % 128));
    }
    EXPECT_EQ(played, expected);
}

// Entries are ordered by tick a window at a time, up to a length far beyond
// a buffer's two quarter notes; a longer window ends there and the next
// buffer plays the rest.
TEST_F(PlayBufferCook, AVeryLongWindowEndsEarlyAndTheNextBufferPlaysTheRest)
{
    AddStream(AddTrack(1), {NoteEvent(10, 60), NoteEvent(70000, 61), NoteEvent(140000, 62)});

    std::vector<Got> played;
    std::vector<long> ends;
    long first = 0;
    while (first < 200000 && ends.size() < 5)
    {
        // Only the first buffer is a restart; the later ones go on from where the stream was left.
        const seqcore::PlayBuffer& b = Cook(first, 200000, first == 0, false, true);
        const std::vector<Got> got = Entries(b);
        played.insert(played.end(), got.begin(), got.end());
        ends.push_back(b.endTick);
        // The loop end is asked for in each call, but only the buffer that gets as far as 200000
        // may keep the mark.
        EXPECT_EQ(b.loopEnd, b.endTick == 200000 ? 1 : 0);
        first = b.endTick;
    }

    EXPECT_EQ(played, (std::vector<Got>{{10, Short(0x90 | (60 << 8) | (100 << 16)), 1}, {70000, Short(0x90 | (61 << 8) | (100 << 16)), 1},
                                        {140000, Short(0x90 | (62 << 8) | (100 << 16)), 1}}));
    // Each early end is 65536 ticks after the last, and the remaining 3392 make the fourth buffer.
    // The notes at 70000 and 140000 therefore come in the second and third.
    EXPECT_EQ(ends, (std::vector<long>{65536, 131072, 196608, 200000}));
}

// The notes at 500 lie outside both windows, so only settings can be sent. The track with channel
// 2 gives its patch with bank, then controller 7 for volume and 10 for pan. The other track has a
// patch but no fixed channel and sends nothing.
TEST_F(PlayBufferCook, ARestartSendsTheTrackSettingsOnlyForAFixedChannelAtZeroOrAfterAMove)
{
    CTrack* fixed = AddTrack(1);
    fixed->SetChan(2);
    fixed->SetBank(1);
    fixed->SetPatch(5);
    fixed->SetVolume(90);
    fixed->SetPan(30);
    CTrack* free = AddTrack(2);
    free->SetPatch(9);
    AddStream(fixed, {NoteEvent(500, 60)});
    AddStream(free, {NoteEvent(500, 60)});

    Cook(0, 240, true);
    ASSERT_EQ(output.rendered.size(), 3u);
    EXPECT_EQ(output.rendered[0].type, CEvent::Patch);
    EXPECT_EQ(output.rendered[0].a, 1);
    EXPECT_EQ(output.rendered[0].b, 5);
    EXPECT_EQ(output.rendered[1].a, 7);
    EXPECT_EQ(output.rendered[1].b, 90);
    EXPECT_EQ(output.rendered[2].a, 10);
    EXPECT_EQ(output.rendered[2].b, 30);

    output.rendered.clear();
    list.RemoveAll();
    Cook(240, 480, true);
    EXPECT_TRUE(output.rendered.empty()) << "not at zero and the song has not moved";
}

// Turns chasing on and marks the song as moved before the first cook. The properties are copied,
// changed and set back, so the other output settings stay as they were.
class Chasing : public CookFixture
{
protected:
    void SetUp() override
    {
        CookFixture::SetUp();
        CSeqOutputProps props = *song->GetOutputProps();
        props.m_bSearchback = 1;
        song->SetOutputProps(props);
        song->SetHasMoved(1);
    }
};

// Starting at 1000 looks back over earlier events. Volume 100 at 200 gives way to 80 at 900.
// Controller 121 is not sent, nor does it cancel controller 64 from before it. The note at 950 and
// the muted track's controller are left out as well.
TEST_F(Chasing, OnlyTheLatestValuesAreSentWithThePatchFirst)
{
    CTrack* one = AddTrack(1);
    CTrack* two = AddTrack(2);
    CTrack* muted = AddTrack(3);
    muted->SetIsMute(1);
    AddStream(one, {ControlEvent(100, 64, 127), ControlEvent(200, 7, 100), ControlEvent(300, 121, 0),
                    At(CEvent(CEvent::Patch, -1, 11), 500), ControlEvent(900, 7, 80), NoteEvent(950, 60),
                    NoteEvent(1200, 61)});
    AddStream(two, {At(CEvent(CEvent::Patch, -1, 22), 700), At(CEvent(CEvent::Wheel, 9000), 800)});
    AddStream(muted, {ControlEvent(999, 10, 1)});

    Cook(1000, 1240, true);

    struct Expect
    {
        int track, type, a, b;
    };
    // The order is not that of the song: patch, then wheel, then controllers, with volume from 900
    // ahead of controller 64 from 100. The zeros in the wheel row are not compared.
    const Expect expected[] = {
        {2, CEvent::Patch, -1, 22},   // the later of the two patches on port 0 channel 0
        {2, CEvent::Wheel, 0, 0},
        {1, CEvent::Control, 7, 80},  // the latest volume only
        {1, CEvent::Control, 64, 127},
    };
    ASSERT_EQ(output.rendered.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(output.rendered[i].track, expected[i].track) << i;
        EXPECT_EQ(output.rendered[i].type, expected[i].type) << i;
        if (expected[i].type != CEvent::Wheel)
        {
            EXPECT_EQ(output.rendered[i].a, expected[i].a) << i;
            EXPECT_EQ(output.rendered[i].b, expected[i].b) << i;
        }
    }
    // The moved mark is used up by the restart, so the song has to be marked again before another
    // chase.
    EXPECT_EQ(song->GetHasMoved(), 0);
}

// A later stream replaces a patch already found only if its own is later in time. At equal times,
// 500 and 500, the first track's 11 stays, and the patch of the other is not sent at all.
TEST_F(Chasing, OfTwoPatchesAtOneTimeTheEarlierStreamWins)
{
    AddStream(AddTrack(1), {At(CEvent(CEvent::Patch, -1, 11), 500)});
    AddStream(AddTrack(2), {At(CEvent(CEvent::Patch, -1, 22), 500)});

    Cook(1000, 1240, true);

    ASSERT_EQ(output.rendered.size(), 1u);
    EXPECT_EQ(output.rendered[0].b, 11);
}

} // namespace
