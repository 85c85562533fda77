/*
 * Sets the defaults of the song's settings records and answers the input filter's questions by
 * testing single bits of its masks.
 */
#include "seqeng/model/song/SeqProps.h"

#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

CSeqShuttleProps::CSeqShuttleProps()
    : m_bStopAtOn(0), m_bRewindToOn(0), m_bRestartOn(0), m_lRewindToTime(0), m_lStopAtTime(2147483647L)
{
}

CSeqInputProps::CSeqInputProps() : m_nEventMask(DefaultEventMask), m_nChannelMask(-1)
{
}

int CSeqInputProps::IsAllowedEvent(unsigned char status) const
{
    // The high four bits pick the mask bit: 0x90 gives 9 - 8 = 1, the note-on bit. A byte below
    // 0x80 wraps to bits 24 to 31, which the default mask leaves clear.
    const int bit = ((status >> 4) - 8) & 31;
    return (static_cast<unsigned>(m_nEventMask) >> bit) & 1;
}

int CSeqInputProps::IsAllowedChannel(unsigned char channel) const
{
    // The channel wraps at 16, so 16 tests the same bit as 0.
    return (static_cast<unsigned>(m_nChannelMask) >> (channel & 15)) & 1;
}

CSeqOutputProps::CSeqOutputProps()
    : m_bSearchback(IsSlowProcessor() ? 0 : 1),
      m_bZeroCtrlsOnStop(1),
      m_bSendSongPosition(0),
      m_bSendMidiSync(0),
      m_bStartNeverContinue(0),
      m_nSyncPort(0),
      m_nLocateDelay(0),
      m_bMmcOn(0),
      m_nMmcDeviceNumber(0)
{
}

int CSeqOutputProps::IsSlowProcessor()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwProcessorType == PROCESSOR_INTEL_386 || info.dwProcessorType == PROCESSOR_INTEL_486;
}

CSeqChan2Track::CSeqChan2Track() : m_bEnabled(0)
{
    std::memset(m_abTrack, 0, sizeof m_abTrack);
}
