/*
 * Rebuilds the song's tempo map from the spacing of a reference clip's events and moves the other
 * clips' events onto the resulting beat grid. Prompt picks the reference and runs the command on a
 * selection of the rest; Prepare has the tempo map duplicated, since DoIt rewrites it. DoIt leaves
 * the beat length in m_beat, which Visit then combines with the reference's times to remap one
 * stream at a time.
 */
#include "src32/wnx/edit/timing/CmdFitToReference.h"

#include <memory>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/timing/TimingIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "util/module/MulDiv32.h"

namespace {

// a × b ÷ c rounded to the nearest integer.
long mulDivRounded(long a, long b, long c)
{
    // Half the divisor is added away from zero, so 7 × 1 ÷ 2 gives 4 and -7 × 1 ÷ 2 gives -4. The
    // rounding needs a positive c.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<long>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

bool CCmdFitToReference::Prompt(CSelection* selection)
{
    if (!selection || !selection->GetSeq())
        return false;
    CWaitCursor wait;
    CSeq* song = selection->GetSeq();
    m_reference = nullptr;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount() && !m_reference; ++t)
    {
        CTrack* track = tracks->GetAt(t);
        for (int c = 0; c < track->GetStreams()->GetCount() && !m_reference; ++c)
            if (selection->IsStreamSelected(track->GetStreams()->GetAt(c)))
                m_reference = track->GetStreams()->GetAt(c);
    }
    if (!m_reference)
        return false;
    std::unique_ptr<CTrkEvtSelection> everything(new CTrkEvtSelection(song, tracks));
    everything->SelectAll();
    // The reference stays out of the selection because Visit reads its times while the other
    // streams are being rewritten.
    everything->DeselectStream(m_reference);
    return Execute(everything.get());
}

bool CCmdFitToReference::Prepare(CSelection*, CDuperSwapper* snapshot)
{
    return snapshot->DupeTempoMap();
}

bool CCmdFitToReference::DoIt(CSelection* mirror)
{
    CSeq* song = mirror->GetSeq();
    if (!m_reference || m_reference->GetLength() < 2)
    {
        ErrorBoxId(IDS_REFERENCE_TOO_SHORT);
        return false;
    }
    CTempoMap* map = song->GetTempoMap();
    // Held by value, since the map is cleared next and the error paths below clear it back to this
    // tempo.
    const CTempo first = map->GetAt(0);
    map->Clear(first);
    int denominator = 2;
    if (song->GetMeterMap()->GetLength() > 0)
        denominator = static_cast<int>(song->GetMeterMap()->GetAt(0).GetBottom());
    // The meter's bottom is used as a power of two: with 480 ticks per quarter, 3 gives 480 × 4 ÷
    // 8 = 240 ticks a beat.
    m_beat = song->GetPPQ() * 4L / (1L << denominator);

    int last = first.GetBPM();
    for (int i = 1; i < m_reference->GetLength(); ++i)
    {
        const long interval = m_reference->GetAt(i).GetTime() - m_reference->GetAt(i - 1).GetTime();
        // A zero interval would be a divisor here and again in Visit.
        if (interval == 0)
        {
            map->Clear(first);
            ErrorBoxId(IDS_REFERENCE_SAME_TICK);
            return false;
        }
        // Beats closer together than m_beat mean a faster tempo: 120 with a beat of 480 and an
        // interval of 240 gives 240.
        const long tempo = mulDivRounded(first.GetBPM(), m_beat, interval);
        if (tempo < CTempo::GetMinBPM() || tempo > CTempo::GetMaxBPM())
        {
            map->Clear(first);
            ErrorBoxId(IDS_TEMPO_OUT_OF_RANGE);
            return false;
        }
        // A run of equal tempos needs one entry, placed on the grid beat where its first interval
        // begins.
        if (tempo != last)
        {
            if (!map->Add(CTempo((i - 1) * m_beat, static_cast<int>(tempo))))
            {
                map->Clear(first);
                ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
                return false;
            }
            last = static_cast<int>(tempo);
        }
    }
    map->Recalc(0);
    return mirror->ForEachStream(this, 0) != 0;
}

int CCmdFitToReference::Visit(CSelection*, CStream* stream)
{
    const CStream* reference = m_reference;
    const int beats = reference->GetLength();
    for (int e = 0; e < stream->GetLength(); ++e)
    {
        CEvent event = stream->GetAt(e);
        const long time = event.GetTime();
        if (time < reference->GetAt(0).GetTime())
            continue;
        // The interval holding the event; the last takes every later event.
        int i = 1;
        while (i < beats - 1 && time >= reference->GetAt(i).GetTime())
            ++i;
        const long start = reference->GetAt(i - 1).GetTime();
        const long span = reference->GetAt(i).GetTime() - start;
        // With m_beat 480 and reference beats at 1000, 1300 and 1500, an event at 1400 goes to 480
        // + 100 × 480 ÷ 200 = 720.
        event.SetTime((i - 1) * m_beat + MulDiv32(time - start, m_beat, span));
        // The duration takes the ratio of the interval the note starts in, even if the note ends
        // in a later one.
        if (event.GetType() == CEvent::Note)
            event.SetDur(static_cast<uint16_t>(MulDiv32(event.GetDur(), m_beat, span)));
        stream->SetAt(e, event);
    }
    // Events before the first reference beat keep their times while later ones can land ahead of
    // them, so the order has to be restored.
    stream->TemporalSort();
    return VisitNext;
}
