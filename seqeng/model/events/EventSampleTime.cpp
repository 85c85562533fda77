// CEvent: the event's place in audio samples through the song's tempo map,
// at the audio engine's current sample rate.
#include "seqeng/model/events/Event.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"

void CEvent::SetStartSample(const ISampleTimeMap* map, long s)
{
    CAudEvent* clip = GetAudEvent();
    if (!map || !clip)
        return;
    const long rate = CAudTransport::GetSampleRate();
    long tick = map->SampleToTick(s, rate);
    // The time is 24-bit and never negative: a start outside it is held to
    // the nearest time, and the hot spot makes up the difference.
    if (tick < 0)
        tick = 0;
    if (tick > MaxTime)
        tick = MaxTime;
    SetTime(tick);
    clip->SetHotSpot(map->TickToSample(GetTime(), rate) - s);
}

long CEvent::GetStartSample(const ISampleTimeMap* map) const
{
    if (!map)
        return 0;
    const long sample = map->TickToSample(GetTime(), CAudTransport::GetSampleRate());
    const CAudEvent* clip = GetAudEvent();
    return clip ? sample - clip->GetHotSpot() : sample;
}

long CEvent::GetEndSample(const ISampleTimeMap* map) const
{
    if (!map)
        return 0;
    if (GetType() == Wave)
    {
        const CAudEvent* clip = GetAudEvent();
        return GetStartSample(map) + (clip ? clip->GetDuration() : 0);
    }
    return map->TickToSample(GetTime() + GetTickDuration(map), CAudTransport::GetSampleRate());
}

long CEvent::GetTickDuration(const ISampleTimeMap* map) const
{
    const Type type = GetType();
    if (type == Note || type == Hairpin)
        return GetDur();
    if (type != Wave || !map)
        return 0;
    const CAudEvent* clip = GetAudEvent();
    const long rate = CAudTransport::GetSampleRate();
    const long start = map->TickToSample(GetTime(), rate);
    return map->SampleToTick(start + (clip ? clip->GetDuration() : 0), rate) - GetTime();
}
