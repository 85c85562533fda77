// The older version's writer. It keeps one clip per track: each track's
// clips are merged into a scratch stream, which goes out as packed events
// (record 2) when they fit, else encoded (record 18).
#include "seqeng/files/work/WorkFileWriters.h"

#include <climits>

#include "seqeng/files/work/WorkEventRecords.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkSongRecords.h"
#include "seqeng/files/work/WorkTrackRecords.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
// A song of one track with one stream, freed with the object.
class CScratchSong
{
public:
    CScratchSong() : m_pSong(CSeq::Create()), m_pTrack(nullptr), m_pStream(nullptr)
    {
        m_pTrack = m_pSong ? CTrack::Create(m_pSong, 1) : nullptr;
        m_pStream = m_pTrack ? CStream::Create(m_pTrack, 1, CStream::RecordInTrack) : nullptr;
    }
    ~CScratchSong() { CSeq::Destroy(m_pSong); }

    bool IsMade() const { return m_pStream != nullptr; }
    // The track's clips merged in time order into the scratch stream, under
    // the track's number; false when memory is short.
    bool Merge(const CTrack* track)
    {
        m_pStream->RemoveAll();
        m_pTrack->SetTrackNumber(track->GetTrackNumber());
        const CStreamPtrArray* streams = track->GetStreams();
        // Room for every event at once: a track of many clips (a loop made
        // of linked copies) would otherwise regrow the array clip by clip.
        long long total = 0;
        for (int s = 0; s < streams->GetCount(); ++s)
            total += streams->GetAt(s)->GetLength();
        m_pStream->SetAutoShrink(CStream::AutoShrinkOff);
        bool merged = total <= INT_MAX && m_pStream->Reserve(static_cast<int>(total));
        for (int s = 0; s < streams->GetCount() && merged; ++s)
        {
            const CStream* stream = streams->GetAt(s);
            if (stream->GetLength() > 0 && !m_pStream->MergeFrom(*stream, stream->GetLength(), 0))
                merged = false;
        }
        m_pStream->SetAutoShrink(CStream::AutoShrinkOn);
        if (merged)
            m_pStream->TemporalSort();
        return merged;
    }
    const CTrack* GetTrack() const { return m_pTrack; }
    const CStream* GetStream() const { return m_pStream; }

private:
    CScratchSong(const CScratchSong&) = delete;
    CScratchSong& operator=(const CScratchSong&) = delete;

    CSeq* m_pSong;
    CTrack* m_pTrack;
    CStream* m_pStream;
};
}

void WriteWorkFileV2(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    CWorkWriter out(file, result);
    CScratchSong scratch;
    if (!scratch.IsMade())
    {
        out.Fail(CSeq::OutOfMemory);
        return;
    }
    WriteWorkFileHeader(out, WorkFile::VersionOlder);
    WritePpqRecord(out, song);
    WriteSettingsRecord(out, song);
    WriteInfoAndBagRecords(out, song);
    WriteCommentsRecord(out, song);
    WriteKindNamesRecord(out);
    WriteMarkMidiRecord(out, song);
    WriteTempoRecord(out, song);
    WriteMeterOldRecord(out, song);
    WriteMeterKeyRecord(out, song);
    WriteSmpteRecord(out, song);
    WriteMetronomeOldRecord(out, song);
    WriteMidiEchoRecord(out, song, true);
    WriteMarkersRecord(out, song);
    WriteOutputPropsRecord(out, song);

    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount() && out.IsOk(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        WriteTrackPropsOldRecords(out, track);
        if (!out.IsOk())
            break;
        if (!scratch.Merge(track))
        {
            out.Fail(CSeq::OutOfMemory);
            break;
        }
        WriteTrackEventsRecord(out, scratch.GetTrack(), scratch.GetStream());
        WriteTrackSettingsOldRecords(out, track);
        WritePercLayoutRecord(out, track);
    }

    WriteSysxBankRecordsOld(out, song);
    out.U8(WorkFile::RecEnd);
}
