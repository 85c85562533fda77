// Times the sound-card driver's real-time insert path: what a second of
// play at 44.1 kHz costs the thread that renders mix blocks when 1, 8 or 32
// tracks each run through an insert holding the tests' gain plug-in. Each
// mix block of 14336 samples is flattened into voices, every voice is
// pushed through its track's chain (source, plug-in, renderer back into
// the voice) and the block is mixed; the same without inserts is the
// baseline. The engine runs on the tests' driver library (VLWAUDTD.DLL)
// and the plug-ins come from VLWTFX.DLL, both built with the tests.
// Usage: bench_fx_inserts
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/effects/FxInsert.h"
#include "audio/mmdriver/effects/FxProcessing.h"
#include "bench/BenchCount.h"
#include "bench/audio/BenchClips.h"
#include "bench/audio/BenchTestDriver.h"
#include "bench/audio/BenchThreadCpu.h"
#include "platform/dshow/testfx/TestPlugInRegistration.h"

namespace {

const long kRate = 44100;
const long kBlock = 14336;
const long kSongSeconds = 4;

struct Song
{
    CAudTrackDict tracks;
    CAudFxInsertDict inserts;
    std::vector<CAudTrack*> owned;
    std::vector<CAudEvent*> clips;
    std::vector<CFxInsert*> made;
    ~Song()
    {
        CAudTransport::SetTracks(nullptr);
        CAudTransport::SetFxInserts(nullptr);
        for (CFxInsert* insert : made)
            insert->Release();
        for (CAudTrack* track : owned)
            delete track;
        for (CAudEvent* clip : clips)
            CAudEvent::Destroy(clip);
    }
};

// Milliseconds of CPU per second of audio with count tracks, each with an
// insert holding the plug-in when withInserts; 0 when the song cannot be
// made.
double InsertPathMs(const std::string& folder, const FxPlugInInfo& gain, int count, bool withInserts)
{
    Song song;
    for (int t = 0; t < count; ++t) {
        std::vector<int16_t> samples(kSongSeconds * kRate);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((static_cast<long>(i) * (t + 3)) % 8000 - 4000);
        CAudEvent* clip = MakeClip(folder, "t" + std::to_string(t) + (withInserts ? "i" : "d"), samples);
        if (!clip)
            return 0;
        song.clips.push_back(clip);
        CAudTrack* track = new CAudTrack;
        song.owned.push_back(track);
        track->SetOutputChannel(0);
        track->Add(0, clip);
        song.tracks.Add(t + 1, track);
        if (withInserts) {
            CFxInsert* insert = new CFxInsert();
            song.made.push_back(insert);
            if (insert->Chain()->Insert(0, &gain) != 1)
                return 0;
            song.inserts.Add(t + 1, insert);
        }
    }
    CAudTransport::SetTracks(&song.tracks);
    CAudTransport::SetFxInserts(&song.inserts);
    std::vector<CAudMixer::VolPan> table(256, CAudMixer::VolPan{100, 64});
    CAudMixer mixer(2, count, 1, 0, 1);
    mixer.SetVolPan(table.data(), static_cast<int>(table.size()));
    int voiceBytes = 0;
    void* memory = CAudMixer::AllocVoiceMemory(count, 2 * kBlock, &voiceBytes);
    mixer.SetVoiceMemory(0, memory, voiceBytes);
    std::vector<uint32_t> out(kBlock);
    std::vector<short> scratch(4 * kBlock);

    // A minute of audio: the thread clock ticks coarsely under Wine.
    const long blocks = 60 * kRate / kBlock;
    long start = 0;
    HRESULT failed = S_OK;
    BenchCountStart();
    const double cpu = ThreadCpuSeconds([&] {
        for (long b = 0; b < blocks; ++b) {
            const CAudMixer::Range range = {start, start + kBlock, 1};
            mixer.Flatten(0, &song.tracks, nullptr, &range, 1);
            const HRESULT hr = FxFeedInserts(&mixer, 0, scratch.data());
            if (FAILED(hr))
                failed = hr;
            mixer.Mix(out.data(), 0, 0, static_cast<int>(kBlock));
            start = (start + kBlock) % ((kSongSeconds - 1) * kRate);
        }
    });
    BenchCountStop();
    CAudMixer::FreeVoiceMemory(memory);
    if (FAILED(failed)) {
        std::printf("a push failed: %08lx\n", static_cast<unsigned long>(failed));
        return 0;
    }
    return cpu * kRate / (static_cast<double>(blocks) * kBlock) * 1000.0;
}

} // namespace

int main()
{
    HMODULE driver = BenchOpenEngineOnTestDriver(0x7FFFFFFF);
    if (!driver)
        return 1;
    CoInitialize(nullptr);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "vlw_bench_fx_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
    int result = 0;
    {
        CTestPlugInRegistration registration(TestPlugInGain);
        if (FAILED(registration.GetResult())) {
            std::printf("cannot register the gain plug-in (VLWTFX.DLL beside the program)\n");
            result = 1;
        } else {
            FxPlugInInfo gain = {};
            gain.clsid = registration.GetClsid();
            std::printf("insert path, 44.1 kHz stereo mix, CPU per second of audio:\n");
            for (int count : {1, 8, 32}) {
                const double dry = InsertPathMs(folder, gain, count, false);
                const double wet = InsertPathMs(folder, gain, count, true);
                std::printf("  %2d inserts %10.2f ms   (without inserts %8.2f ms)\n", count, wet, dry);
            }
        }
    }
    AudClose();
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.wav").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((folder + "\\" + data.cFileName).c_str());
        while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
    CoUninitialize();
    FreeLibrary(driver);
    return result;
}
