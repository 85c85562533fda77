// The song's typed dictionaries: tracks by track number and system-exclusive
// banks by bank number, sorted by key (index order is ascending number).
// Neither frees what it holds; the song does.
#pragma once

#include "util/containers/TypedDict.h"

class CTrack;
class CSysxBank;

class CIntToTrackPtrDict : public CDict<int, CTrack*>
{
public:
    explicit CIntToTrackPtrDict(int growStep = 16, int initialCount = 0) : CDict<int, CTrack*>(growStep, initialCount) {}
};

class CIntToSysxBankPtrDict : public CDict<int, CSysxBank*>
{
public:
    explicit CIntToSysxBankPtrDict(int growStep = 16, int initialCount = 0)
        : CDict<int, CSysxBank*>(growStep, initialCount)
    {
    }
};
