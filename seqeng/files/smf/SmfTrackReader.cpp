// CSmfFileReader: one track chunk, its channel messages and what its end
// leaves: notes closed, tracks muted and given their channel, and opening
// texts moved to the song's comments.
#include "seqeng/files/smf/SmfFileReader.h"

#include <climits>

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfEventCount.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
const int NoChannelYet = 16;
const int SeveralChannels = 17;
const int NoPort = 255;
const uint16_t OpenNoteDuration = 0xFFFF;
const long LongestDuration = 0xFFFF;

// Ends the note at index at time. A note longer than the 16-bit duration
// holds is kept at the longest duration rather than wrapped to a short one.
// false when the index holds no note.
bool EndNote(CStream* stream, int index, long time)
{
    if (index >= stream->GetLength())
        return false;
    long noteTime;
    CEvent& note = stream->GetRefAt(index, &noteTime);
    if (note.GetType() != CEvent::Note)
        return false;
    long duration = time - noteTime;
    if (duration > LongestDuration)
        duration = LongestDuration;
    note.SetDur(static_cast<uint16_t>(duration < 0 ? 0 : duration));
    return true;
}
}

bool CSmfFileReader::readTrack(uint32_t length)
{
    m_ullTime = 0;
    m_bRunning = 0;
    m_nPort = NoPort;
    m_nChanTracker = NoChannelYet;
    m_bSetup = true;
    m_bForceAutoSend = m_options.forceGmSystem != 0;
    m_lEarliest = INT_MAX;
    m_group.pending = false;
    m_group.bytes.clear();
    m_rpn.Reset();
    m_pLastLyricStream = nullptr;
    m_nLastLyric = -1;
    m_bUnframedBytes = false;

    const long start = m_in.GetPosition();
    const long long statedEnd = static_cast<long long>(start) + length;
    CountChunkMessages(m_in, statedEnd, m_anChunkMessages);
    bool endOfTrack = false;
    while (m_result == CSeq::Ok && !endOfTrack)
    {
        // A chunk that ends by its length without an end-of-track event;
        // lengths too small are tolerated by reading on.
        if (m_in.GetPosition() == statedEnd && isTrueChunkEnd())
            break;
        uint32_t delta;
        uint8_t byte;
        if (!m_in.ReadVarLen(&delta) || !m_in.ReadByte(&byte))
        {
            fail(CSeq::ReadError);
            break;
        }
        m_ullTime += delta;
        if (!m_options.generalMidiSmfs && m_ullTime != 0)
            m_bSetup = false;
        switch (byte)
        {
        case 0xF0:
            readSysx();
            break;
        case 0xF7:
            readSysxPacket();
            break;
        case 0xFF:
            storeSysxGroup();
            endOfTrack = readMeta();
            break;
        default:
            storeSysxGroup();
            readChannelMessage(byte);
            break;
        }
    }
    if (m_result != CSeq::Ok)
        return false;
    // After a byte that no message frames, the events that follow were read
    // in step only if the end-of-track event ends the chunk exactly at its
    // stated length. Otherwise they were read out of step, and the song
    // would hold other notes than the file, or none: the file cannot be read.
    if (m_bUnframedBytes && !(endOfTrack && m_in.GetPosition() == statedEnd))
    {
        fail(CSeq::ReadError);
        return false;
    }
    storeSysxGroup();
    // Bytes that a chunk holds after its end-of-track event are passed over,
    // so the next chunk is read from where its header really lies.
    if (endOfTrack && m_in.GetPosition() < statedEnd && statedEnd <= m_lDataEnd)
        m_in.Seek(static_cast<long>(statedEnd));
    if (m_result == CSeq::Ok)
        endChunk();
    return m_result == CSeq::Ok;
}

bool CSmfFileReader::isTrueChunkEnd()
{
    const long position = m_in.GetPosition();
    if (position >= m_lDataEnd)
        return true;
    char id[4];
    uint32_t length;
    bool end = m_in.ReadId(id) && m_in.ReadBE32(&length) && id[0] == 'M' && id[1] == 'T' && id[2] == 'r' &&
               id[3] == 'k' && static_cast<long long>(position) + 8 + length <= m_in.GetEnd();
    m_in.Seek(position);
    return end;
}

void CSmfFileReader::readChannelMessage(uint8_t byte)
{
    uint8_t first = byte;
    if (byte >= 0x80)
    {
        // System common and real-time bytes carry no data here. A system
        // common message may have data bytes in the wire protocol, which
        // a file does not frame.
        if (byte >= 0xF0)
        {
            if (byte <= 0xF5)
                m_bUnframedBytes = true;
            return;
        }
        m_bRunning = byte;
        const int chan = byte & 0x0F;
        if (m_nChanTracker == NoChannelYet)
            m_nChanTracker = chan;
        else if (m_nChanTracker != chan)
            m_nChanTracker = SeveralChannels;
        if (!m_in.ReadByte(&first))
        {
            fail(CSeq::ReadError);
            return;
        }
        if (first >= 0x80)
        {
            m_bUnframedBytes = true;
            return;
        }
    }
    if (m_bRunning == 0)
    {
        // A data byte before any status: its message's length is unknown.
        m_bUnframedBytes = true;
        return;
    }
    const int status = m_bRunning & 0xF0;
    const int chan = m_bRunning & 0x0F;
    uint8_t second = 0;
    if (status != 0xC0 && status != 0xD0 && !m_in.ReadByte(&second))
    {
        fail(CSeq::ReadError);
        return;
    }
    second &= 0x7F;
    CStream* stream = streamFor(trackNumberFor(chan));
    if (!stream)
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    const long time = now();
    switch (status)
    {
    case 0x80:
    case 0x90:
        readNote(stream, status, chan, first & 0x7F, second, time);
        break;
    case 0xA0:
    {
        CEvent event(CEvent::KeyAft, first, second);
        event.SetMidiChan(chan);
        event.SetTime(time);
        append(stream, event);
        break;
    }
    case 0xB0:
        readController(stream, chan, first, second, time);
        break;
    case 0xC0:
        readPatch(stream, chan, first, time);
        break;
    case 0xD0:
    {
        CEvent event(CEvent::ChanAft, first);
        event.SetMidiChan(chan);
        event.SetTime(time);
        append(stream, event);
        break;
    }
    default:
    {
        CEvent event(CEvent::Wheel);
        event.SetMidiChan(chan);
        event.SetTime(time);
        event.SetWheelLSB(first);
        event.SetWheelMSB(second);
        append(stream, event);
        break;
    }
    }
}

void CSmfFileReader::readNote(CStream* stream, int status, int chan, int key, int vel, long time)
{
    m_bSetup = false;
    noteEarliest(time);
    int index;
    if (status == 0x90 && vel > 0)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(chan);
        note.SetTime(time);
        note.SetKey(key);
        note.SetVel(vel);
        note.SetDur(OpenNoteDuration);
        if (append(stream, note))
            m_openNotes.Open(chan, key, stream->GetLength() - 1);
        return;
    }
    // A note-off with no note sounding has nothing to end. The song has no
    // event that only switches a note off, and a note of no length would
    // sound a note the file never plays: it is dropped.
    if (m_openNotes.TakeOldest(chan, key, &index))
        EndNote(stream, index, time);
}

void CSmfFileReader::readController(CStream* stream, int chan, int number, int value, long time)
{
    if (!m_rpn.TranslateIntoStream(time, chan, number, value, stream, stream->GetLength()))
        fail(CSeq::OutOfMemory);
}

void CSmfFileReader::readPatch(CStream* stream, int chan, int patch, long time)
{
    CEvent event(CEvent::Patch, -1, patch);
    event.SetMidiChan(chan);
    event.SetTime(time);
    // The bank selects are folded in and leave the stream whether or not a
    // note sounds, so that the patch change reads alike whichever order a
    // file gives the note-offs and program changes of one time. The open
    // notes and the last lyric after them move down with the stream (a
    // format 0 file gives each channel a stream of its own).
    int removed[2];
    if (!CInstrument::CombineBankAndPatch(event, stream, stream->GetLength(), 1, removed))
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    for (int position : removed)
    {
        if (position < 0)
            continue;
        m_openNotes.RemovedAt(position, m_nFormat == 0 ? chan : -1);
        if (m_pLastLyricStream == stream && m_nLastLyric > position)
            --m_nLastLyric;
    }
}

void CSmfFileReader::endChunk()
{
    // The chunk's runs of appends end here, so that the tracks' lengths
    // and the streams' observers are up to date from now on.
    for (const FilledStream& filled : m_filled)
        filled.stream->EndBulkAppend();
    const long time = now();
    // Every format closes what the chunk left open: a note left open would
    // keep the duration that marks it open, and a later chunk's note-off
    // would look for it in another track.
    closeOpenNotes(time);
    if (m_nFormat == 1)
    {
        CTrack* track = nullptr;
        if (m_pSeq->GetTracks()->Lookup(chunkTrackNumber(), &track) && track->GetStreams()->GetCount() > 0)
        {
            track->SetIsMute(track->GetStreams()->GetAt(0)->GetLength() == 0);
            if (m_nChanTracker < NoChannelYet)
                track->SetChan(m_nChanTracker);
        }
    }
    else if (m_nFormat == 0)
    {
        for (int chan = 0; chan < 16; ++chan)
        {
            CTrack* track = nullptr;
            if (!m_pSeq->GetTracks()->Lookup(chan, &track) || track->GetStreams()->GetCount() == 0)
                continue;
            track->SetIsMute(track->GetStreams()->GetAt(0)->GetLength() == 0);
            track->SetChan(chan);
        }
    }
    moveStartTextsToComments();
}

void CSmfFileReader::closeOpenNotes(long time)
{
    if (m_openNotes.GetCount() == 0)
        return;
    for (int chan = 0; chan < 16; ++chan)
    {
        for (int key = 0; key < 128; ++key)
        {
            int index;
            while (m_openNotes.TakeOldest(chan, key, &index))
            {
                if (CStream* stream = streamFor(trackNumberFor(chan)))
                    EndNote(stream, index, time);
            }
        }
    }
}

void CSmfFileReader::moveStartTextsToComments()
{
    // Only the tracks this chunk filled: whether a text at the start
    // belongs to the song or to the music is the chunk's own matter, and a
    // later chunk must not take a syllable sung at an earlier chunk's first
    // note. A format 0 file's one chunk fills every track.
    // A chunk of lyrics alone has no notes of its own: a syllable at its
    // start is sung with the music when the song's first note lies within
    // a beat.
    const long musicStart = m_ullFirstNote == UINT64_MAX ? INT_MAX : songTime(m_ullFirstNote);
    const long lyricsEarliest = m_lEarliest == INT_MAX ? musicStart : m_lEarliest;
    const CIntToTrackPtrDict* tracks = m_pSeq->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        if (m_nFormat != 0 && tracks->GetAt(t)->GetTrackNumber() != chunkTrackNumber())
            continue;
        const CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            int i = 0;
            while (i < stream->GetLength())
            {
                long time;
                const CEvent& event = stream->GetRefAt(i, &time);
                if (time > 0)
                    break;
                const bool move = (event.GetType() == CEvent::Text && m_lEarliest > 0) ||
                                  (event.GetType() == CEvent::Lyric && 0 + m_nPPQ < lyricsEarliest);
                if (!move)
                {
                    ++i;
                    continue;
                }
                CString* comments = m_pSeq->GetCommentsString();
                const int length = comments->GetLength();
                if (length > 0 && (*comments)[length - 1] != '\r' && (*comments)[length - 1] != '\n')
                    *comments += "\r\n";
                appendToComments(event.GetText());
                stream->RemoveAt(i);
            }
        }
    }
}
