// CAudioRecordMapper: which track each audio input records into. Setting a
// destination arms the input in the audio engine; clearing it disarms it.
#pragma once

#include "util/containers/TypedDict.h"
#include "seqeng/SeqApi.h"

class CIntToIntDict : public CDict<int, int>
{
public:
    explicit CIntToIntDict(int growStep = 16, int initialCount = 0) : CDict<int, int>(growStep, initialCount) {}
};

class SEQENG_API CAudioRecordMapper
{
public:
    // track -1 takes the input's destination away and disarms the input.
    // Any other track is entered for the input unless it already has a
    // destination (which stays), and the input is armed for track.
    static void SetDestinationTrackForInput(int input, int track);
    // The destination track, or -1.
    static int GetDestinationTrackForInput(int input);
    // Clears every input of the audio engine.
    static void ClearAll();
    static int GetInputCount();
    static const char* GetInputName(int input);

    // Audio input number to destination track number.
    static CIntToIntDict m_map;
};
