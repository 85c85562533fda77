// Output operations of the core besides the play buffers: system-exclusive
// messages, resets, patch caching, the metronome and MIDI clock output.
#include "platform/tactus/tests/CoreTestHost.h"

#include <cstring>

using namespace tactus_test;

namespace {

// The three output calls run in sequence and the capture log must hold one record for each, in the
// same order. Success reads differently by call: SendSysx returns a nonzero low word, ResetMidiOut
// and CacheMidiOutPatches return zero.
TEST(CoreOutput, SendsSystemExclusiveResetsAndCachesPatches)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    CaptureReader capture("VLW Capture 2");
    const unsigned long out = core.OpenOut("VLW Capture 2");
    const uint8_t gsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    EXPECT_NE(core->SendSysx(out, gsReset, sizeof(gsReset)) & 0xFFFF, 0u);
    EXPECT_EQ(core->ResetMidiOut(out) & 0xFFFF, 0u);
    uint16_t patches[128] = {};
    // Each element is a patch and each bit a channel: patch 0 is asked for on channels 0 and 1,
    // patch 1 on channel 9. The call writes back into the array which of them were cached, so the
    // cleared element below means channel 9 was not.
    patches[0] = 0x0003;
    patches[1] = 1 << 9;
    EXPECT_EQ(core->CacheMidiOutPatches(out, 0, patches, MIDI_CACHE_BESTFIT) & 0xFFFF, 0u);
    EXPECT_EQ(patches[0], 0x0003);
    EXPECT_EQ(patches[1], 0);

    std::vector<Captured> log = capture.Read();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].record.kind, vlwmidi::kSysex);
    EXPECT_EQ(log[0].data, std::vector<uint8_t>(gsReset, gsReset + sizeof(gsReset)));
    EXPECT_EQ(log[1].record.kind, vlwmidi::kReset);
    EXPECT_EQ(log[2].record.kind, vlwmidi::kCachePatches);
    EXPECT_EQ(core->GetMidiActivity(0) & 2, 2u);
    // A handle the core never gave out is refused.
    EXPECT_NE(core->SendMidiOut(40, 0x90) & 0xFFFF, 0u);
}

TEST(CoreOutput, MetronomeClicksOnTheBeatsWithTheAccentOnTheFirst)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    CaptureReader capture("VLW Capture 1");
    const unsigned long out = core.OpenOut("VLW Capture 1");
    core->SetTimebase(96);
    // Tempo counts hundredths of a beat per minute: 24000 is 240 beats, or 250 ms from click to
    // click.
    core->SetTempo(24000);
    core->SetMeterBeats(3);
    core->SetBeatClocks(24);
    core->StartClock(0, nullptr);
    core->SeekClock(0);
    seqcore::MetronomeBlock block{1, 0, 1, 9, 76, 77, 127, 90, 6, static_cast<int32_t>(out)};
    // 12 clocks into the measure: the first click is the next beat, beat 2.
    core->StartMetronome(12, &block);
    core->RunClock(0);
    // Read leaves the log in place, so every poll counts the note-ons afresh from the start.
    ASSERT_TRUE(core.WaitUntil([&] {
        int ons = 0;
        for (DWORD m : ShortMessages(capture.Read()))
            ons += (m & 0xF0) == 0x90;
        return ons >= 4;
    }));
    core->StopMetronome();
    core->StopClock();
    std::vector<DWORD> ons;
    for (DWORD m : ShortMessages(capture.Read()))
        if ((m & 0xF0) == 0x90)
            ons.push_back(m);
    ASSERT_GE(ons.size(), 4u);
    // Status is the low byte, then key, then velocity: 0x5A4D99 is a note-on for channel 9, key
    // 77, velocity 90.
    EXPECT_EQ(ons[0], 0x005A4D99u);  // beat 2: low key and velocity
    EXPECT_EQ(ons[1], 0x005A4D99u);  // beat 3
    EXPECT_EQ(ons[2], 0x007F4C99u);  // the next measure's first beat: accented
    EXPECT_EQ(ons[3], 0x005A4D99u);
}

TEST(CoreOutput, MidiClockOutputStartsTicksAndStops)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    CaptureReader capture("VLW Capture 1");
    const unsigned long out = core.OpenOut("VLW Capture 1");
    core->SetTimebase(120);
    core->SetTempo(12000);
    core->SetOutputProps(1, 0, out);
    core->StartClock(0, nullptr);

    // From a later position: song position (480 ticks = 16 sixteenths), continue.
    core->SeekClock(480);
    core->RunClock(480);
    // Six messages are the song position, the continue and at least four clocks, which also keeps
    // the indexing below in range.
    ASSERT_TRUE(core.WaitUntil([&] { return ShortMessages(capture.Read()).size() >= 6; }));
    core->StopClock();
    std::vector<DWORD> got = ShortMessages(capture.Read());
    EXPECT_EQ(got[0], 0x000010F2u);
    EXPECT_EQ(got[1], 0xFBu);
    for (size_t i = 2; i + 1 < got.size(); ++i)
        EXPECT_EQ(got[i], 0xF8u);
    // StopClock sends the stop message before it returns, so it is already last in the log.
    EXPECT_EQ(got.back(), 0xFCu);

    // Without this, index 0 would still be the first run's song position.
    capture.Clear();
    core->SetOutputProps(1, 1, out);
    core->SeekClock(480);
    core->RunClock(480);
    core->StopClock();
    got = ShortMessages(capture.Read());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], 0xFAu);  // start, never continue
    core->SetOutputProps(0, 0, 0);
}

} // namespace
