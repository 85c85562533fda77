// A stand-in song for the map tests: owns a tempo, meter and marker map,
// answers their questions and records their notifications.
#pragma once

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoMap.h"

class MapTestSong : public ISeqTimeHost
{
public:
    explicit MapTestSong(int ppq = 120) : ppqValue(ppq)
    {
        // The maps get this song as their host while it is still being constructed. The PPQ and
        // the default member values are set before this body runs, so a map that asks for the PPQ
        // during creation gets the real value.
        tempo = CTempoMap::Create(this);
        meter = CMeterMap::Create(this);
        markers = CMarkerMap::Create(this);
    }
    ~MapTestSong()
    {
        CMarkerMap::Destroy(markers);
        CMeterMap::Destroy(meter);
        CTempoMap::Destroy(tempo);
    }

    int GetPPQ() const override { return ppqValue; }
    CTempoMap* GetTempoMap() const override { return tempo; }
    CMeterMap* GetMeterMap() const override { return meter; }
    void OnTempoMapRecalculated(CTempoMap*) override { ++recalcNotices; }
    void OnTempoChanged(CTempoMap*, int index) override { lastChangedIndex = index; }
    void OnTempoRatioChanged(CTempoMap*, int value) override { lastRatio = value; }

    // Public so that a test can change the resolution midway. Assigning it tells the maps nothing:
    // they need a Recalc afterwards.
    int ppqValue;
    CTempoMap* tempo = nullptr;
    CMeterMap* meter = nullptr;
    CMarkerMap* markers = nullptr;
    int recalcNotices = 0;
    // -1 means that no such notice has arrived.
    int lastChangedIndex = -1;
    int lastRatio = -1;
};
