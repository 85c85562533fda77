// CTheOutPorts: the system's output port numbers. Ports 0 and above are MIDI
// outputs; ports below 0 are the audio engine's outputs: with A audio
// outputs, output channel c (0 <= c < A) is port c - A, so they run from -A
// (channel 0) to -1 (channel A - 1).
#pragma once

#include "seqeng/SeqApi.h"

class SEQENG_API CTheOutPorts
{
public:
    // The audio output channel of port: port + A; -1 when there are no
    // audio outputs.
    static int GetAudioOutChan(int port);
    // The port of audio output channel chan: (chan modulo A) - A; 0 when
    // there are no audio outputs.
    static int ConvertAudioChannelToPortNumber(int chan);
};
