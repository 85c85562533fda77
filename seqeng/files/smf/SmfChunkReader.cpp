// CSmfFileReader: the header, the loop over the chunks, where an event goes
// and how file ticks become song ticks.
#include "seqeng/files/smf/SmfFileReader.h"

#include <climits>
#include <cstring>

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfFirstNote.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
// A MIDI file may carry 128 bytes of other data in front of its header.
const long PrefixBytes = 128;
const unsigned long HeaderLength = 6;
// A MIDI file plays at 120 BPM until its first tempo event.
const int FileDefaultBPM = 12000;

bool IsId(const char id[4], const char* expected)
{
    return std::memcmp(id, expected, 4) == 0;
}
}

CSmfFileReader::CSmfFileReader(CSmfByteReader& in, CSeq* song, long dataEnd)
    : m_in(in),
      m_pSeq(song),
      m_options(GetSmfOptions()),
      m_lDataEnd(dataEnd),
      m_result(CSeq::Ok),
      m_nFormat(0),
      m_uDivision(0),
      m_nPPQ(0),
      m_bTitleTaken(false),
      m_nNextBank(0),
      m_nChunk(-1),
      m_nChunkCount(0),
      m_ullFirstNote(UINT64_MAX),
      m_pSongTexts(nullptr),
      m_anChunkMessages{},
      m_ullTime(0),
      m_bRunning(0),
      m_nPort(255),
      m_nChanTracker(16),
      m_bSetup(true),
      m_bForceAutoSend(false),
      m_lEarliest(0),
      m_group{false, 0, false, false, {}},
      m_pLastLyricStream(nullptr),
      m_nLastLyric(-1)
{
    for (CachedTrack& cached : m_cache)
        cached = CachedTrack{-1, nullptr, nullptr};
}

CSmfFileReader::~CSmfFileReader()
{
    // Back to the capacity the count needs (when auto-shrink was on), the
    // room reserved ahead given back; on success and failure alike.
    for (const FilledStream& filled : m_filled)
        filled.stream->SetAutoShrink(static_cast<CStream::EAutoShrink>(filled.autoShrink));
}

CSeq::FileResult CSmfFileReader::Read()
{
    if (readHeader())
        readChunks();
    return m_result;
}

bool CSmfFileReader::readHeader()
{
    const long start = m_in.GetPosition();
    char id[4];
    uint32_t length = 0;
    bool found = m_in.ReadId(id) && m_in.ReadBE32(&length) && IsId(id, "MThd") && length >= HeaderLength;
    if (!found)
        found = m_in.Seek(start + PrefixBytes) && m_in.ReadId(id) && m_in.ReadBE32(&length) && IsId(id, "MThd") &&
                length >= HeaderLength;
    if (!found)
    {
        fail(CSeq::BadFormat);
        return false;
    }
    unsigned format, count, division;
    if (!m_in.ReadBE16(&format) || !m_in.ReadBE16(&count) || !m_in.ReadBE16(&division) ||
        !m_in.Skip(length - HeaderLength))
    {
        fail(CSeq::ReadError);
        return false;
    }
    // A division of 0 cannot time anything (every time would be divided by
    // it): no usable MIDI file.
    if (format > 2 || division == 0)
    {
        fail(CSeq::BadFormat);
        return false;
    }
    m_nFormat = static_cast<int>(format);
    m_pSeq->SetFileType(format == 0 ? CSeq::MidiFile0 : CSeq::MidiFile1);
    m_uDivision = division;
    m_pSeq->SetPPQ(CSeq::FixPPQ(static_cast<int>(division)));
    m_nPPQ = m_pSeq->GetPPQ();
    m_nChunkCount = static_cast<int>(count);
    if (!m_pSeq->GetTempoMap()->Add(CTempo(0, FileDefaultBPM)))
    {
        fail(CSeq::OutOfMemory);
        return false;
    }
    m_ullFirstNote = FindFirstNoteTime(m_in, m_nChunkCount);
    return true;
}

void CSmfFileReader::readChunks()
{
    int last = m_nChunkCount - 1; // the header's count less 1, raised with c
    m_nChunk = -1;
    while (m_nChunk < last && m_result == CSeq::Ok)
    {
        char id[4];
        uint32_t length;
        if (!m_in.ReadId(id) || !m_in.ReadBE32(&length))
        {
            fail(CSeq::ReadError);
            break;
        }
        if (!IsId(id, "MTrk"))
        {
            if (!m_in.Skip(length))
                fail(CSeq::ReadError);
            continue;
        }
        if (!readTrack(length))
        {
            m_result = CSeq::ReadError;
            break;
        }
        if (m_nChunk == -1)
        {
            // A first chunk with events of its own keeps track 0; the next
            // chunk then goes to track 1 and still every counted chunk is read.
            CTrack* first = nullptr;
            if (m_pSeq->GetTracks()->Lookup(0, &first) && first->GetLength() > 0)
            {
                ++m_nChunk;
                ++last;
            }
        }
        ++m_nChunk;
    }
    if (m_result == CSeq::Ok)
        applyConductorEvents();
    if (m_result == CSeq::Ok)
        placeMarkers();
    if (m_result == CSeq::Ok)
        takeSetupValues();
    // A file that names no title leaves the song without one, so that
    // saving it does not add the new song's title it never had.
    if (m_result == CSeq::Ok && !m_bTitleTaken)
        *m_pSeq->GetTitleString() = "";
}

long CSmfFileReader::songTime(uint64_t fileTime) const
{
    // 64 bits all through: a time that would pass the largest song time is
    // held there (times beyond 2^40 ticks do so at any division).
    const uint64_t limit = 1ULL << 40;
    uint64_t time = fileTime < limit ? fileTime : limit;
    if (static_cast<unsigned>(m_nPPQ) != m_uDivision)
        time = time * static_cast<unsigned>(m_nPPQ) / m_uDivision;
    return time > CEvent::MaxTime ? static_cast<long>(CEvent::MaxTime) : static_cast<long>(time);
}

CStream* CSmfFileReader::streamFor(int number, CTrack** pTrack)
{
    if (number < 0)
        return nullptr;
    CachedTrack& cached = m_cache[number & 15];
    if (cached.number != number)
    {
        CTrack* track = nullptr;
        if (!m_pSeq->GetTracks()->Lookup(number, &track))
            track = CTrack::Create(m_pSeq, number);
        if (!track)
            return nullptr;
        CStream* stream = track->GetStreams()->GetCount() > 0
                              ? track->GetStreams()->GetAt(0)
                              : CStream::Create(track, 1, CStream::RecordInTrack);
        if (!stream || !startFilling(stream, number))
            return nullptr;
        cached = CachedTrack{number, track, stream};
    }
    makeRoom(cached.stream);
    if (pTrack)
        *pTrack = cached.track;
    return cached.stream;
}

bool CSmfFileReader::startFilling(CStream* stream, int number)
{
    for (const FilledStream& filled : m_filled)
        if (filled.stream == stream)
            return true;
    m_filled.push_back(FilledStream{stream, stream->GetAutoShrink()});
    stream->SetAutoShrink(CStream::AutoShrinkOff);
    // Format 0 gives each channel a track; the other formats give the whole
    // chunk one. The messages are about the events to come: a note is one
    // message kept (its note-off ends it), a controller of an RPN one of
    // four. Too little room is grown later, too much given back at the end;
    // a reserve that fails leaves the array to grow as it fills.
    if (stream->GetLength() > 0)
        return true;
    long long messages = 0;
    if (m_nFormat != 0)
        for (int count : m_anChunkMessages)
            messages += count;
    else if (number >= 0 && number < 16)
        messages = m_anChunkMessages[number];
    stream->Reserve(messages < INT_MAX ? static_cast<int>(messages) : INT_MAX);
    return true;
}

void CSmfFileReader::makeRoom(CStream* stream)
{
    // An array holds fewer events than its capacity (it always keeps a free
    // slot).
    const int count = stream->GetLength();
    if (count < stream->GetCapacity() - 1)
        return;
    // Doubling copies each event a few times at most over the whole file,
    // where growing by the array's own step would copy the array again every
    // 256 events. A reserve that fails (or a count beyond the largest array)
    // leaves the step growth to the insert.
    stream->Reserve(count < INT_MAX / 2 ? 2 * count : INT_MAX);
}

bool CSmfFileReader::append(CStream* stream, const CEvent& event)
{
    if (stream->BulkAppend(event))
        return true;
    fail(CSeq::OutOfMemory);
    return false;
}
