// The records of the song's audio side: the audio chunk (33) holding the
// clips' audio bodies, the effect state (51) and the wave-velocity marker
// (52).
#include "seqeng/files/work/WorkSongRecords.h"

#include "audio/engine/archive/AudArchive.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkFile;

namespace
{
// Adds the clip of every Wave event of the song to the chunk being
// collected; false at the first the archive refuses.
bool AddSongClips(CSeq* song)
{
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            if (stream->GetAudEventCount() == 0)
                continue;
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent& event = stream->GetRefAt(i, nullptr);
                if (event.GetType() == CEvent::Wave && !CAudArchive::AddToChunk(event.GetAudEvent()))
                    return false;
            }
        }
    }
    return true;
}

bool SongHasClips(CSeq* song)
{
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            if (streams->GetAt(s)->GetAudEventCount() > 0)
                return true;
    }
    return false;
}
}

void ReadAudioChunkRecord(CWorkLoad& load)
{
    CAudArchive::ReadChunk(load.m_in.GetFile());
    load.m_in.Resync();
    FailOnAudioStatus(load);
}

void WriteAudioChunkRecord(CWorkWriter& out, CSeq* song)
{
    if (!out.IsOk() || !SongHasClips(song))
        return;
    // Without a chunk being collected the record is not begun, and the
    // first clip that the archive refuses makes the save fail.
    const bool created = CAudArchive::CreateChunk(out.GetFile()) != 0;
    const long lengthAt = created ? out.BeginRecord(RecAudioChunk) : -1;
    const bool added = AddSongClips(song);
    // Saving also ends the collection, so a failed save leaves no chunk
    // pending that would refuse the next one.
    const bool saved = created && CAudArchive::SaveChunk() != 0;
    out.FailOnShortWrite();
    if (!added || !saved)
        out.Fail(CSeq::WriteError);
    if (created)
        out.PatchRecordLength(lengthAt);
    MapAudioStatus(out.Result(), nullptr);
}

void ReadFxStateRecord(CWorkLoad& load)
{
    CSeqAudBridge* bridge = load.m_pSong->GetSeqAudBridge();
    const int read = bridge && bridge->ReadFxState(load.m_in.GetFile());
    load.m_in.Resync();
    if (!read)
        load.m_in.Fail(CSeq::EffectsLost);
}

void WriteFxStateRecord(CWorkWriter& out, CSeq* song)
{
    const long lengthAt = out.BeginRecord(RecFxState);
    if (!out.IsOk())
        return;
    // A plug-in state that cannot be had is a lack of memory; a write that
    // came short is not.
    CSeqAudBridge* bridge = song->GetSeqAudBridge();
    if ((!bridge || !bridge->WriteFxState(out.GetFile())) && !out.FailOnShortWrite())
        out.Fail(CSeq::OutOfMemory);
    out.PatchRecordLength(lengthAt);
}

void ReadWaveVelocityScaleRecord(CWorkLoad& load)
{
    const int32_t scale = load.m_in.I32();
    if (load.m_in.IsOk())
        load.m_context.m_lWaveVelocityScale = scale;
}

void WriteWaveVelocityScaleRecord(CWorkWriter& out, CSeq* song)
{
    out.Record(RecWaveVelocityScale, 4);
    out.I32(1);
}
