// The current version's writer: the song-wide records, each track with its
// clips, the banks, the effect state and the end record.
#include "seqeng/files/work/WorkFileWriters.h"

#include "seqeng/files/work/WorkEventRecords.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkSongRecords.h"
#include "seqeng/files/work/WorkTrackRecords.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

// Writes a song as a work file of the current version and holds the header that both versions
// share. The header leads because the loader chooses by its version word; song-wide records
// follow, then each track's properties ahead of its clips. The end record must come last, since
// the loader stops reading there. Output and failures pass through one writer, whose state is
// tested before each track and each clip.
void WriteWorkFileHeader(CWorkWriter& out, int version)
{
    out.Write(WorkFile::Magic, sizeof WorkFile::Magic);
    out.U8(WorkFile::MagicEnd);
    out.U16(static_cast<unsigned>(version));
}

void WriteWorkFileV3(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    CWorkWriter out(file, result);
    WriteWorkFileHeader(out, WorkFile::VersionCurrent);
    WritePpqRecord(out, song);
    WriteSettingsRecord(out, song);
    WriteInfoAndBagRecords(out, song);
    WriteCommentsRecord(out, song);
    WriteAudioChunkRecord(out, song);
    WriteMarkMidiRecord(out, song);
    WriteTempoRecord(out, song);
    WriteMeterKeyRecord(out, song);
    WriteSmpteRecord(out, song);
    WriteMetronomeRecord(out, song);
    WriteMidiEchoRecord(out, song, false);
    WriteMarkersRecord(out, song);
    WriteOutputPropsRecord(out, song);
    WriteSyncPortRecord(out, song);

    // One table serves the whole file, so clips that share their events get the same id even when
    // they lie on different tracks.
    CClipIds ids;
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount() && out.IsOk(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        WriteTrackPropsRecord(out, track);
        WriteBankSelMethodRecord(out, track);
        WritePercLayoutRecord(out, track);
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount() && out.IsOk(); ++s)
            WriteStreamRecord(out, track, streams->GetAt(s), ids);
    }

    WriteSysxBankRecords(out, song);
    WriteFxStateRecord(out, song);
    WriteWaveVelocityScaleRecord(out, song);
    WriteSoundFontRecords(out, song);
    out.U8(WorkFile::RecEnd);
}
