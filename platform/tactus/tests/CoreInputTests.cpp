// Input through the core: short messages land in the record ring with the
// tick of their arrival, filtered by the input settings; system-exclusive
// input is delivered whole; echo moves input to the echo port.
#include "platform/tactus/tests/CoreTestHost.h"

#include <cstring>

using namespace tactus_test;

namespace {

TEST(CoreInput, ShortInputIsRecordedWithItsTickAndFiltered)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    Ring ring = Ring::Of(core);
    const unsigned long in = core.OpenIn("VLW Test In 1");
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    // Stopped at tick 480, the clock gives every arrival that tick.
    core->SetTimebase(120);
    core->SeekClock(480);
    // Note-off, note-on and controllers only, channels 0 and 1 only.
    core->SetInputProps(0x0001 | 0x0002 | 0x0008, 0x0003);

    Injector inject("VLW Test In 1");
    const DWORD messages[] = {0x00403C90, 0x00403C92, 0x004000E0, 0x000040B1, 0x00003C80};
    for (DWORD m : messages)
        inject.Short(m);
    const std::vector<seqcore::RecordEntry> got = ring.TakeAtLeast(core, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].data, 0x00403C90u);
    EXPECT_EQ(got[1].data, 0x000040B1u);
    EXPECT_EQ(got[2].data, 0x00003C80u);
    for (const auto& e : got)
        EXPECT_EQ(e.tick, 480);
    unsigned long key = 0;
    EXPECT_EQ(core->GetLastMidiKeyPressed(&key) & 0xFFFF, 1u);
    EXPECT_EQ(key, 60u);
    EXPECT_EQ(core->GetMidiActivity(0) & 1, 1u);
    core->CloseMidiIn(in);
}

TEST(CoreInput, SystemExclusiveInputIsDeliveredWhole)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    Ring ring = Ring::Of(core);
    const unsigned long in = core.OpenIn("VLW Test In 2");
    ASSERT_NE(core->AllocSysxBuffers(8) & 0xFFFF, 0u);
    ASSERT_GE(static_cast<int16_t>(core->AddSysxBuffer(4, in, 255)), 1);
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    core->SeekClock(96);

    // 600 bytes: longer than one input buffer and than one transfer.
    std::vector<uint8_t> message(600);
    message[0] = 0xF0;
    for (size_t i = 1; i + 1 < message.size(); ++i)
        message[i] = static_cast<uint8_t>(i % 128);
    message.back() = 0xF7;
    Injector inject("VLW Test In 2");
    inject.Sysex(message);

    const std::vector<seqcore::RecordEntry> announced = ring.TakeAtLeast(core, 3);
    ASSERT_GE(announced.size(), 3u);
    std::vector<uint8_t> got;
    uint8_t transfer[256];
    unsigned long length = 0;
    while (core->GetSysxData(transfer, &length, 1) & 0xFFFF) {
        ASSERT_LE(length & 0xFFFF, 256u);
        got.insert(got.end(), transfer, transfer + (length & 0xFFFF));
    }
    EXPECT_EQ(got, message);
    for (const auto& e : announced) {
        EXPECT_EQ(e.data, seqcore::kRecordSysxWaiting);
        EXPECT_EQ(e.tick, 96);
    }
    core->RemoveSysxBuffer(in);
    core->FreeSysxBuffers();
    core->CloseMidiIn(in);
}

// Taking the system-exclusive buffers back resets the device, which also
// stops its input: a started device must go on receiving.
TEST(CoreInput, ADeviceKeepsReceivingAfterItsSysxBuffersAreTakenBack)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    Ring ring = Ring::Of(core);
    const unsigned long in = core.OpenIn("VLW Test In 1");
    ASSERT_NE(core->AllocSysxBuffers(4) & 0xFFFF, 0u);
    ASSERT_GE(static_cast<int16_t>(core->AddSysxBuffer(4, in, 255)), 1);
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    core->RemoveSysxBuffer(in);
    core->FreeSysxBuffers();

    Injector inject("VLW Test In 1");
    inject.Short(0x00403C90);
    const std::vector<seqcore::RecordEntry> got = ring.TakeAtLeast(core, 1);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].data, 0x00403C90u);
    core->CloseMidiIn(in);
}

TEST(CoreInput, EchoMovesInputToTheEchoPortExceptTheLocalOnPort)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    auto* ring = static_cast<seqcore::RecordRing*>(core->MapPointer(core->GetRecordBuffers(), 32772, 1));
    CaptureReader capture("VLW Capture 2");
    const unsigned long out = core.OpenOut("VLW Capture 2");
    const unsigned long in = core.OpenIn("VLW Test In 1");
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    Injector inject("VLW Test In 1");
    // Input arrives on the driver's thread: each message is waited for (it
    // is recorded after it was echoed) before the echo settings change.
    auto play = [&](DWORD message) {
        const uint16_t before = ring->writeIndex;
        inject.Short(message);
        ASSERT_TRUE(core.WaitUntil([&] { return ring->writeIndex != before; }));
    };

    core->SetMidiEcho(1, out, 3, 2, 0xFFF6, 0);
    play(0x00643C90);
    // The same port as the local-on port: no echo; mode none: no echo.
    core->SetMidiEcho(1, out, 3, 0, 0, out);
    play(0x00643C90);
    core->SetMidiEcho(0, out, 3, 0, 0, 0);
    play(0x00643C90);
    core->SetMidiEcho(1, out, 5, 0, 0, 0);
    play(0x00007FB0);
    EXPECT_EQ(ShortMessages(capture.Read()), (std::vector<DWORD>{0x005A3E93, 0x00007FB5}));
    core->CloseMidiIn(in);
}

// The engine takes one 256-byte piece of a message for each record-ring
// entry: a message the ring has no room for is dropped whole, so that no
// piece of it is left to be taken with the next message.
TEST(CoreInput, AMessageTheRecordRingHasNoRoomForIsDroppedWhole)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    auto* ring = static_cast<seqcore::RecordRing*>(core->MapPointer(core->GetRecordBuffers(), 32772, 1));
    const unsigned long in = core.OpenIn("VLW Test In 2");
    ASSERT_NE(core->AllocSysxBuffers(8) & 0xFFFF, 0u);
    ASSERT_GE(static_cast<int16_t>(core->AddSysxBuffer(4, in, 255)), 1);
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    Injector inject("VLW Test In 2");

    // The engine has taken nothing for a while: one entry is left.
    const uint16_t start = ring->writeIndex;
    ring->readIndex = static_cast<uint16_t>((start + 2) % seqcore::kRecordEntries);
    std::vector<uint8_t> large(600, 0x11);
    large.front() = 0xF0;
    large.back() = 0xF7;
    inject.Sysex(large);
    // Input without a status byte is nothing: it takes no entry either.
    inject.Short(0x00003C40);
    // The last entry goes to the next message that fits.
    inject.Short(0x00403C90);
    ASSERT_TRUE(core.WaitUntil([&] { return ring->writeIndex != start; }));
    EXPECT_EQ(ring->entries[start].data, 0x00403C90u);
    uint8_t transfer[256];
    unsigned long length = 0;
    EXPECT_EQ(core->GetSysxData(transfer, &length, 1) & 0xFFFF, 0u);

    // Once the engine took what waited, a message arrives as it was sent.
    ring->readIndex = ring->writeIndex;
    const std::vector<uint8_t> small = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    inject.Sysex(small);
    ASSERT_TRUE(core.WaitUntil([&] { return ring->writeIndex != ring->readIndex; }));
    EXPECT_EQ(ring->entries[ring->readIndex].data, seqcore::kRecordSysxWaiting);
    ASSERT_EQ(core->GetSysxData(transfer, &length, 1) & 0xFFFF, 1u);
    EXPECT_EQ(std::vector<uint8_t>(transfer, transfer + (length & 0xFFFF)), small);
    EXPECT_EQ(core->GetSysxData(transfer, &length, 1) & 0xFFFF, 0u);

    core->RemoveSysxBuffer(in);
    core->FreeSysxBuffers();
    core->CloseMidiIn(in);
}

// The private memory the process has committed, in bytes, region by region.
size_t CommittedPrivateBytes()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        if (region.RegionSize == 0)
            break;
    }
    return total;
}

// A device that starts a message and never ends it: what the core keeps of
// it stays below what the engine could ever take, its rest is dropped up to
// its F7, and the next message arrives as it was sent.
TEST(CoreInput, AMessageThatNeverEndsIsDroppedOnceTooLongForTheEngine)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    Ring ring = Ring::Of(core);
    const unsigned long in = core.OpenIn("VLW Test In 2");
    ASSERT_NE(core->AllocSysxBuffers(8) & 0xFFFF, 0u);
    ASSERT_GE(static_cast<int16_t>(core->AddSysxBuffer(4, in, 255)), 1);
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    core->SetInputProps(0x0002, 0x0001);
    Injector inject("VLW Test In 2");

    const size_t before = CommittedPrivateBytes();
    std::vector<uint8_t> chunk(1000, 0x11);
    chunk.front() = 0xF0;
    const int chunks = 2560;  // two and a half times what the engine could take
    for (int i = 0; i < chunks; i += 56) {
        for (int j = 0; j < 56; ++j) {
            inject.Sysex(chunk);
            chunk.front() = 0x11;
        }
        // A note behind the chunks: once it is in the ring, they were taken.
        inject.Short(0x00403C90);
        ASSERT_TRUE(core.WaitUntil([&] { return !ring.Take().empty(); }));
    }
    const size_t after = CommittedPrivateBytes();
    const size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, size_t(2) << 20) << grown << " bytes more";

    // The end of the dropped message is no message; the next one is.
    inject.Sysex({0x11, 0x22, 0xF7});
    const std::vector<uint8_t> small = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    inject.Sysex(small);
    ASSERT_TRUE(core.WaitUntil([&] { return ring.ring->writeIndex != ring.ring->readIndex; }));
    EXPECT_EQ(ring.ring->entries[ring.ring->readIndex].data, seqcore::kRecordSysxWaiting);
    uint8_t transfer[256];
    unsigned long length = 0;
    ASSERT_EQ(core->GetSysxData(transfer, &length, 1) & 0xFFFF, 1u);
    EXPECT_EQ(std::vector<uint8_t>(transfer, transfer + (length & 0xFFFF)), small);
    EXPECT_EQ(core->GetSysxData(transfer, &length, 1) & 0xFFFF, 0u);

    core->RemoveSysxBuffer(in);
    core->FreeSysxBuffers();
    core->CloseMidiIn(in);
}

} // namespace
