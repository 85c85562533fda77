// What a song sends to the MIDI outputs outside playback, checked in the
// capture ports' logs: system-exclusive banks in their packets with their
// pauses, the auto-send banks, and patch caching.
#include "seqeng/tests/CapturePortEngine.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#include <cstring>
#include <string>
#include <vector>

using capture_engine::CapturePortEngine;
using capture_engine::Sysex;

namespace
{
// The song is created once the base fixture has set up the capture ports and is destroyed before
// the base tears them down, so it does not outlive the engine it sends through.
class SongSend : public CapturePortEngine
{
protected:
    void SetUp() override
    {
        CapturePortEngine::SetUp();
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
    }
    void TearDown() override
    {
        CSeq::Destroy(song);
        CapturePortEngine::TearDown();
    }

    // Returns null after recording a failure when the bank cannot be created. The tests do not
    // destroy the banks they get from here.
    CSysxBank* MakeBank(int number, int port, const std::vector<uint8_t>& bytes)
    {
        CSysxBank* bank = CSysxBank::Create(song, number);
        EXPECT_NE(bank, nullptr);
        if (!bank)
            return nullptr;
        bank->SetPort(port);
        EXPECT_TRUE(bank->AppendData(bytes.data(), static_cast<unsigned long>(bytes.size())));
        return bank;
    }

    // The length counts the F0 and F7 bytes: Message(10, 1) is F0, eight bytes of 01, then F7. The
    // length must not be 0, since front and back need an element, and the fill should stay below
    // 0x80 to be valid MIDI data.
    static std::vector<uint8_t> Message(size_t length, uint8_t fill)
    {
        std::vector<uint8_t> bytes(length, fill);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }

    CSeq* song = nullptr;
};

std::vector<size_t> PacketSizes(const std::vector<vlwmidi_test::Captured>& packets)
{
    std::vector<size_t> sizes;
    for (const auto& p : packets)
        sizes.push_back(p.data.size());
    return sizes;
}

// The counter's frequency is in ticks per second. At 10,000,000 ticks per second, 600,000 ticks
// give 60 ms. The arithmetic is in double so that fractions of a millisecond are kept.
double Milliseconds(int64_t counterTicks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counterTicks) / static_cast<double>(frequency.QuadPart);
}

// Counts its calls and stops the send at the given one.
class StoppingSink : public ISysxSend
{
public:
    // Calls are counted from 1, so a stopAt of 0 matches no call and lets the send run to its end.
    explicit StoppingSink(int stopAt) : m_stopAt(stopAt) {}
    BOOL OnSendProgress(unsigned long bytesSent) override
    {
        // The value is stored before the comparison, so the call that stops the send is recorded
        // too.
        progress.push_back(bytesSent);
        return static_cast<int>(progress.size()) != m_stopAt;
    }
    std::vector<unsigned long> progress;

private:
    int m_stopAt;
};

TEST_F(SongSend, ABankGoesOutInPacketsOfTheOptions)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint8_t>> messages;
        CSysxBank::SendOptions options;
        std::vector<size_t> packets;
    };
    // The options are the packet size, the pause in milliseconds and whether a packet ends at an
    // F7. 3000 bytes split by size into 1024, 1024 and 952. In the last case size alone would cut
    // 1200 bytes into 1024 and 176, but ending at F7 gives 600 and 600.
    const std::vector<Case> cases = {
        {"two messages, a packet each", {Message(10, 1), Message(10, 2)}, {1024, 0, 1}, {10, 10}},
        {"two messages in one packet without the pause", {Message(10, 1), Message(10, 2)}, {1024, 0, 0}, {20}},
        {"a long message in packets of the size", {Message(3000, 3)}, {1024, 0, 0}, {1024, 1024, 952}},
        {"a packet ends after its first F7", {Message(600, 4), Message(600, 5)}, {1024, 0, 1}, {600, 600}},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        for (const auto& m : c.messages)
            bytes.insert(bytes.end(), m.begin(), m.end());
        CSysxBank* bank = MakeBank(number++, 1, bytes);
        ASSERT_NE(bank, nullptr);
        // Every case sends to port 1, so the packets of the case before must be dropped first.
        ClearPorts();
        EXPECT_EQ(bank->Send(nullptr, c.options), CSysxBank::SendOk) << c.name;
        const auto packets = Sysex(Port(1));
        EXPECT_EQ(PacketSizes(packets), c.packets) << c.name;
        std::vector<uint8_t> received;
        for (const auto& p : packets)
            received.insert(received.end(), p.data.begin(), p.data.end());
        // The sizes alone would not show a byte changed or moved at a packet boundary, so the
        // joined packets are compared with the bank's bytes.
        EXPECT_EQ(received, bytes) << c.name;
    }
}

TEST_F(SongSend, PacketsAreSpacedByThePause)
{
    CSysxBank* bank = MakeBank(1, 0, [] {
        std::vector<uint8_t> bytes = Message(10, 1);
        const std::vector<uint8_t> second = Message(10, 2);
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    }());
    ASSERT_NE(bank, nullptr);
    // The last option splits the 20 bytes into two packets. Without it they would fit into one,
    // and there would be no gap to measure.
    EXPECT_EQ(bank->Send(nullptr, CSysxBank::SendOptions{1024, 60, 1}), CSysxBank::SendOk);
    const auto packets = Sysex(Port(0));
    ASSERT_EQ(packets.size(), 2u);
    // The pause is measured on the same counter that stamps the capture,
    // from the moment the first packet had been handed over, which is after
    // the driver logged it: the gap can only be longer.
    EXPECT_GE(Milliseconds(packets[1].record.time - packets[0].record.time), 60.0);
}

TEST_F(SongSend, ASendReportsItsProgressAndStopsWhenTheSinkSaysSo)
{
    CSysxBank* bank = MakeBank(1, 1, Message(3000, 3));
    ASSERT_NE(bank, nullptr);
    const CSysxBank::SendOptions options{1024, 0, 0};
    StoppingSink all(0);
    EXPECT_EQ(bank->Send(&all, options), CSysxBank::SendOk);
    // The sink is called with 0 before the first packet and then with the running total after each
    // one.
    EXPECT_EQ(all.progress, (std::vector<unsigned long>{0, 1024, 2048, 3000}));
    ClearPorts();
    // The second call comes when 1024 bytes are out. Refusing there leaves a single packet in the
    // log.
    StoppingSink second(2);
    EXPECT_EQ(bank->Send(&second, options), CSysxBank::SendStopped);
    EXPECT_EQ(PacketSizes(Sysex(Port(1))), std::vector<size_t>{1024});

    // No device for the port, or an audio port: nothing is sent.
    bank->SetPort(-1);
    EXPECT_EQ(bank->Send(nullptr, options), CSysxBank::SendNoDevice);
    CTheOutPorts::RemoveAllMidiOutPorts();
    // The port number goes back to 0, so this failure comes from the removed outputs and not from
    // the -1 above.
    bank->SetPort(0);
    EXPECT_EQ(bank->Send(nullptr, options), CSysxBank::SendNoDevice);
}

TEST_F(SongSend, TheAutoSendBanksGoOutInBankOrder)
{
    // The banks are created out of order, and each has its own length to identify it. Port 1 must
    // show 6 bytes from bank 2, then 8 from bank 7, and no 5 from bank 4. Each port has its own
    // log, so the order between ports is not checked.
    MakeBank(7, 1, Message(8, 7))->SetIsAutoSend(1);
    MakeBank(2, 1, Message(6, 2))->SetIsAutoSend(1);
    MakeBank(4, 1, Message(5, 4));  // not auto-send
    MakeBank(3, 0, Message(9, 3))->SetIsAutoSend(1);
    song->SendAllSysxAutoBanks();
    EXPECT_EQ(PacketSizes(Sysex(Port(1))), (std::vector<size_t>{6, 8}));
    EXPECT_EQ(PacketSizes(Sysex(Port(0))), std::vector<size_t>{9});
}

// The low word of bankAndFlags holds the caching flags and the high word the bank or drum patch.
// There is one entry in words for each of the 128 patches or keys.
struct CacheRequest
{
    uint32_t kind;
    uint32_t bankAndFlags;
    std::vector<WORD> words;
};

std::vector<CacheRequest> CacheRequests(const vlwmidi_test::CaptureReader& reader)
{
    std::vector<CacheRequest> requests;
    for (const auto& c : reader.Read())
    {
        if (c.record.kind != vlwmidi::kCachePatches && c.record.kind != vlwmidi::kCacheDrumPatches)
            continue;
        CacheRequest request{c.record.kind, c.record.shortMsg, std::vector<WORD>(128)};
        // The 128 words take 256 bytes. The limit keeps longer data from overrunning them, and
        // shorter data leaves the remaining words at zero.
        std::memcpy(request.words.data(), c.data.data(), std::min<size_t>(c.data.size(), 256));
        requests.push_back(request);
    }
    return requests;
}

// A patch of -1 gives the track no patch of its own. The events go in by index, in the order
// given.
CTrack* MakeTrack(CSeq* song, int number, int port, int chan, int patch, const std::vector<CEvent>& events)
{
    CTrack* track = CTrack::Create(song, number);
    track->SetPort(port);
    track->SetChan(chan);
    track->SetPatch(patch);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    for (size_t i = 0; i < events.size(); ++i)
        stream->InsertAt(static_cast<int>(i), events[i]);
    return track;
}

CEvent NoteOn(int chan, int key)
{
    CEvent note(CEvent::Note);
    note.SetMidiChan(chan);
    note.SetKey(key);
    return note;
}

TEST_F(SongSend, PatchCachingAsksEachCachingDeviceForWhatTheSongPlaysOnIt)
{
    // Port 1 ("VLW Capture 2") caches patches; port 0 does not.
    EXPECT_EQ(song->RequiresPatchCaching(), 1);
    MakeTrack(song, 1, 1, 0, 5, {});
    MakeTrack(song, 2, 1, -1, 7, {CEvent(CEvent::Patch, -1, 20)});
    MakeTrack(song, 3, 1, 9, 16, {NoteOn(9, 36), NoteOn(9, 38)});
    MakeTrack(song, 4, 3, 2, 40, {});   // port 3 wraps onto port 1
    MakeTrack(song, 5, 0, 0, 50, {});   // another device
    song->GetMetronome()->SetPort(1);
    song->GetMetronome()->SetMidiHiKey(37);

    EXPECT_EQ(song->CachePatches(), 1);
    EXPECT_TRUE(CacheRequests(Port(0)).empty());
    const auto requests = CacheRequests(Port(1));
    ASSERT_EQ(requests.size(), 4u);
    // First everything is dropped, then the song's patches and keys are
    // asked for with the best fit.
    EXPECT_EQ(requests[0].kind, vlwmidi::kCachePatches);
    EXPECT_EQ(requests[0].bankAndFlags, static_cast<uint32_t>(MIDI_UNCACHE));
    EXPECT_EQ(requests[1].kind, vlwmidi::kCacheDrumPatches);
    EXPECT_EQ(requests[1].bankAndFlags, static_cast<uint32_t>(MIDI_UNCACHE));

    // Each word is a mask of channels, with bit 0 for channel 0. Patch 40 on channel 2 gives 1 <<
    // 2, and the track with channel -1 sets all sixteen bits for both its own patch 7 and its
    // patch change to 20. Patch 16 is missing because its track is on channel 9, and patch 50
    // because it plays on port 0.
    std::vector<WORD> patches(128, 0);
    patches[5] = 1 << 0;
    patches[7] = 0xFFFF;
    patches[20] = 0xFFFF;
    patches[40] = 1 << 2;
    EXPECT_EQ(requests[2].kind, vlwmidi::kCachePatches);
    EXPECT_EQ(requests[2].bankAndFlags, static_cast<uint32_t>(MIDI_CACHE_BESTFIT));
    EXPECT_EQ(requests[2].words, patches);

    std::vector<WORD> keys(128, 0);
    // Keys 36 and 38 are the notes of the drum track and 37 is the metronome key set above.
    // Nothing in this test sets key 42, so that entry depends on a default. Bit 9 stands for
    // channel 9.
    keys[36] = keys[37] = keys[38] = keys[42] = 1 << 9;
    EXPECT_EQ(requests[3].kind, vlwmidi::kCacheDrumPatches);
    EXPECT_EQ(requests[3].bankAndFlags, (17u << 16) | MIDI_CACHE_BESTFIT);  // drum patch 16 + 1
    EXPECT_EQ(requests[3].words, keys);
}

TEST_F(SongSend, PatchCachingFailsWhenTheDeviceHoldsTooFewPatches)
{
    std::vector<CEvent> changes;
    // The inclusive bound makes one patch more than the device has room for. The track's own patch
    // is -1, so only these changes count.
    for (int patch = 0; patch <= vlwmidi::kPatchCacheRoom; ++patch)
        changes.push_back(CEvent(CEvent::Patch, -1, patch));
    MakeTrack(song, 1, 1, 0, -1, changes);
    EXPECT_EQ(song->CachePatches(), 0);

    // Without a caching device there is nothing to ask.
    CTheOutPorts::RemoveAllMidiOutPorts();
    ASSERT_EQ(CTheOutPorts::AddMidiOutPort("VLW Capture 1"), 1);
    EXPECT_EQ(song->RequiresPatchCaching(), 0);
    // Having nothing to cache counts as success, so a result of 0 is kept for a device that could
    // not take the request.
    EXPECT_EQ(song->CachePatches(), 1);
}

} // namespace
