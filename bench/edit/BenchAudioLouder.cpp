// 3dB Louder on ten clips of 60 s each (the wave files sox made, named on
// the command line): the seconds one Execute takes. One run only: the
// engine remembers an effect's results per source file, so a second equal
// run would re-use them. audio-louder-bench.sh runs it beside sox's gain on
// the same files.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "bench/BenchCount.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/CmdAudLevel.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: bench_audio_louder DATA_FOLDER WAVE...\n");
        return 2;
    }
    // The effect's results go to a folder of their own: the engine deletes
    // the wave files of its data folder that no clip refers to any more.
    lstrcpynA(theAudCfg.m_szDataDir, argv[1], CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, argv[1], CAudConfig::FolderSize);
    long samples = 0;
    double took = 0;
    {
        CEditTestFrame frame;
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
        for (int i = 2; i < argc; ++i)
        {
            CRegion region;
            CAudEvent* clip = CAudEvent::Create();
            if (!region.Init(argv[i]) || !CAudEventImp::AllocImp(clip->GetImpRef()) ||
                !clip->GetImp()->PasteRegion(region, 0))
            {
                std::fprintf(stderr, "bench_audio_louder: cannot read %s\n", argv[i]);
                return 1;
            }
            samples += clip->GetDuration();
            CTrack* track = CTrack::Create(frame.m_song, i - 1);
            CStream::Create(track, 1, CStream::RecordInTrack)->Append(CEvent(clip));
            selection.AddTrackToScope(i - 1);
        }
        selection.SetTickRange(0, 0xFFFFFF);
        for (int i = 2; i < argc; ++i)
            selection.SelectTrack(i - 1, 1);
        CCmdAudLouder* louder = new CCmdAudLouder;
        BenchCountStart();
        const auto start = std::chrono::steady_clock::now();
        const bool done = louder->Execute(&selection);
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        BenchCountStop();
        if (!done || !AddUndoAction(louder))
        {
            std::fprintf(stderr, "bench_audio_louder: Louder failed\n");
            return 1;
        }
        ClearUndoHistory();
    }
    CFileRef::OnExit();
    std::printf("Louder      : %6.1f s of audio in %2d clips in %7.3f s, real-time factor %7.1f\n",
                samples / 44100.0, argc - 2, took, samples / 44100.0 / took);
    return 0;
}
