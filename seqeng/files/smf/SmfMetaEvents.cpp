// CSmfFileReader: meta events. The first chunk of a file speaks for the song
// (title, comments, markers); later chunks name their tracks and keep their
// texts as events.
#include "seqeng/files/smf/SmfFileReader.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfMetaTypes.h"
#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

// Builds the result in a second string, since a lone CR or LF grows to two characters. A pair is
// two different break characters, so "\n\n" stays two breaks, and "\n\r\n" is one pair and one
// single, also two breaks.
void NormalizeLineBreaks(std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c != '\r' && c != '\n')
        {
            out += c;
            continue;
        }
        out += "\r\n";
        // The other half of a CR LF or LF CR pair belongs to this break.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
            ++i;
    }
    text.swap(out);
}

// Handles one meta event after its FF byte and returns true just for end of track. A false return
// does not mean success: read errors are put in m_result through fail, which keeps the first one.
bool CSmfFileReader::readMeta()
{
    uint8_t type;
    if (!m_in.ReadByte(&type))
    {
        fail(CSeq::ReadError);
        return false;
    }
    const bool firstChunk = m_nChunk < 0;
    const long time = now();
    std::string text;
    switch (type)
    {
    case MetaText:
        if (!readText(&text))
            break;
        // Time 0 is tested first, so a text at the start of any chunk joins the comments, even
        // when the caller collects song texts.
        if (time == 0)
            appendToComments(text);
        else if (firstChunk && m_pSongTexts)
            m_pSongTexts->push_back({time, text});
        else if (firstChunk)
            addMarker(text, 0, time);
        else
            addTextEvent(text, time);
        break;
    case MetaCopyright:
        if (!readText(&text))
            break;
        *m_pSeq->GetCopyrightString() += text.c_str();
        m_pSeq->SetCommentsPopupOnFileOpen(1);
        break;
    case MetaName:
        if (readText(&text))
            readName(text);
        break;
    case MetaInstrument:
    case MetaMarker:
    case MetaCuePoint:
        if (!readText(&text))
            break;
        // A cue point becomes a locked marker, the other two an unlocked one; in later chunks all
        // three become plain text events and the difference is lost.
        if (firstChunk)
            addMarker(text, type == MetaCuePoint, time);
        else
            addTextEvent(text, time);
        break;
    case MetaLyric:
        if (readText(&text))
            readLyric(text);
        break;
    case MetaChannelPrefix:
    case MetaPort:
        // Both types carry one byte and set m_nPort, but a channel prefix never reaches the
        // track's own port.
        readPort(type == MetaPort);
        break;
    case MetaEndOfTrack:
    {
        uint8_t length;
        if (!m_in.ReadByte(&length))
            fail(CSeq::ReadError);
        return true;
    }
    case MetaTempo:
    case MetaSmpteOffset:
    case MetaTimeSignature:
    case MetaKeySignature:
        readConductorEvent(type);
        break;
    case MetaSequencerSpecific:
    {
        uint32_t length;
        if (!m_in.ReadVarLen(&length))
        {
            fail(CSeq::ReadError);
            break;
        }
        // Just a three-byte event can hold the mark looked for below; data of any other length is
        // passed over whole, so that the next event is read from its start.
        if (length != 3)
        {
            if (!m_in.Skip(length))
                fail(CSeq::ReadError);
            break;
        }
        uint8_t data[3];
        if (!m_in.Read(data, 3))
            fail(CSeq::ReadError);
        else if (data[0] == 0 && data[1] == 0 && data[2] == 0x41)
            m_pSeq->SetMarkMIDI(1);
        break;
    }
    default:
        readText(&text); // skipped
        break;
    }
    return false;
}

bool CSmfFileReader::readText(std::string* text)
{
    uint32_t length;
    // The length comes from the file, so it is held against the bytes left before the string is
    // sized by it; a damaged length then ends in ReadError instead of a huge allocation.
    if (!m_in.ReadVarLen(&length) || length > static_cast<uint32_t>(m_in.BytesLeft()))
    {
        fail(CSeq::ReadError);
        return false;
    }
    text->resize(length);
    if (length > 0 && !m_in.Read(&(*text)[0], length))
    {
        fail(CSeq::ReadError);
        return false;
    }
    // Texts are held up to their first NUL.
    text->resize(std::char_traits<char>::length(text->c_str()));
    return true;
}

bool CSmfFileReader::readFixed(uint8_t* data, unsigned count)
{
    // The length byte of the fixed-size meta events is passed over.
    uint8_t length;
    if (m_in.ReadByte(&length) && m_in.Read(data, count))
        return true;
    fail(CSeq::ReadError);
    return false;
}

void CSmfFileReader::readName(const std::string& text)
{
    // Later chunks name both their track and its stream. In format 0 the track follows the running
    // channel, which counts as 0 while no status has been met.
    if (m_nChunk >= 0)
    {
        CTrack* track = nullptr;
        CStream* stream = streamFor(trackNumberFor(runningChan()), &track);
        if (!stream)
        {
            fail(CSeq::OutOfMemory);
            return;
        }
        track->SetName(text.c_str());
        stream->SetName(text.c_str());
        return;
    }
    // Names of the first chunk fill the title, then the subtitle, then the comments. The title
    // goes by a flag, so even an empty first name uses it up; the subtitle goes by its content, so
    // an empty second name leaves it open for the third.
    if (!m_bTitleTaken)
    {
        *m_pSeq->GetTitleString() = text.c_str();
        m_bTitleTaken = true;
    }
    else if (m_pSeq->GetSubTitleString()->IsEmpty())
    {
        *m_pSeq->GetSubTitleString() += text.c_str();
    }
    else
    {
        appendToComments(text);
    }
}

void CSmfFileReader::readLyric(std::string text)
{
    if (m_options.rolandStyleLyrics)
    {
        // The file ends a syllable that goes on in the next with nothing, a
        // word with a space; the song ends the first with a hyphen.
        std::string plain;
        // Hyphens of the file are dropped first, so that those left in the song mark syllables
        // that go on.
        for (char c : text)
            if (c != '-')
                plain += c;
        text.swap(plain);
        // Examples: "la" becomes "la-", "la " becomes "la", and a closing CR becomes LF. This must
        // come before the line break test below, which then sees a lone CR as LF.
        if (!text.empty())
        {
            const char last = text.back();
            if (last == '\r')
                text.back() = '\n';
            else if (last == ' ')
                text.pop_back();
            else if (last != '\n')
                text += '-';
        }
    }
    // Such a break never becomes an event of its own; with no earlier lyric to take it, it is
    // dropped.
    if (text.size() == 1 && (text[0] == '\r' || text[0] == '\n'))
    {
        // A line break of its own ends the lyric before it.
        if (m_pLastLyricStream && m_nLastLyric >= 0 && m_nLastLyric < m_pLastLyricStream->GetLength())
        {
            // GetAt's event is changed as a local copy, so SetAt has to put it back into the
            // stream.
            CEvent lyric = m_pLastLyricStream->GetAt(m_nLastLyric);
            const std::string joined = std::string(lyric.GetText()) + text;
            lyric.SetText(joined.c_str());
            m_pLastLyricStream->SetAt(m_nLastLyric, lyric);
        }
        return;
    }
    // In the first chunk of a format 0 file the lyrics go to the track chosen in the options,
    // since the running channel says nothing about where they belong.
    const int number = m_nChunk < 0 && m_nFormat == 0 ? m_options.lyricTrack : trackNumberFor(runningChan());
    CStream* stream = streamFor(number);
    if (!stream)
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    CEvent lyric(CEvent::Lyric, text.c_str());
    lyric.SetTime(now());
    if (!append(stream, lyric))
        return;
    // Remembered for a line break that may follow; the index is that of the event just appended,
    // the last in the stream.
    m_pLastLyricStream = stream;
    m_nLastLyric = stream->GetLength() - 1;
}

void CSmfFileReader::addMarker(const std::string& text, int locked, long time)
{
    m_markers.push_back({text, locked, time});
}

// Turns the waiting markers into map entries in the order they were read. A failed Add stops the
// loop, and the markers placed before it stay in the map.
void CSmfFileReader::placeMarkers()
{
    CMarkerMap* markers = m_pSeq->GetMarkerMap();
    for (const PendingMarker& pending : m_markers)
    {
        CMarker marker(0, pending.locked, pending.text.c_str());
        markers->SetTickTime(marker, pending.time);
        if (!markers->Add(marker))
        {
            fail(CSeq::OutOfMemory);
            return;
        }
    }
}

void CSmfFileReader::addTextEvent(const std::string& text, long time)
{
    CStream* stream = streamFor(trackNumberFor(runningChan()));
    if (!stream)
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    CEvent event(CEvent::Text, text.c_str());
    event.SetTime(time);
    append(stream, event);
}

void CSmfFileReader::readPort(bool cable)
{
    uint8_t data;
    if (!readFixed(&data, 1))
        return;
    m_nPort = data;
    // The port number is kept at any time, but the track is given it just by a port event at time
    // 0, so a later change leaves the track's port alone.
    if (!cable || now() != 0)
        return;
    // Format 0 files have one track per channel: the port goes to the
    // chunk's one channel, when it has one.
    const int number = m_nFormat == 0 ? m_nChanTracker : chunkTrackNumber();
    // The tracker holds 16 for no channel yet and 17 for several; neither names a single track
    // that could take the port.
    if (m_nFormat == 0 && number > 15)
        return;
    CTrack* track = nullptr;
    if (!streamFor(number, &track))
    {
        fail(CSeq::OutOfMemory);
        return;
    }
    track->SetPort(data);
}

void CSmfFileReader::appendToComments(std::string text)
{
    CString* comments = m_pSeq->GetCommentsString();
    NormalizeLineBreaks(text);
    // The separator goes in only between texts, so the comments do not open with an empty line. It
    // is added after the line breaks are normalized and passes through the character conversion
    // with the text.
    if (!comments->IsEmpty())
        text.insert(0, "\r\n");
    // Comments come in the DOS character set of the files of their day.
    if (!text.empty())
        OemToCharA(&text[0], &text[0]);
    *comments += text.c_str();
}
