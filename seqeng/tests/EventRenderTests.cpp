// Rendering single events to the port tables' devices, checked in the
// capture ports' logs: port wrap, key fold, velocity clamp, RPN and NRPN,
// bank and patch by each bank-select method, system-exclusive data and
// banks, and MCI commands on audio ports.
#include "seqeng/tests/CapturePortEngine.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/realtime/send/MciCommands.h"

#include <string>
#include <vector>

using capture_engine::CapturePortEngine;
using capture_engine::PlayStateAnswers;
using capture_engine::Shorts;
using capture_engine::Sysex;

namespace
{
// Packs a short MIDI message into one DWORD: status in the low byte, then the first and second
// data bytes. Msg(0x93, 67, 100) gives 0x00644393. Two-byte messages such as patch changes leave
// data2 at 0, so the third byte compares as 0.
DWORD Msg(DWORD status, DWORD data1, DWORD data2 = 0)
{
    return status | (data1 << 8) | (data2 << 16);
}

// The channel here is the event's own. It reaches the port only when the render call passes
// channel -1; any other channel in these cases replaces it.
CEvent NoteOn(int chan, int key, int vel)
{
    CEvent note(CEvent::Note);
    note.SetMidiChan(chan);
    note.SetKey(key);
    note.SetVel(vel);
    return note;
}

// Takes the event by value, so a temporary can be given a channel inside a table initialiser.
CEvent Channel(CEvent event, int chan)
{
    event.SetMidiChan(chan);
    return event;
}

// The constructor leaves the bank-select method at 0, so the method has to be set afterwards. A
// bank or patch of -1 stands for "none".
CEvent PatchEvent(int chan, int method, int bank, int patch)
{
    CEvent event(CEvent::Patch, bank, patch);
    event.SetBankSelectMethod(method);
    event.SetMidiChan(chan);
    return event;
}

// One render call and the complete output it must give. A chan of -1 keeps the event's own
// channel, and expected lists the messages in sending order.
struct RenderCase
{
    const char* name;
    int port;
    int chan;
    CEvent event;
    int keyOffset;
    int velOffset;
    int expectPort;  // the capture port that receives, -1 for none
    std::vector<DWORD> expected;
};

using EventRender = CapturePortEngine;

TEST_F(EventRender, ShortEventsReachTheirPortWithOffsetsAndChannel)
{
    // Keys outside 0..127 move by whole octaves instead of being clamped: 127 + 1 = 128 becomes
    // 116, and 3 - 12 = -9 becomes 3. Velocities are clamped to 1..127, except that a stored 0
    // stays 0 whatever the offset. Fourteen-bit values are split into 7-bit halves: NRPN 300 is 2
    // * 128 + 44 and its value 1000 is 7 * 128 + 104, high half first. The wheel sends its low
    // half first, so 0x2001 goes out as 0x01, 0x40.
    const std::vector<RenderCase> cases = {
        {"note on its own channel", 0, -1, NoteOn(3, 60, 100), 7, 0, 0, {Msg(0x93, 67, 100)}},
        {"channel replaces the event's", 1, 5, NoteOn(3, 60, 100), 0, 0, 1, {Msg(0x95, 60, 100)}},
        {"port 2 of two wraps to port 0", 2, -1, NoteOn(0, 60, 100), 0, 0, 0, {Msg(0x90, 60, 100)}},
        {"port 5 of two wraps to port 1", 5, -1, NoteOn(0, 60, 100), 0, 0, 1, {Msg(0x90, 60, 100)}},
        {"a negative port is audio: no MIDI", -1, -1, NoteOn(0, 60, 100), 0, 0, -1, {}},
        {"key 120 + 12 folds to 120", 0, -1, NoteOn(0, 120, 100), 12, 0, 0, {Msg(0x90, 120, 100)}},
        {"key 3 - 12 folds to 3", 0, -1, NoteOn(0, 3, 100), -12, 0, 0, {Msg(0x90, 3, 100)}},
        {"key 127 + 1 folds to 116", 0, -1, NoteOn(0, 127, 100), 1, 0, 0, {Msg(0x90, 116, 100)}},
        {"velocity 100 + 50 is held at 127", 0, -1, NoteOn(0, 60, 100), 0, 50, 0, {Msg(0x90, 60, 127)}},
        {"velocity 10 - 20 is held at 1", 0, -1, NoteOn(0, 60, 10), 0, -20, 0, {Msg(0x90, 60, 1)}},
        {"velocity 0 stays silent", 0, -1, NoteOn(0, 60, 0), 0, 30, 0, {Msg(0x90, 60, 0)}},
        {"key aftertouch takes no key offset", 0, -1, Channel(CEvent(CEvent::KeyAft, 60, 33), 1), 12, 0, 0,
         {Msg(0xA1, 60, 33)}},
        {"controller", 0, 4, CEvent(CEvent::Control, 7, 99), 0, 0, 0, {Msg(0xB4, 7, 99)}},
        {"channel aftertouch", 0, -1, Channel(CEvent(CEvent::ChanAft, 77), 2), 0, 0, 0, {Msg(0xD2, 77)}},
        {"wheel as stored", 0, -1, CEvent(CEvent::Wheel, 0x2001), 0, 0, 0, {Msg(0xE0, 0x01, 0x40)}},
        {"RPN 0 = 8192", 0, 0, CEvent(CEvent::RPN, 0, 8192), 0, 0, 0,
         {Msg(0xB0, 101, 0), Msg(0xB0, 100, 0), Msg(0xB0, 6, 0x40), Msg(0xB0, 38, 0)}},
        {"NRPN 300 = 1000", 1, 9, CEvent(CEvent::NRPN, 300, 1000), 0, 0, 1,
         {Msg(0xB9, 99, 2), Msg(0xB9, 98, 44), Msg(0xB9, 6, 7), Msg(0xB9, 38, 104)}},
        {"a text sends nothing", 0, -1, CEvent(CEvent::Text, "words"), 0, 0, -1, {}},
    };
    for (const RenderCase& c : cases)
    {
        // The capture logs accumulate, so without this a case would also see the messages of the
        // cases before it.
        ClearPorts();
        CTheOutPorts::RenderMidiEvent(c.port, c.chan, c.event, c.keyOffset, c.velOffset);
        // Both ports are compared, so a message that reaches the wrong port, or both, fails too.
        // With expectPort -1 both logs must be empty.
        for (int port = 0; port < 2; ++port)
            EXPECT_EQ(Shorts(Port(port)), port == c.expectPort ? c.expected : std::vector<DWORD>{})
                << c.name << " (capture port " << port << ")";
    }
}

TEST_F(EventRender, PatchEventsSendTheirBankByTheEventsMethod)
{
    struct PatchCase
    {
        const char* name;
        int method;
        int bank;
        int patch;
        std::vector<DWORD> expected;
    };
    // Bank 300 is 2 * 128 + 44, hence controller 0 with 2 and controller 32 with 44. Method 2
    // sends bank 5 unchanged but bank 200 as 200 >> 7 = 1. Method 3 selects the bank by a patch
    // change of its own: 100 + 5 = 105, while 100 + 30 = 130 is held at 127. A bank that cannot be
    // sent suppresses the patch change as well, whereas bank -1 only skips the bank select.
    const std::vector<PatchCase> cases = {
        {"method 0: controllers 0 and 32", 0, 300, 10, {Msg(0xB2, 0, 2), Msg(0xB2, 32, 44), Msg(0xC2, 10)}},
        {"method 0, bank beyond 16383: nothing at all", 0, 16384, 10, {}},
        {"method 1: controller 0", 1, 5, 10, {Msg(0xB2, 0, 5), Msg(0xC2, 10)}},
        {"method 2: controller 32", 2, 5, 10, {Msg(0xB2, 32, 5), Msg(0xC2, 10)}},
        {"method 2, bank 200: its high bits", 2, 200, 10, {Msg(0xB2, 32, 1), Msg(0xC2, 10)}},
        {"method 3: patch 100 + bank", 3, 5, 10, {Msg(0xC2, 105), Msg(0xC2, 10)}},
        {"method 3, bank 30: patch 127", 3, 30, 10, {Msg(0xC2, 127), Msg(0xC2, 10)}},
        {"another method: nothing at all", 4, 5, 10, {}},
        {"no bank: the patch change only", 0, -1, 10, {Msg(0xC2, 10)}},
        {"no bank, no patch: nothing", 0, -1, -1, {}},
    };
    for (const PatchCase& c : cases)
    {
        ClearPorts();
        // The event is on channel 0 and the call asks for channel 2, so the expected status bytes
        // are 0xB2 and 0xC2.
        CTheOutPorts::RenderMidiEvent(0, 2, PatchEvent(0, c.method, c.bank, c.patch), 0, 0);
        EXPECT_EQ(Shorts(Port(0)), c.expected) << c.name;
    }
}

TEST_F(EventRender, SystemExclusiveDataAndBanksGoOutWhole)
{
    const uint8_t data[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
    CTheOutPorts::RenderMidiEvent(1, -1, CEvent(CEvent::SysxData, data, sizeof data), 0, 0);
    auto packets = Sysex(Port(1));
    ASSERT_EQ(packets.size(), 1u);
    // The log holds the complete block, with the leading 0xF0 and the closing 0xF7.
    EXPECT_EQ(packets[0].data, std::vector<uint8_t>(data, data + sizeof data));

    // A bank reference sends the play song's bank on the bank's own port,
    // and nothing without a play song.
    CSeq* song = CSeq::Create();
    ASSERT_NE(song, nullptr);
    CSysxBank* bank = CSysxBank::Create(song, 5);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->SetDataFromText("F0 7E 7F 09 01 F7", nullptr), CSysxBank::TextOk);
    // The bank's port differs from port 1 passed to the render calls below, so the result shows
    // which of the two decides.
    bank->SetPort(0);
    // Drops the data packet sent to port 1 above; otherwise the final check that port 1 is empty
    // would fail.
    ClearPorts();
    CTheOutPorts::RenderMidiEvent(1, -1, CEvent(CEvent::SysxBank, 5), 0, 0);
    EXPECT_TRUE(Sysex(Port(0)).empty());
    PlayStateAnswers::Song() = song;
    CTheOutPorts::RenderMidiEvent(1, -1, CEvent(CEvent::SysxBank, 5), 0, 0);
    CTheOutPorts::RenderMidiEvent(1, -1, CEvent(CEvent::SysxBank, 6), 0, 0);  // no such bank
    packets = Sysex(Port(0));
    // Exactly one packet: the reference to bank 6 added nothing.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].data, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_TRUE(Sysex(Port(1)).empty());
    // The play song is withdrawn before the song is destroyed, so that no pointer to freed memory
    // stays behind for a later test.
    PlayStateAnswers::Song() = nullptr;
    CSeq::Destroy(song);
}

// A function-local static that lives until the program ends, so a test has to clear it before
// recording.
std::vector<std::string>& SentMci()
{
    static std::vector<std::string> sent;
    return sent;
}

// The sender is a plain function without a context argument, which is why it records into a shared
// list. It returns 0, the MCI code for success.
DWORD RecordMci(const char* command)
{
    SentMci().push_back(command);
    return 0;
}

TEST_F(EventRender, TracksRenderOnTheirPortAndChannel)
{
    CSeq* song = CSeq::Create();
    ASSERT_NE(song, nullptr);
    CTrack* track = CTrack::Create(song, 1);
    ASSERT_NE(track, nullptr);
    track->SetPort(1);
    track->SetChan(6);
    // The track supplies port 1 and channel 6, which replaces the note's channel 0. The offsets
    // give key 60 + 12 = 72 and velocity 100 - 10 = 90.
    CTheOutPorts::RenderEvent(track, NoteOn(0, 60, 100), 12, -10);
    EXPECT_EQ(Shorts(Port(1)), std::vector<DWORD>{Msg(0x96, 72, 90)});

    // Without audio outputs an audio track renders nothing, not even its
    // MCI commands.
    MciCommands::SetSender(&RecordMci);
    SentMci().clear();
    // A negative port makes this an audio track.
    track->SetPort(-1);
    ClearPorts();
    CTheOutPorts::RenderEvent(track, CEvent(CEvent::MCICmd, "play wave"), 0, 0);
    CTheOutPorts::RenderEvent(track, NoteOn(0, 60, 100), 0, 0);
    EXPECT_TRUE(SentMci().empty());
    EXPECT_TRUE(Shorts(Port(0)).empty());
    EXPECT_TRUE(Shorts(Port(1)).empty());
    // Uninstalls the recorder, so that later tests do not send their commands into this list.
    MciCommands::SetSender(nullptr);
    CSeq::Destroy(song);
}

} // namespace
