/*
 * Splits a recorded take by copying its events, in order, into streams made on demand, at most one
 * per MIDI channel. The take itself is left untouched until the copying loop has ended; then it is
 * either destroyed whole or loses just the leading events that were copied. The wait cursor and a
 * status line cover the work, and a complete split also makes the destination tracks audible
 * again.
 */
#include "src32/wnx/shell/transport/SplitTakeByChannel.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// With 2 here, events 0 and 1 are inserted and event 2 is refused as if the insertion had failed;
// a negative value never refuses.
int s_failAfter = -1;

// The stream of the channel's track that receives its events, made with
// its track on the channel's first event; null when that fails.
CStream* streamForChannel(CSeq* song, int channel, CStream* (&made)[16], CStreamPtrList& list)
{
    // The cache goes by channel, not by track: two channels that the table maps to one track still
    // get a stream each.
    if (made[channel])
        return made[channel];
    const int number = song->GetChan2Track()->m_abTrack[channel];
    CTrack* track = LookupTrack(number, song);
    if (!track)
    {
        track = CTrack::Create(song, number);
        if (!track)
            return nullptr;
        track->SetChan(channel);
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    }
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    if (!stream)
        return nullptr;
    if (!list.InsertAt(-1, stream))
    {
        // The list did not take the stream, so it is destroyed here, before made[] could remember
        // it.
        CStream::Destroy(stream);
        return nullptr;
    }
    made[channel] = stream;
    return stream;
}

} // namespace

void SetSplitInsertFailureAfter(int n)
{
    s_failAfter = n;
}

bool SplitTakeByChannel(CStream* take, CStreamPtrList& list)
{
    CSeq* song = take ? take->GetParentSeq() : nullptr;
    if (!song)
        return false;
    CWaitCursor wait;
    ShowStatusLine(LoadStringPtr(g_hInstance, IDS_SPLITTING_BY_CHANNEL));

    CStream* made[16] = {};
    const int count = take->GetLength();
    int moved = 0;
    for (; moved < count; ++moved)
    {
        const CEvent event = take->GetAt(moved);
        // Events that carry no channel go along with channel 0.
        const int channel = event.HasMidiChan() ? event.GetMidiChan() : 0;
        CStream* stream = streamForChannel(song, channel, made, list);
        const bool refused = s_failAfter >= 0 && moved >= s_failAfter;
        if (!stream || refused || !stream->InsertAt(stream->IndexForTimeGT(event.GetTime()), event))
            break;
    }

    // The loop leaves moved at the index of the event that failed: a failure at event 3 means
    // events 0 to 2 are cut from the take. An empty take counts as complete and is destroyed
    // without any stream being made.
    const bool all = moved == count;
    if (all)
        CStream::Destroy(take);
    else
    {
        // What was moved is in its new stream; the take keeps the rest.
        if (moved > 0)
            take->RemoveAt(0, moved);
        ErrorBoxId(IDS_OUT_OF_MEMORY);
    }
    ShowStatusLine(nullptr);
    if (all)
    {
        // Covers the whole table, including channels without events in this take; numbers without
        // a track are skipped.
        const CSeqChan2Track* table = song->GetChan2Track();
        for (int channel = 0; channel < 16; ++channel)
            if (CTrack* track = LookupTrack(table->m_abTrack[channel], song))
            {
                track->SetIsMute(0);
                track->SetIsArchived(0);
            }
    }
    return all;
}
