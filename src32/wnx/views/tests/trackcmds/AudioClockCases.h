// The cases of the switch to the audio clock: a song's clock source and
// whether the transport plays, and the clock source the song has after a
// track starts using audio.
#pragma once

#include "seqeng/model/song/Seq.h"

struct AudioClockCase
{
    CSeq::Clock clock;
    int playing;
    CSeq::Clock after;
};

// Only an internal clock with the transport stopped becomes the audio clock.
const AudioClockCase kAudioClockCases[] = {
    {CSeq::ClockInternal, 0, CSeq::ClockAudio},
    {CSeq::ClockMidiSync, 0, CSeq::ClockMidiSync},
    {CSeq::ClockSmpte, 0, CSeq::ClockSmpte},
    {CSeq::ClockInternal, 1, CSeq::ClockInternal},
};
