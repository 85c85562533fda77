// What the core makes of each entry when it sends it: track mutes and
// offsets (keys folded by octaves, velocities clamped), per-kind mutes, and
// registered and non-registered parameters as controller sequences.
#include "platform/tactus/tests/CoreTestHost.h"

#include "audio/engine/driver/WaveDev.h"

using namespace tactus_test;

namespace {

// Sent last in every case: when it has arrived, so has everything before.
const DWORD kMarker = 0x007F7FBF;

struct RenderCase {
    const char* name;
    std::function<void(SeqCoreObject*)> setup;
    std::vector<Entry> entries;
    std::vector<DWORD> expected;
};

Entry Parameter(seqcore::PlayKind kind, int chan, uint16_t number, uint32_t value)
{
    return {0, seqcore::MakeData(kind, (static_cast<uint32_t>(chan) << 16) | value), 1, number};
}

std::vector<RenderCase> Cases()
{
    return {
        {"offsets", [](SeqCoreObject* c) { c->SetTrackProps(1, 0, 2, 10); },
         {Note(0, 60, 100, 1)}, {0x006E3E90, 0x00003E80}},
        {"key fold and velocity clamp high", [](SeqCoreObject* c) { c->SetTrackProps(1, 0, 10, 50); },
         {Note(0, 125, 100, 1)}, {0x007F7B90, 0x00007B80}},
        {"velocity clamp low and key fold low", [](SeqCoreObject* c) { c->SetTrackProps(1, 0, 0xFFF6, 0xFF88); },
         {Note(0, 5, 100, 1)}, {0x00010790, 0x00000780}},
        {"track mute", [](SeqCoreObject* c) { c->SetTrackProps(1, 1, 0, 0); },
         {Note(0, 60, 100, 1), Short(1, 0x000040B0)}, {}},
        {"note mute on all channels", [](SeqCoreObject* c) { c->SetNoteMute(1, 1, 0xFFFF, 60); },
         {Note(0, 60, 100, 1), Note(0, 62, 100, 1)}, {0x00643E90, 0x00003E80}},
        {"controller mute on one channel", [](SeqCoreObject* c) { c->SetCtrlMute(1, 1, 0, 7); },
         {Short(0, 0x006407B0), Short(0, 0x00400AB0), Short(0, 0x006407B1)}, {0x00400AB0, 0x006407B1}},
        {"wheel mute", [](SeqCoreObject* c) { c->SetWheelMute(1, 1, 0); },
         {Short(0, 0x004000E0), Short(0, 0x004000E1)}, {0x004000E1}},
        {"registered parameter", [](SeqCoreObject*) {},
         {Parameter(seqcore::kRpn, 1, 0, 0x2000 | 5)}, {0x000065B1, 0x000064B1, 0x004006B1, 0x000526B1}},
        {"non-registered parameter", [](SeqCoreObject*) {},
         {Parameter(seqcore::kNrpn, 0, 0x0102, 127)}, {0x000263B0, 0x000262B0, 0x000006B0, 0x007F26B0}},
        {"parameter mute", [](SeqCoreObject* c) { c->SetRpnMute(1, 1, 0xFFFF, 0); },
         {Parameter(seqcore::kRpn, 1, 0, 5)}, {}},
    };
}

// Plays the entries from tick 0 on an open core, with setup applied first,
// and returns the short messages sent before the marker behind them.
std::vector<DWORD> PlayEntries(CoreHost& core, const std::function<void(SeqCoreObject*)>& setup,
                               std::vector<Entry> entries)
{
    CaptureReader capture("VLW Capture 1");
    const unsigned long out = core.OpenOut("VLW Capture 1");
    core->SetTimebase(120);
    core->SetTempo(12000);
    core->SetLoop(0, 0, 0x7FFFFFFF);
    core->StartClock(0, nullptr);
    core->SeekClock(0);
    setup(core.Get());
    entries.push_back(Short(5, kMarker, 99));
    core.Fill(0, 0, 240, entries, out, true);
    core.Pair().playing = 1;
    core->RunClock(0);
    const bool marked = core.WaitUntil([&] {
        std::vector<DWORD> got = ShortMessages(capture.Read());
        return !got.empty() && got.back() == kMarker;
    });
    EXPECT_TRUE(marked) << "the marker never came";
    core->StopClock();
    std::vector<DWORD> got = ShortMessages(capture.Read());
    if (marked)
        got.pop_back();
    core->CloseMidiOut(out);
    return got;
}

TEST(CoreRendering, EachEntryIsSentAsTheTrackAndMutesSay)
{
    for (const RenderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CoreHost core;
        ASSERT_TRUE(core.IsReady());
        EXPECT_EQ(PlayEntries(core, c.setup, c.entries), c.expected);
        // Settings of one case must not reach the next.
        core->SetTrackProps(1, 0, 0, 0);
        core->SetNoteMute(1, 0, 0xFFFF, 60);
        core->SetCtrlMute(1, 0, 0, 7);
        core->SetWheelMute(1, 0, 0);
        core->SetRpnMute(1, 0, 0xFFFF, 0);
    }
}

// The audio engine's side of the core, recording the controllers it gets.
class RecordingAdvise : public CAudCoreAdvise {
public:
    void SetChannelController(int channel, DWORD message) override { got.push_back({channel, message}); }
    void RequestStart() override {}
    std::vector<std::pair<int, DWORD>> got;
};

const Entry kAudioController = {0, seqcore::MakeData(seqcore::kAudioCtrl, 0x006407B2), 3, 0};

TEST(CoreRendering, AudioControllersReachTheAudioEngineOnlyUntilTheCoreCloses)
{
    RecordingAdvise advise;
    {
        CoreHost core;
        ASSERT_TRUE(core.IsReady());
        core->SetCoreAdvise(&advise);
        PlayEntries(core, [](SeqCoreObject*) {}, {kAudioController});
        ASSERT_EQ(advise.got.size(), 1u);
        EXPECT_EQ(advise.got[0].first, 2);
        EXPECT_EQ(advise.got[0].second, 0x006407B2u);
    }
    // Opened again without audio: the engine's objects of the last open
    // are gone and must not be called.
    advise.got.clear();
    CoreHost reopened;
    ASSERT_TRUE(reopened.IsReady());
    PlayEntries(reopened, [](SeqCoreObject*) {}, {kAudioController});
    EXPECT_TRUE(advise.got.empty());
}

} // namespace
