// MmcMessage: one machine-control system-exclusive message, built for a song
// and sent on the machine-control output port(s):
// F0 7F dd 06 <command bytes> F7.
#pragma once

#include "seqeng/SeqApi.h"

class CSeq;

class SEQENG_API MmcMessage
{
public:
    enum { Capacity = 64 };

    // toDevice: addressed to the song's device id when it lies in 0..126;
    // otherwise, and by default, to every device (7F).
    explicit MmcMessage(const CSeq* song, bool toDevice = false);

    // Does nothing when the buffer is full.
    void Append(unsigned char byte);
    // The 5-byte time code of a song time in ticks: rate bits | hours,
    // minutes, seconds, frames, 00. With preRoll, moved back by the
    // pre-roll option rounded up to whole seconds, frames 0, never below
    // 00:00:00:00.
    void AppendTime(long tick, bool preRoll);
    // Appends F7, waits out the least time since the previous message
    // (sleeping, so the processor is free meanwhile) and sends.
    void Send();

    int GetCount() const { return m_nCount; }
    const unsigned char* GetBytes() const { return m_abData; }

private:
    const CSeq* m_pSong;
    int m_nCount;
    unsigned char m_abData[Capacity];
};

// Tests: the next message is sent without waiting.
SEQENG_API void MmcForgetLastSendTime();
