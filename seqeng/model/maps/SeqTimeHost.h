// ISeqTimeHost: what the meter, tempo and marker maps need from the song that
// owns them. The song implements it; the maps hold a pointer to it as their
// parent. A map without a parent works at the default PPQ and tells nobody
// about its edits.
#pragma once

class CTempoMap;
class CMeterMap;

class ISeqTimeHost
{
public:
    // Ticks per quarter note of the song (48 to 480).
    virtual int GetPPQ() const = 0;
    // The song's maps (null while the song has none).
    virtual CTempoMap* GetTempoMap() const = 0;
    virtual CMeterMap* GetMeterMap() const = 0;

    // Called after the tempo map's clock counts were recalculated, outside
    // the map's lock: the song re-places its audio clips at their new sample
    // positions.
    virtual void OnTempoMapRecalculated(CTempoMap* map) = 0;
    // Called after SetAt or Add changed the tempo change at index, outside
    // the map's lock: when the song plays on the internal clock and the
    // change is the one in effect at Now, the song sets the sequencer core's
    // tempo at once.
    virtual void OnTempoChanged(CTempoMap* map, int index) = 0;
    // Called when the tempo ratio in effect or one of its values changed:
    // the transport applies it when the song is the play song.
    virtual void OnTempoRatioChanged(CTempoMap* map, int value) = 0;

protected:
    ~ISeqTimeHost() {}
};

// The PPQ a song has when it is not told otherwise.
enum { DefaultSeqPPQ = 120 };
