// The offline plug-in command with the effect module's reverb on a 5-minute
// mono clip beside the audio engine's filter run called directly on the
// same samples: the seconds each takes and their ratio (the command's cost
// over the engine's: its snapshot, gathering and swap). The module is
// registered for the run and unregistered after it; the clips are wave
// files of the data folder named on the command line.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "bench/BenchCount.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/effects/command/CmdAudAMFilter.h"
#include "src32/wnx/effects/plugins/PlugInList.h"

namespace {

// Samples per second. The clip is mono, so five minutes are 5 * 60 * 44100 = 13,230,000 samples.
const long kRate = 44100;
const long kSamples = 5 * 60 * kRate;

// Loads the wave into a region and pastes it at sample 0 of a new audio event. The order of the
// tests matters: GetImp is used only after AllocImp has succeeded. A failure at any step gives
// null, which callers must check.
CAudEvent* ClipOf(const std::string& path)
{
    CRegion region;
    CAudEvent* clip = CAudEvent::Create();
    if (!region.Init(path.c_str()) || !CAudEventImp::AllocImp(clip->GetImpRef()) ||
        !clip->GetImp()->PasteRegion(region, 0))
        return nullptr;
    return clip;
}

// A 16-bit mono wave file of samples.
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    // Eleven 32-bit words make the 44-byte header. The size field leaves out the first 8 bytes of
    // the file, hence 36 + data: 26,460,036 for the five-minute clip.
    const uint32_t header[] = {0x46464952, 36 + data, 0x45564157, 0x20746D66, 16, 0x00010001, kRate, kRate * 2,
                               0x00100002, 0x61746164, data};
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(header, sizeof header, 1, file) == 1 &&
                    std::fwrite(samples.data(), 2, samples.size(), file) == samples.size();
    // fclose stands first so that the file is closed even when a write failed; with ok in front,
    // the && would skip it.
    return std::fclose(file) == 0 && ok;
}

// COM must be initialised first. The pointer stays null if the object cannot be created; otherwise
// the caller holds one reference and must release it.
IUnknown* NewFilter()
{
    IUnknown* filter = nullptr;
    ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                       reinterpret_cast<void**>(&filter));
    return filter;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bench_plugin_command DATA_FOLDER\n");
        return 2;
    }
    lstrcpynA(theAudCfg.m_szDataDir, argv[1], CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, argv[1], CAudConfig::FolderSize);
    ::CoInitialize(nullptr);
    double command = 0, direct = 0;
    int result = 0;
    {
        // The enclosing block ends the registration's life before CoUninitialize runs.
        CEffectrixRegistration registration;
        if (registration.GetResult() != S_OK)
        {
            std::fprintf(stderr, "bench_plugin_command: the effect module did not register\n");
            return 1;
        }
        std::vector<int16_t> samples(static_cast<size_t>(kSamples));
        // Half a second of tone alternates with half a second of silence: samples 0 to 22049 carry
        // a sine of amplitude 10000, 22050 to 44099 are zero, and so on.
        for (long i = 0; i < kSamples; ++i)
            samples[static_cast<size_t>(i)] =
                static_cast<int16_t>((i / 22050) % 2 ? 0 : 10000 * std::sin(i * 0.03));
        // Each run gets a file of its own with identical samples, so what the command does to its
        // clip cannot change the input of the engine's run.
        const std::string first = std::string(argv[1]) + "\\bench-plugin-a.wav";
        const std::string second = std::string(argv[1]) + "\\bench-plugin-b.wav";
        if (!WriteWave(first, samples) || !WriteWave(second, samples))
        {
            std::fprintf(stderr, "bench_plugin_command: cannot write the waves\n");
            return 1;
        }

        // The command over the whole clip on track 1.
        {
            CEditTestFrame frame;
            CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
            CAudEvent* clip = ClipOf(first);
            CTrack* track = CTrack::Create(frame.m_song, 1);
            if (!clip || !CStream::Create(track, 1, CStream::RecordInTrack)->Append(CEvent(clip)))
                return 1;
            selection.AddTrackToScope(1);
            selection.SetTickRange(0, 0xFFFFFF);
            selection.SelectTrack(1, 1);
            IUnknown* filter = NewFilter();
            CCmdAudAMFilter* run = new CCmdAudAMFilter(filter, kAcceptedPlugInClsid, 600);
            // Only Execute is timed; loading the clip, creating the filter and recording the undo
            // action stay outside.
            BenchCountStart();
            const auto start = std::chrono::steady_clock::now();
            const bool done = run->Execute(&selection);
            command = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            BenchCountStop();
            if (!done || !AddUndoAction(run))
                result = 1;
            // The history is emptied while the filter and the frame's song, which the recorded
            // command worked on, still exist.
            ClearUndoHistory();
            if (filter)
                filter->Release();
        }
        // The engine's run alone over the same samples.
        {
            CAudEvent* clip = ClipOf(second);
            CAudTrack* track = new CAudTrack;
            CDict<int, CAudTrack*> sources;
            IUnknown* filter = NewFilter();
            if (!clip || !filter || !track->Add(0, clip) || !sources.Add(0, track))
                return 1;
            // The inner block makes the filter run's construction and destruction part of the
            // measured time.
            const auto start = std::chrono::steady_clock::now();
            {
                // The cast through void* neither queries nor adjusts the pointer, so it relies on
                // NewFilter having asked for this very interface.
                CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(filter)));
                // Anything but 1 counts as a failure. It is only noted here, so the releases and
                // file deletions below still happen.
                if (run.Apply(&sources, nullptr, 0, kSamples, AMFilterReplaceClips) != 1)
                    result = 1;
            }
            direct = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            delete track;
            filter->Release();
        }
        // Comes before the deletions, as Windows refuses to delete a file that is held open
        // without delete sharing.
        CFileRef::OnExit();
        ::DeleteFileA(first.c_str());
        ::DeleteFileA(second.c_str());
    }
    ::CoUninitialize();
    // The times are printed only when both runs succeeded, since a failed run's time would make
    // the ratio meaningless.
    if (result)
    {
        std::fprintf(stderr, "bench_plugin_command: a run failed\n");
        return result;
    }
    std::printf("Plug-in command : %6.1f s of audio in %7.3f s\n", kSamples / double(kRate), command);
    std::printf("Engine directly : %6.1f s of audio in %7.3f s\n", kSamples / double(kRate), direct);
    // 1.00 would mean no added cost; 3 s for the command against 2 s for the engine prints 1.50.
    std::printf("Command / engine: %7.2f\n", command / direct);
    return 0;
}
