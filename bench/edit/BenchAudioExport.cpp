// Export Audio of sixteen tracks (one clip each over the wave files sox
// made, named on the command line) into one stereo wave file: the seconds
// the gathering of the selection and the render take. The engine runs on
// the tests' driver with its files on the disk. audio-export-bench.sh runs
// it beside sox -m of the same files.
#include <chrono>
#include <cstdio>
#include <string>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "bench/BenchCount.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/edit/audioexport/GatherAudEvents.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

// Builds a song with one track per wave file, selects all of it, and times gathering and rendering
// as one figure. Returns 2 for wrong usage and 1 for a failure.
int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: bench_audio_export DATA_FOLDER OUTPUT WAVE...\n");
        return 2;
    }
    // Declared at the top of main so that it outlives the song and the closing of the engine
    // below. The setup is handed over before AudOpen opens the driver.
    CTestDriverLibrary driver;
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    setup.diskFiles = 1;
    driver.Setup(setup);
    if (!driver.IsLoaded() || AudOpen(AudTestDriverPath().c_str(), 1, 16) != AudStatusOk)
    {
        std::fprintf(stderr, "bench_audio_export: the tests' audio driver does not open\n");
        return 1;
    }
    // lstrcpynA cuts a path that does not fit and still ends it with a null.
    lstrcpynA(theAudCfg.m_szDataDir, argv[1], CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, argv[1], CAudConfig::FolderSize);
    // In samples: the length of the longest clip, which becomes the end of the rendered range.
    long longest = 0;
    double took = 0;
    bool done = false;
    {
        CSeq* song = CSeq::Create();
        song->SetPPQ(480);
        for (int i = 3; i < argc; ++i)
        {
            CRegion region;
            CAudEvent* clip = CAudEvent::Create();
            // The order matters: GetImp is used only once AllocImp has succeeded, and the region
            // must have been read before it is pasted.
            if (!region.Init(argv[i]) || !CAudEventImp::AllocImp(clip->GetImpRef()) ||
                !clip->GetImp()->PasteRegion(region, 0))
            {
                std::fprintf(stderr, "bench_audio_export: cannot read %s\n", argv[i]);
                return 1;
            }
            if (clip->GetDuration() > longest)
                longest = clip->GetDuration();
            // The first wave is argv[3], so i - 2 numbers the tracks from 1; the selection below
            // uses the same numbers.
            CTrack* track = CTrack::Create(song, i - 2);
            track->SetPort(-1);
            // Odd-numbered tracks get 20 and even-numbered ones 107, so neighbouring tracks differ
            // in pan.
            track->SetPan(i % 2 ? 20 : 107);
            CStream::Create(track, 1, CStream::RecordInTrack)->Append(CEvent(clip));
        }
        CTrkEvtSelection selection(song, song->GetTracks());
        for (int i = 3; i < argc; ++i)
        {
            selection.AddTrackToScope(i - 2);
            selection.SelectTrack(i - 2, 1);
        }
        selection.SetTickRange(0, 0xFFFFFF);
        // Counting starts before the clock is read and stops after the last reading, which keeps
        // the cost of both calls out of the time.
        BenchCountStart();
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner block ends before the clock is read again, so destroying the gatherer is
            // part of the time.
            CGatherAudEvents gatherer;
            long from = 0, thru = 0;
            // The render is skipped when the gathering fails. It covers 0 to longest, not the
            // range returned in from and thru.
            done = GatherSelectedAudio(&selection, &gatherer, &from, &thru) == SelectedAudioGathered &&
                   WriteAudioExport(argv[2], AudioExportWave, gatherer.GetTracks(), 0, longest) != 0;
        }
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        BenchCountStop();
        CSeq::Destroy(song);
    }
    // Comes after the block above, when the song and the selection are gone.
    CFileRef::OnExit();
    // Repeats until the open count is zero, since one AudClose need not be enough.
    while (CAudEngine::GetOpenCount() > 0)
        AudClose();
    // Checked only here, so that a failed export still goes through the closing steps.
    if (!done)
    {
        std::fprintf(stderr, "bench_audio_export: the export failed\n");
        return 1;
    }
    // The seconds of audio are those of the longest clip, not the sum over the tracks: 2,646,000
    // samples are 60.0 s, and a render of 0.5 s gives a factor of 120.0.
    std::printf("Export      : %6.1f s of audio in %2d tracks in %7.3f s, real-time factor %7.1f\n",
                longest / 44100.0, argc - 3, took, longest / 44100.0 / took);
    return 0;
}
