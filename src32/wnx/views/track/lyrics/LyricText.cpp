/*
 * Turns a track's lyric events into editable text and writes edited text back as lyric events.
 * Going out, lyrics and notes are merged in time order, and a note without a lyric becomes a lone
 * "-" so that it keeps its place in the text. Coming back, the text is split into syllables, the
 * old lyrics are removed, and the syllables are dealt out to the notes in turn, a lone "-" passing
 * over one note. Both directions use the same slack to decide which notes count as one.
 */
#include "src32/wnx/views/track/lyrics/LyricText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/shell/errors/WaitCursor.h"

namespace {

bool isNote(const CEvent& event)
{
    return event.GetType() == CEvent::Note;
}

bool isLyric(const CEvent& event)
{
    return event.GetType() == CEvent::Lyric;
}

int ppqOf(CTrack* track)
{
    CSeq* song = track->GetParentSeq();
    return song && song->GetPPQ() > 0 ? song->GetPPQ() : 480;
}

// Notes closer together than this count as one (a chord or a grace note
// does not get a syllable of its own).
long slackOf(CTrack* track)
{
    // A sixteenth of a quarter note, rounded: 488 / 16 = 30 ticks at 480 per quarter.
    return (ppqOf(track) + 8) / 16;
}

struct Token
{
    long time;
    std::string text;
    bool placeholder;
};

// The lyrics and the uncovered notes of the track in time order.
std::vector<Token> readTokens(CTrack* track)
{
    // A note is held as pending until a later event shows whether a lyric belongs to it. With a
    // slack of 30, notes at 0 and 480 and a lyric at 480 give "-" at 0 and then the lyric, whether
    // the lyric comes before or after its note in the merged order.
    std::vector<Token> tokens;
    CIntToTrackPtrDict tracks;
    tracks.Add(track->GetTrackNumber(), track);
    CMultiStream merged(tracks);
    merged.Rebuild(0);
    const long slack = slackOf(track);
    bool haveToken = false;
    long lastTime = 0;
    bool pending = false;
    long pendingTime = 0;
    for (int n = 0; n < merged.GetLength(); ++n)
    {
        const CEvent event = merged.GetAt(n);
        const long t = event.GetTime();
        if (isNote(event))
        {
            if (pending)
            {
                // A note closer than the slack is part of the pending chord and is dropped; the
                // chord keeps the time of its first note.
                if (t >= pendingTime + slack)
                {
                    tokens.push_back({pendingTime, "-", true});
                    haveToken = true;
                    lastTime = pendingTime;
                    pendingTime = t;
                }
            }
            else if (!haveToken || t >= lastTime + slack)
            {
                // This is reached only by a note that lies at least the slack after the last
                // token; a nearer one is already covered by that token.
                pending = true;
                pendingTime = t;
            }
        }
        else if (isLyric(event))
        {
            // A lyric less than the slack after the pending note belongs to that note, so no
            // placeholder is made.
            if (pending && pendingTime + slack <= t)
                tokens.push_back({pendingTime, "-", true});
            pending = false;
            const char* text = event.GetText();
            tokens.push_back({t, text ? text : "", false});
            haveToken = true;
            lastTime = t;
        }
    }
    // The last note has no later event to settle it, so it is settled here.
    if (pending)
        tokens.push_back({pendingTime, "-", true});
    return tokens;
}

bool endsSentence(char c)
{
    return c == '!' || c == '.' || c == ':' || c == '?';
}

} // namespace

bool BuildLyricText(CTrack* track, std::string* text, std::vector<LyricSpan>* spans)
{
    text->clear();
    spans->clear();
    if (!track)
        return true;
    bool lyricEndedWithHyphen = false;
    for (const Token& token : readTokens(track))
    {
        size_t from = 0;
        while (from < token.text.size() && token.text[from] == ' ')
            ++from;
        // A syllable ending in a hyphen runs straight into the next, as in "A-ma-zing". Others are
        // parted by one space, or by two after a sentence end, as in "Amen.  Now". The separator
        // is added before first is taken, so it lies outside the spans.
        if (!text->empty() && !lyricEndedWithHyphen && text->back() != '\n')
        {
            const char before = text->back();
            text->push_back(' ');
            if (endsSentence(before))
                text->push_back(' ');
        }
        const int first = static_cast<int>(text->size());
        const std::string& source = token.text;
        for (size_t i = from; i < source.size(); ++i)
        {
            const char c = source[i];
            if (c == '\r')
                continue;
            // The edit control needs carriage return and line feed for a break, while the events
            // may hold a bare line feed.
            if (c == '\n')
            {
                *text += "\r\n";
                continue;
            }
            // Of a run of spaces only the last is kept, and none at the end or before a line
            // break.
            if (c == ' ' && (i + 1 == source.size() || source[i + 1] == ' ' || source[i + 1] == '\r' ||
                             source[i + 1] == '\n'))
                continue;
            text->push_back(c);
            // Both bytes of a double-byte character are copied together, so the second is not
            // tested as a character of its own.
            if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < source.size())
                text->push_back(source[++i]);
        }
        int end = static_cast<int>(text->size());
        // One closing line break is kept out of the span: "love" with a break after it fills 6
        // characters from 0, but its span ends at 4.
        if (end - first >= 2 && text->compare(end - 2, 2, "\r\n") == 0)
            end -= 2;
        if (static_cast<int>(text->size()) > first)
            spans->push_back({token.time, first, end});
        // A placeholder leaves the flag as it was, so "A-", a note without a lyric and "ma" give
        // "A--ma", which splits back into "A-", "-" and "ma".
        if (!token.placeholder)
            lyricEndedWithHyphen = !source.empty() && source.back() == '-';
        // On this failure text and spans still hold what was built so far, already past the limit.
        if (static_cast<int>(text->size()) > kLyricTextLimit)
            return false;
    }
    return true;
}

std::vector<std::string> SplitLyricSyllables(const std::string& text)
{
    // "A-ma-zing grace" gives "A-", "ma-", "zing" and "grace"; the hyphen stays with the syllable
    // it ends. Empty pieces are dropped, so several spaces in a row act as one, and a line break
    // before the first syllable is lost.
    std::vector<std::string> syllables;
    std::string current;
    auto finish = [&] {
        if (!current.empty())
            syllables.push_back(current);
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r')
            continue;
        if (c == ' ')
        {
            finish();
        }
        else if (c == '-')
        {
            current.push_back(c);
            finish();
        }
        else if (c == '\n')
        {
            // The line break belongs to the syllable before it, even one
            // already ended by a space or a hyphen.
            if (current.empty() && !syllables.empty())
                syllables.back().push_back('\n');
            else if (!current.empty())
            {
                current.push_back('\n');
                finish();
            }
        }
        else
        {
            current.push_back(c);
            if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size())
                current.push_back(text[++i]);
        }
    }
    finish();
    return syllables;
}

LyricWriteResult WriteLyricText(CTrack* track, const std::string& text)
{
    if (!track)
        return LyricWriteResult::Written;
    CSeq* song = track->GetParentSeq();
    CStreamPtrArray* streams = track->GetStreams();
    // Lyrics written into a linked clip would show in every copy of it.
    CStream* own = nullptr;
    // One linked stream is enough to send all the new lyrics to a stream of their own. It is made
    // before the old lyrics are touched, so a failure here leaves them in place.
    for (int i = 0; i < streams->GetCount(); ++i)
        if (streams->GetAt(i)->IsLinked())
        {
            own = CStream::Create(track, 0, CStream::RecordInTrack);
            if (!own)
                return LyricWriteResult::OutOfMemory;
            break;
        }
    const std::vector<std::string> syllables = SplitLyricSyllables(text);

    CPauser pause(song);
    CWaitCursor wait;
    // Both loops run backwards, so a removal does not shift the entries still to be visited. A
    // stream left empty is destroyed, except the new one and the last one of the track, which may
    // be needed as targets.
    for (int s = streams->GetCount() - 1; s >= 0; --s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = stream->GetLength() - 1; i >= 0; --i)
            if (isLyric(stream->GetAt(i)))
                stream->RemoveAt(i);
        if (stream->GetLength() == 0 && stream != own && streams->GetCount() > 1)
            CStream::Destroy(stream);
    }

    const long slack = slackOf(track);
    const long quarter = ppqOf(track);
    CIntToTrackPtrDict tracks;
    tracks.Add(track->GetTrackNumber(), track);
    CMultiStream merged(tracks);
    // The merge is built after the removals, so it refers only to streams that still exist.
    merged.Rebuild(0);
    long t = 0;
    bool first = true;
    for (const std::string& syllable : syllables)
    {
        CStream* target = nullptr;
        bool found = false;
        // Starting a full slack after the last time used gives a chord one syllable. With 480
        // ticks per quarter and notes at 0, 10 and 480, three syllables land at 0, 480 and, with
        // no note left, 960.
        for (int n = merged.IndexForTimeGE(first ? 0 : t + slack); n < merged.GetLength(); ++n)
        {
            if (!isNote(merged.GetAt(n)))
                continue;
            int index = 0;
            merged.GetAt(n, &target, &index);
            t = merged.GetAt(n).GetTime();
            found = true;
            break;
        }
        if (!found)
        {
            // Past the last note the syllables follow a quarter note apart; in a track without
            // notes the first stands at 0.
            if (!first)
                t += quarter;
            target = track->FindStreamNearTime(t);
        }
        if (own)
            target = own;
        // This comes before the test for "-", so a leading placeholder also uses up the first
        // note.
        first = false;
        if (syllable == "-")
            continue;
        // A failure from here on leaves the syllables already inserted in the track, with the old
        // lyrics gone.
        if (!target)
            return LyricWriteResult::OutOfMemory;
        CEvent lyric(CEvent::Lyric, syllable.c_str());
        lyric.SetTime(t);
        if (!target->InsertAt(target->IndexForTimeGE(t), lyric))
            return LyricWriteResult::OutOfMemory;
        // The insertion shifted the indexes, so the merge is refreshed from t on before the next
        // search.
        merged.Rebuild(t);
    }
    return LyricWriteResult::Written;
}
