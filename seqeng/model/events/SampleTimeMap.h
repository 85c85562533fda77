// ISampleTimeMap: what an event needs of a song to place itself in audio
// samples: the song's tempo map converting between ticks and samples at a
// given sample rate. The song implements it, so a song pointer can be passed
// wherever an event member asks for the map.
#pragma once

class ISampleTimeMap
{
public:
    virtual long TickToSample(long tick, long sampleRate) const = 0;
    virtual long SampleToTick(long sample, long sampleRate) const = 0;

protected:
    ~ISampleTimeMap() = default;
};
