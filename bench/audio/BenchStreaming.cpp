// Times the sound-card driver's streaming path and its slip routines.
//
// The streaming path is what a second of play costs the driver at 44.1 kHz
// stereo: each mix block of 14336 samples is flattened from the song's
// tracks into voices (PumpData's work) and then mixed with the live volume
// and pan table into the device's sub-buffer (the streaming thread's work).
// It is timed with 8, 32 and 64 clips sounding at once, one per track. The
// slip routines are timed on a block-sized buffer slipping by the limit, in
// samples per second. The engine runs on the tests' driver library
// (VLWAUDTD.DLL, built with the tests) beside this program.
// Usage: bench_streaming
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/testdriver/TestDriverControl.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/mmdriver/sync/SampleSlip.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchTestDriver.h"
#include "bench/audio/BenchThreadCpu.h"

namespace {

const long kRate = 44100;
const long kBlock = 14336;   // samples of a mix block (1024-sample DMA blocks)
const long kLimit = 1433;    // the slip limit of such a block
const long kSongSeconds = 4;

bool WriteWave(const std::string& path, int seed)
{
    const long samples = kSongSeconds * kRate;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0};
    std::vector<int16_t> data(samples);
    for (long i = 0; i < samples; ++i)
        data[i] = static_cast<int16_t>((i * (seed + 3)) % 20000 - 10000);
    CRiffWaveFile file;
    return SUCCEEDED(file.Open(path.c_str(), AUD_FILE_CREATE, samples)) &&
           SUCCEEDED(file.SetWaveFormat(&format)) &&
           file.Write(reinterpret_cast<char*>(data.data()), samples) == samples &&
           SUCCEEDED(file.Close());
}

// Milliseconds of CPU per second of audio for clips tracks playing at once.
double StreamingMs(const std::vector<CFileRef*>& files, int clips, int* voices)
{
    CAudTrackDict tracks;
    std::vector<CAudTrack*> owned;
    std::vector<CAudEvent*> events;
    for (int c = 0; c < clips; ++c) {
        CAudEvent* clip = CAudEvent::Create();
        CAudEventImp::AllocImp(clip->GetImpRef());
        CRegion region;
        region.SetFileRef(files[c % files.size()]);
        region.SetOffset(0);
        region.SetLength(kSongSeconds * kRate);
        clip->GetImp()->PasteRegion(region, 0);
        CAudTrack* track = new CAudTrack;
        track->SetOutputChannel(0);
        track->Add(0, clip);
        tracks.Add(c + 1, track);
        owned.push_back(track);
        events.push_back(clip);
    }
    CAudTransport::SetTracks(&tracks);
    std::vector<CAudMixer::VolPan> table(256);
    for (CAudMixer::VolPan& entry : table) {
        entry.volume = 100;
        entry.pan = 64;
    }
    CAudMixer mixer(2, clips, 1, 0, 1);
    mixer.SetVolPan(table.data(), static_cast<int>(table.size()));
    int voiceBytes = 0;
    void* memory = CAudMixer::AllocVoiceMemory(clips, 2 * (kBlock + kLimit), &voiceBytes);
    mixer.SetVoiceMemory(0, memory, voiceBytes);
    std::vector<uint32_t> out(kBlock + kLimit);

    // Blocks of about ten seconds of audio, each flattened and mixed, from a
    // moving start. Flatten yields the processor for a millisecond per track
    // so that a streaming thread gets its turn: the thread's CPU time is
    // measured, not the time on the clock.
    const long blocks = 10 * kRate / kBlock;
    long start = 0;
    BenchCountStart();
    const double cpu = ThreadCpuSeconds([&] {
        for (long b = 0; b < blocks; ++b) {
            const CAudMixer::Range range = {start, start + kBlock, 1};
            mixer.Flatten(0, &tracks, nullptr, &range, 1);
            mixer.Mix(out.data(), 0, 0, static_cast<int>(kBlock));
            start = (start + kBlock) % ((kSongSeconds - 1) * kRate);
        }
    });
    BenchCountStop();
    *voices = mixer.GetNumVoices(0);
    const double perSecond = cpu * kRate / (static_cast<double>(blocks) * kBlock);

    CAudTransport::SetTracks(nullptr);
    for (CAudTrack* track : owned)
        delete track;
    for (CAudEvent* clip : events)
        CAudEvent::Destroy(clip);
    CAudMixer::FreeVoiceMemory(memory);
    return perSecond * 1000.0;
}

double SlipSamplesPerSecond(SlipRoutine routine, bool stereo, long n)
{
    std::vector<uint32_t> buffer(kBlock + kLimit + 16);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint32_t>(i * 2654435761u);
    int16_t* mono = reinterpret_cast<int16_t*>(buffer.data());
    void* frames = stereo ? static_cast<void*>(buffer.data()) : static_cast<void*>(mono);
    const long len = n > 0 ? kBlock : kBlock + kLimit;
    const double seconds = SecondsPerCall([&] { routine(frames, len, n); });
    return len / seconds;
}

} // namespace

int main()
{
    HMODULE driver = BenchOpenEngineOnTestDriver(0x7FFFFFFF);
    if (!driver)
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "vlw_bench_streaming_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
    std::vector<std::string> paths;
    std::vector<CFileRef*> files;
    for (int i = 0; i < 8; ++i) {
        paths.push_back(folder + "\\clip" + std::to_string(i) + ".wav");
        CFileRef* ref =
            WriteWave(paths.back(), i) ? CFileRef::CreateExisting(paths.back().c_str(), 0) : nullptr;
        if (!ref || FAILED(ref->Open())) {
            std::printf("cannot make %s\n", paths.back().c_str());
            return 1;
        }
        files.push_back(ref);
    }

    std::printf("streaming path, 44.1 kHz stereo, CPU per second of audio:\n");
    for (int clips : {8, 32, 64}) {
        int voices = 0;
        const double ms = StreamingMs(files, clips, &voices);
        std::printf("  %2d clips %12.2f ms  (%d voices mixed)\n", clips, ms, voices);
    }
    std::printf("slip routines on %ld frames, slipping by %ld:\n", kBlock, kLimit);
    std::printf("  %-22s %10.1f Msamples/s\n", "insert, mono", SlipSamplesPerSecond(SlipInsertMono, false, kLimit) / 1e6);
    std::printf("  %-22s %10.1f Msamples/s\n", "drop, mono", SlipSamplesPerSecond(SlipDropMono, false, -kLimit) / 1e6);
    std::printf("  %-22s %10.1f Msamples/s\n", "insert, stereo", SlipSamplesPerSecond(SlipInsertStereo, true, kLimit) / 1e6);
    std::printf("  %-22s %10.1f Msamples/s\n", "drop, stereo", SlipSamplesPerSecond(SlipDropStereo, true, -kLimit) / 1e6);
    std::printf("  %-22s %10.1f Msamples/s\n", "resample, mono", SlipSamplesPerSecond(SlipResampleMono, false, kLimit) / 1e6);
    std::printf("  %-22s %10.1f Msamples/s\n", "resample, stereo", SlipSamplesPerSecond(SlipResampleStereo, true, kLimit) / 1e6);

    for (CFileRef* ref : files)
        ref->Release();
    AudClose();
    for (const std::string& path : paths)
        DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    FreeLibrary(driver);
    return 0;
}
