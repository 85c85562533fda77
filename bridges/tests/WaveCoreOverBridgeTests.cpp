// End to end: the sound-card driver with its core setting 16 plays a song
// through WaveBridge16.DLL and the forwarder stand-in, whose routines run
// in the built-in wave core; what lands in the test prefix's capture file
// is, frame for frame, what the driver on its built-in core (setting 32)
// plays, and both are the engine's offline mix of the song.
#include "audio/mmdriver/tests/CaptureFixture.h"
#include "bridges/tests/BridgeTestSupport.h"

using namespace bridge_test;

namespace {

const long kSeconds = 3;

class WaveCoreOverBridge : public ::testing::Test
{
protected:
    WaveCoreOverBridge() : folder("bridge_clips") {}

    CAudEvent* Clip(const std::string& name, const std::vector<int16_t>& samples)
    {
        const std::string path = folder / name;
        EXPECT_TRUE(PictureTestWriteWave(path, samples, kRate));
        CAudEvent* clip = CAudEvent::Create();
        clips.push_back(clip);
        CRegion region;
        EXPECT_TRUE(region.Init(path.c_str()));
        EXPECT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
        EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        return clip;
    }
    void AddTrack(int key, long start, CAudEvent* clip)
    {
        CAudTrack* track = new CAudTrack;
        owned.push_back(track);
        EXPECT_EQ(1, track->SetOutputChannel(0));
        EXPECT_TRUE(tracks.Add(key, track));
        track->Add(start, clip);
    }
    // The song: three tracks; a hum that never crosses zero keeps every
    // frame of the mix non-zero.
    void MakeSong()
    {
        AddTrack(1, 0, Clip("hum.wav", Tone((kSeconds + 1) * kRate, 50, 300, 1000)));
        AddTrack(2, kRate / 2, Clip("a.wav", Tone(kRate, 440, 6000, 0)));
        AddTrack(3, kRate + 123, Clip("b.wav", Tone(kRate, 1234, 4000, -200)));
    }
    void DropSong()
    {
        for (int key = 1; key <= 3; ++key)
            tracks.Remove(key);
        for (CAudTrack* track : owned)
            delete track;
        for (CAudEvent* clip : clips)
            CAudEvent::Destroy(clip);
        owned.clear();
        clips.clear();
    }

    // The offline mix of the song's first count frames.
    std::vector<uint32_t> OfflineMix(long count)
    {
        std::vector<uint32_t> out(count);
        CAudMixer mixer(2, 16, 1, static_cast<int>(2 * kRate), 1);
        for (long at = 0; at < count; at += kRate) {
            const long n = count - at < kRate ? count - at : kRate;
            EXPECT_EQ(S_OK, mixer.Flatten(0, &tracks, at, n));
            EXPECT_GE(mixer.Mix(out.data() + at, 0, 0, static_cast<int>(n)), 0);
        }
        return out;
    }

    // Plays the song on a driver copy with these settings. mix gets the
    // song's offline mix; the result holds the frames of the capture file
    // that carry the song, with the runs of silence that Wine writes of its
    // own when it falls behind passed over (see PlaybackCaptureTests.cpp).
    std::vector<uint32_t> PlayOn(const char* name, const char* settings, std::vector<uint32_t>* mix)
    {
        std::vector<uint32_t> played;
        CDriverCopy driver(name, settings);
        EXPECT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF)) << std::hex << theAudHR;
        MakeSong();
        const long count = kSeconds * kRate;
        *mix = OfflineMix(count);
        CAudTransport::SetTracks(&tracks);
        // The transport's position follows the driver's reports to its advise.
        TimeLog log;
        CAudTransport::SetTimeAdvise(&log, 0);
        bool ok = CAudTransport::SetPosition(0) == 1 && CAudTransport::PreRoll() == 1 && CAudTransport::Start() == 1;
        EXPECT_TRUE(ok) << std::hex << theAudHR;
        const DWORD started = GetTickCount();
        while (ok && GetTickCount() - started < 30000) {
            ok = CAudTransport::PumpData() == 1;
            EXPECT_TRUE(ok) << "fatal under-run, " << std::hex << theAudHR;
            if (CAudTransport::GetPosition() >= count)
                break;
            Sleep(20);
        }
        CAudTransport::Stop();
        CAudTransport::SetTimeAdvise(nullptr, 0);
        CAudTransport::SetTracks(nullptr);
        DropSong();
        AudClose();

        const std::vector<uint32_t> captured = ReadFrames(kCapturePath);
        size_t at = 0;
        for (long i = 0; i < count; ++i) {
            while ((*mix)[i] != 0 && at < captured.size() && captured[at] == 0)
                ++at;
            if (at >= captured.size())
                break;
            played.push_back(captured[at++]);
        }
        return played;
    }

    CMMTestFolder folder;
    CAudTrackDict tracks;
    std::vector<CAudTrack*> owned;
    std::vector<CAudEvent*> clips;
};

TEST_F(WaveCoreOverBridge, ASongPlaysByteForByteAsOnTheBuiltInCore)
{
    ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
    ChooseSixteenBitSide("WAVECORE16", ProgramFolder() + "ForwardWave16.DLL");
    std::vector<uint32_t> mix;
    const std::vector<uint32_t> builtin = PlayOn("bridge_builtin", "[Debug]\r\nCore=32\r\n", &mix);
    ASSERT_EQ(builtin.size(), mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(builtin[i], mix[i]) << "built-in core, frame " << i;
    const std::vector<uint32_t> bridged = PlayOn("bridge_16", "[Debug]\r\nCore=16\r\n", &mix);
    ASSERT_EQ(bridged.size(), builtin.size());
    for (size_t i = 0; i < builtin.size(); ++i)
        ASSERT_EQ(bridged[i], builtin[i]) << "bridged core, frame " << i;
}

} // namespace
