/*
 * Gives the other value operations their resolution, meter map and tempo map, taken from the
 * current song at each call. The song pointer is borrowed and never deleted here, so it must be
 * replaced or cleared before the song goes away.
 */
#include "src32/wnx/shell/values/ValueSong.h"

#include <new>
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoMap.h"

namespace {
ISeqTimeHost* valueSong = nullptr;

// Maps without a parent work at the default PPQ; made once, on first need.
CMeterMap& defaultMeterMap()
{
    static CMeterMap* map = CMeterMap::Create(nullptr);
    // The static is set only once, so after a failed creation each later call throws too.
    if (!map)
        throw std::bad_alloc();
    return *map;
}

CTempoMap& defaultTempoMap()
{
    static CTempoMap* map = CTempoMap::Create(nullptr);
    if (!map)
        throw std::bad_alloc();
    return *map;
}
} // namespace

void SetValueSong(ISeqTimeHost* song)
{
    valueSong = song;
}

ISeqTimeHost* GetValueSong()
{
    return valueSong;
}

int ValueSongPPQ()
{
    return valueSong ? valueSong->GetPPQ() : DefaultSeqPPQ;
}

CMeterMap& ValueSongMeterMap()
{
    CMeterMap* map = valueSong ? valueSong->GetMeterMap() : nullptr;
    return map ? *map : defaultMeterMap();
}

CTempoMap& ValueSongTempoMap()
{
    CTempoMap* map = valueSong ? valueSong->GetTempoMap() : nullptr;
    return map ? *map : defaultTempoMap();
}
