// The cooked play buffers of a varied song, played through restarts, a
// loop, a locate with chasing, a take that joins while playing, windows
// denser than one buffer and a deferred send queue that is sometimes full,
// against a digest kept from a cooking known to be right. Any change in
// what cooking writes (an entry's bytes, its order, where a buffer ends),
// defers or renders, or in where it leaves the streams, changes the digest.
#include "CookTestSong.h"

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"

#include <cstdint>

using namespace cooktest;

namespace
{

// FNV-1a over the values fed to it, each as its 32-bit little-endian bytes.
class Digest
{
public:
    void Add(int64_t value)
    {
        const uint32_t word = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
        {
            m_hash ^= (word >> (8 * i)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// A small repeatable generator, so the song is the same on every machine.
class Lcg
{
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    int Below(int n)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t m_state;
};

// Records what cooking defers and refuses every seventh hand-over, as a
// full deferred send queue does.
class SometimesFullOutput : public RecordingOutput
{
public:
    int Defer(long time, const CEvent* event, int port) override
    {
        if (++offers % 7 == 0)
            return 0;
        return RecordingOutput::Defer(time, event, port);
    }
    int offers = 0;
};

CEvent VariedEvent(Lcg& random, long time)
{
    CEvent e;
    switch (random.Below(12))
    {
    case 0:
        e = CEvent(CEvent::KeyAft, random.Below(128), random.Below(128));
        break;
    case 1:
        e = CEvent(CEvent::ChanAft, random.Below(128));
        break;
    case 2:
        e = CEvent(CEvent::Wheel, random.Below(16384));
        break;
    case 3:
        e = CEvent(CEvent::RPN, random.Below(16384), random.Below(16384));
        break;
    case 4:
        e = CEvent(CEvent::NRPN, random.Below(16384), random.Below(16384));
        break;
    case 5:
        e = CEvent(CEvent::Patch, random.Below(3) - 1, random.Below(128));
        e.SetBankSelectMethod(random.Below(3));
        break;
    case 6:
        e = CEvent(CEvent::Text, "words");
        break;
    case 7:
        e = (random.Below(2) == 0) ? CEvent(CEvent::MCICmd, "play cd") : CEvent(CEvent::SysxBank, random.Below(8));
        break;
    case 8:
    case 9:
        e = CEvent(CEvent::Control, random.Below(128), random.Below(128));
        break;
    default:
        e = NoteEvent(0, random.Below(128), random.Below(128), random.Below(2000));
        break;
    }
    if (e.HasMidiChan())
        e.SetMidiChan(random.Below(16));
    e.SetTime(time);
    return e;
}

class CookedBuffers : public CookFixture
{
protected:
    void SetUp() override
    {
        CookFixture::SetUp();
        song->SetPPQ(96);
        ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(192, 9000)));
        ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(500, 31000)));
        ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(1536, 12000)));
        ASSERT_TRUE(song->GetMeterMap()->Add(CMeterKey(2, 3, CMeterKey::Quarter, 0)));
        ASSERT_TRUE(song->GetMeterMap()->Add(CMeterKey(5, 7, CMeterKey::Eighth, 1)));

        Lcg random(20261215);
        // Port 2 has no device; port -1 is an audio track.
        const int ports[] = {0, 1, 2, 3, -1, 0, 1, 3, 0, -1, 1, 0, 3, 2};
        const long offsets[] = {0, -50, 30, 0, 0, 7, -200, 0, 95, 0, 0, -1, 0, 12};
        int number = 1;
        for (int t = 0; t < 14; ++t)
        {
            CTrack* track = AddTrack(number++, ports[t]);
            track->SetTimePlus(offsets[t]);
            if (t % 3 == 1)
                track->SetChan(t % 16);
            if (t == 5)
                track->SetIsMute(1);
            if (t == 12)
                track->SetIsArchived(1);
            // One to three clips, some starting far into the song.
            const int clips = 1 + random.Below(3);
            for (int c = 0; c < clips; ++c)
            {
                const long start = c == 0 ? random.Below(40) : random.Below(4000);
                const int events = 5 + random.Below(120);
                std::vector<CEvent> list;
                long time = start;
                for (int i = 0; i < events; ++i)
                {
                    time += random.Below(5) == 0 ? 0 : random.Below(60);
                    list.push_back(VariedEvent(random, time));
                }
                AddStream(track, list);
            }
        }
        // A burst denser than one buffer holds.
        CTrack* dense = AddTrack(number++, 1);
        std::vector<CEvent> burst;
        for (int i = 0; i < 5000; ++i)
            burst.push_back(NoteEvent(1000 + i / 40, i % 128));
        AddStream(dense, burst);
        // The take that recording fills, added to the list while playing.
        takeTrack = AddTrack(number++, 0);
        take = CStream::Create(takeTrack, 1, CStream::RecordTake);
        ASSERT_NE(take, nullptr);
        for (int i = 0; i < 40; ++i)
            take->Append(NoteEvent(600 + i * 37, 40 + i));
    }
    void TearDown() override
    {
        list.Remove(take);
        CStream::Destroy(take);
        CookFixture::TearDown();
    }

    void Feed(Digest& digest, const seqcore::PlayBuffer& b)
    {
        digest.Add(b.firstTick);
        digest.Add(b.endTick);
        digest.Add(b.loopEnd);
        digest.Add(b.count);
        for (int i = 0; i < b.count; ++i)
        {
            const seqcore::PlayEntry& e = b.entries[i];
            digest.Add(e.tick);
            digest.Add(e.data);
            digest.Add(e.track);
            digest.Add(e.device);
            digest.Add(e.extra);
        }
        digest.Add(list.GetFirstLive());
        digest.Add(ixTempo);
        digest.Add(ixMeter);
        for (int i = 0; i < list.GetCount(); ++i)
            digest.Add(list.GetAt(i)->GetPlayIndex());
        entries += b.count;
        ++buffers;
    }

    SometimesFullOutput sometimesFull;
    CTrack* takeTrack = nullptr;
    CStream* take = nullptr;
    long entries = 0;
    int buffers = 0;
};

TEST_F(CookedBuffers, AVariedSongCooksAsKept)
{
    CookContext context = Context();
    context.output = &sometimesFull;
    Digest digest;
    const long window = 2 * 96;
    // cookFrom: buffers from first until end, each window long, the first
    // one with the given flags.
    auto cookFrom = [&](long first, long end, bool restart, bool loopRestart) {
        while (first < end)
        {
            seqcore::PlayBuffer& b = *buffer;
            b.firstTick = static_cast<int32_t>(first);
            b.endTick = static_cast<int32_t>(first + window < end ? first + window : end);
            b.restart = restart;
            b.loopRestart = loopRestart;
            b.loopEnd = b.endTick == end;
            b.corePlayed = 0;
            b.count = 0;
            CookPlayBuffer(context, b);
            Feed(digest, b);
            restart = loopRestart = false;
            first = b.endTick;
        }
    };

    cookFrom(0, 480, true, false);
    list.Add(take, 480, 1);
    list.SetResort();
    cookFrom(480, 1300, false, false);
    // A loop back to 300 and on to the end.
    cookFrom(300, 4400, false, true);
    // A locate with chasing on.
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bSearchback = 1;
    song->SetOutputProps(props);
    song->SetHasMoved(1);
    list.Remove(take);
    list.RemoveAll();
    list.Add(take, 777, 0);
    cookFrom(777, 4500, true, false);

    for (const Rendered& r : sometimesFull.rendered)
    {
        digest.Add(r.track);
        digest.Add(r.type);
        digest.Add(r.a);
        digest.Add(r.b);
    }
    for (const Deferred& d : sometimesFull.deferred)
    {
        digest.Add(d.time);
        digest.Add(d.port);
        digest.Add(d.event->GetType());
    }

    EXPECT_EQ(buffers, 60);
    EXPECT_EQ(entries, 16734);
    EXPECT_EQ(sometimesFull.deferred.size(), 116u);
    EXPECT_EQ(sometimesFull.rendered.size(), 150u);
    EXPECT_EQ(digest.Value(), 0x3b19cf0852b3642aull) << std::hex << digest.Value();
}

} // namespace
