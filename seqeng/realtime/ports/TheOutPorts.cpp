/*
 * Maps between negative port numbers and audio output channels, using the current output count.
 */
#include "seqeng/realtime/ports/TheOutPorts.h"

#include "audio/engine/transport/AudChannels.h"

int CTheOutPorts::GetAudioOutChan(int port)
{
    const int outputs = CAudChannels::GetOutputCount();
    return outputs > 0 ? port + outputs : -1;
}

int CTheOutPorts::ConvertAudioChannelToPortNumber(int chan)
{
    const int outputs = CAudChannels::GetOutputCount();
    if (outputs <= 0)
        return 0;
    // With 4 outputs, channel 6 gives 2, hence port -2; channel -1 gives 3, hence port -1.
    int c = chan % outputs;
    // A negative channel still names one of the outputs.
    if (c < 0)
        c += outputs;
    return c - outputs;
}
