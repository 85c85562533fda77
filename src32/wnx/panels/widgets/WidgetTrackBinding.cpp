// A widget on a track and that track's events: following playback (the
// newest played event the widget would have sent sets its value) and
// writing the widget's value into the track as events at a time.
#include "src32/wnx/panels/widgets/Widget.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"

namespace {

int WidgetTrackBindingClampInt(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Null for a missing song, a negative index or an index the track list does not have, so callers
// need one check only.
CTrack* SongTrack(CSeq* song, int index)
{
    CTrack* track = nullptr;
    if (song && index >= 0 && song->GetTracks()->Lookup(index, &track))
        return track;
    return nullptr;
}

} // namespace

// The index carries the position between calls: WriteValueToTrack starts it at 0 and calls again
// while it comes back above 0.
int CWidget::PickAction(CEvent& event, int* index)
{
    return PickActionForValue()->FillEvent(event, index);
}

// Returns 1 and fills *value only when the main action is a controller 7 (volume) or 10 (pan) on a
// track that can be looked up; otherwise it returns 0 and leaves *value alone.
int CWidget::GetTrackMixValue(int* value)
{
    const PanelHost& host = GetPanelHost();
    CTrack* track = !m_toPort && GetTrackIndex() >= 0 && host.LookupTrack ? host.LookupTrack(GetTrackIndex()) : nullptr;
    if (!track || mainAction.GetKind() >= 256 || mainAction.GetMidiKind() != ActionControl ||
        !mainAction.GetData1Formula())
        return 0;
    const int controller = mainAction.GetData1Formula()->GetValue();
    int result;
    if (controller == 7)
        result = track->GetVolume();
    else if (controller == 10)
        result = track->GetPan();
    else
        return 0;
    // A setting outside 0 to 127 counts as no value; WriteValueToTrack can itself store -1.
    if (result < 0 || result > 127)
        return 0;
    *value = result;
    return 1;
}

// Walks back from the last played event and applies the first match, so the newest one wins. With
// events at 0, 100 and 200, now 150 and since 50, the event at 200 is skipped, 100 is tested, and
// 0 ends the walk.
void CWidget::FollowTrack(long now, long since)
{
    if (!m_panel || m_toPort || !m_trackFormula || !m_available)
        return;
    // While the user drags this widget or one of its group, playback waits.
    CWidget* captured = m_panel->GetCaptureWidget();
    if (captured && (captured == this || IsInGroup(captured, this)))
        return;
    const int index = GetTrackIndex();
    if (index < 0)
        return;
    CMultiStream* events = nullptr;
    int played = -1;
    if (!m_panel->GetTrackPlayback(index, &events, &played) || !events || played == -1)
        return;
    const PanelHost& host = GetPanelHost();
    CTrack* track = host.LookupTrack ? host.LookupTrack(index) : nullptr;
    const int channel = track ? track->GetChan() : -1;
    // The count may exceed the list, and GetAt must not be asked for an index past its end.
    if (played > events->GetLength())
        played = events->GetLength();
    for (int i = played - 1; i >= 0; --i)
    {
        CEvent event = events->GetAt(i);
        const long time = event.GetTime();
        if (time > now)
            continue;
        // This relies on the events being in time order. It leaves the method, so the mix value
        // below is not consulted either.
        if (time < since)
            return;
        if (mainAction.MatchesEvent(event, channel))
        {
            mainAction.ApplyEvent(event);
            return;
        }
        if (offAction.MatchesEvent(event, channel))
        {
            offAction.ApplyEvent(event);
            return;
        }
    }
    int mix = 0;
    // Reached when the walk ran out of events without a match. The track's own volume or pan then
    // stands in, and only if it differs from the current value.
    if (since == 0 && GetTrackMixValue(&mix) && mix != m_value)
    {
        // A widget may run backwards, with low above high, so the bounds are ordered before
        // clamping.
        const int lo = low < high ? low : high;
        const int hi = low < high ? high : low;
        SetValue(WidgetTrackBindingClampInt(mix, lo, hi), 1, nullptr, 0);
    }
}

// Replaces rather than adds: matching events at exactly this time are removed from every stream
// first, then the current value is inserted.
void CWidget::WriteValueToTrack(CSeq* song, long time)
{
    if (m_toPort || !m_available || mainAction.GetKind() >= 256)
        return;
    CTrack* track = SongTrack(song, GetTrackIndex());
    if (!track)
        return;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        int i = stream->IndexForTimeGE(time);
        while (i < stream->GetLength())
        {
            const CEvent event = stream->GetAt(i);
            if (event.GetTime() != time)
                break;
            // Removal moves the next event into position i, so i advances only past events that
            // stay.
            if (mainAction.MatchesEvent(event, -1))
                stream->RemoveAt(i);
            else
                ++i;
        }
    }
    // At time 0 volume and pan become settings of the track instead of events; the old events at 0
    // are already gone by now.
    if (time == 0 && mainAction.GetMidiKind() == ActionControl)
    {
        CDependent* controller = mainAction.GetData1Formula();
        if (!controller)
            return;
        const int number = controller->GetValue();
        if (number == 7 || number == 10)
        {
            // Kept within -1 to 127: 200 becomes 127 and -5 becomes -1.
            int value = m_value > 127 ? 127 : m_value;
            if (value < -1)
                value = -1;
            if (number == 7)
                track->SetVolume(value);
            else
                track->SetPan(value);
            return;
        }
    }
    if (streams->GetCount() == 0)
        return;
    int index = 0;
    int insertAt = -1;
    do
    {
        CEvent event;
        if (!PickAction(event, &index))
            break;
        event.SetTime(time);
        CStream* stream = track->FindStreamNearTime(time);
        if (!stream)
            break;
        // The first event goes before those already at this time, and each further one goes right
        // after the last, which keeps the action's events in their order.
        if (insertAt < 0)
            insertAt = stream->IndexForTimeGE(time);
        else
            ++insertAt;
        if (insertAt > stream->GetLength())
            insertAt = stream->GetLength();
        if (!stream->InsertAt(insertAt, event))
            break;
    } while (index > 0);
}
