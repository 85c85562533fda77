/*
 * Builds one machine-control message in a fixed buffer and sends it to one output port or to every
 * MIDI port. The constructor writes the header, callers append the command bytes and times, and
 * Send adds the end byte, so an object serves for a single Send. The time of the last send is
 * shared by all messages, which spaces them out even when they come from different objects.
 */
#include "seqeng/realtime/mmc/MmcMessage.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/mmc/MmcOptions.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
const unsigned char AllCall = 0x7F;

// The senders run on the main thread and on the timer manager's start and
// stop, never at once; the stamp is shared without a lock.
bool s_bSentBefore = false;
// GetTickCount at the last send; it means something only while s_bSentBefore is true.
DWORD s_dwLastSent = 0;

// The rate occupies bits 5 and 6 of the hours byte, above the five bits of the hour: 25 frames at
// hour 1 gives 0x21.
unsigned char RateBits(CTempoMap::SmpteFormat format)
{
    switch (format)
    {
    case CTempoMap::Smpte24:
        return 0x00;
    case CTempoMap::Smpte25:
        return 0x20;
    case CTempoMap::Smpte30Drop:
        return 0x40;
    default:
        return 0x60;
    }
}

// Sleeps in short steps rather than spinning: the wait is up to the
// option's value (100 ms by default) and other threads want the processor.
void WaitForDelay(int delayMsecs)
{
    if (delayMsecs <= 0 || !s_bSentBefore)
        return;
    for (;;)
    {
        // Unsigned subtraction stays right when the tick count wraps: a stamp of 0xFFFFFFF0 and a
        // count of 0x10 give 32 ms. Each pass measures again, so a sleep that ends early is
        // followed by another for the rest.
        const DWORD passed = GetTickCount() - s_dwLastSent;
        if (passed >= static_cast<DWORD>(delayMsecs))
            return;
        Sleep(static_cast<DWORD>(delayMsecs) - passed);
    }
}
}

void MmcForgetLastSendTime()
{
    s_bSentBefore = false;
}

MmcMessage::MmcMessage(const CSeq* song, bool toDevice) : m_pSong(song), m_nCount(0), m_abData()
{
    unsigned char device = AllCall;
    if (toDevice && song)
    {
        const int id = song->GetOutputProps()->m_nMmcDeviceNumber;
        if (id >= 0 && id <= 126)
            device = static_cast<unsigned char>(id);
    }
    Append(0xF0);
    Append(0x7F);
    Append(device);
    Append(0x06);
}

void MmcMessage::Append(unsigned char byte)
{
    if (m_nCount < Capacity)
        m_abData[m_nCount++] = byte;
}

void MmcMessage::AppendTime(long tick, bool preRoll)
{
    int h = 0, m = 0, s = 0, f = 0;
    // Without a song or a tempo map the time sent is zero with these rate bits.
    unsigned char rate = 0x60;
    const CTempoMap* map = m_pSong ? m_pSong->GetTempoMap() : nullptr;
    if (map)
    {
        map->Frame2Hmsf(map->Tick2Frame(tick), &h, &m, &s, &f);
        rate = RateBits(map->GetSmpteFormat());
    }
    const int tenths = GetMmcOptions().preRoll;
    if (preRoll && tenths > 0)
    {
        // The option is in tenths and rounds up: 25 gives (25 + 9) / 10 = 3 seconds, so
        // 00:01:02:10 becomes 00:00:59:00.
        long seconds = (static_cast<long>(h) * 60 + m) * 60 + s - (tenths + 9) / 10;
        if (seconds < 0)
            seconds = 0;
        s = static_cast<int>(seconds % 60);
        m = static_cast<int>(seconds / 60 % 60);
        h = static_cast<int>(seconds / 3600 % 24);
        f = 0;
    }
    Append(static_cast<unsigned char>(rate | (h & 0x1F)));
    Append(static_cast<unsigned char>(m));
    Append(static_cast<unsigned char>(s));
    Append(static_cast<unsigned char>(f));
    Append(0x00);
}

void MmcMessage::Send()
{
    Append(0xF7);
    const MmcOptions& options = GetMmcOptions();
    WaitForDelay(options.delayMsecs);
    // Stamped before the bytes go out, so the delay counts from the start of one send, not from
    // its end.
    s_dwLastSent = GetTickCount();
    s_bSentBefore = true;
    if (options.port < 0)
    {
        // The delay was waited out once for the whole round; ports without a device are skipped.
        for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
            if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port))
                device->SendSysx(m_abData, static_cast<unsigned long>(m_nCount));
        return;
    }
    if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(options.port))
        device->SendSysx(m_abData, static_cast<unsigned long>(m_nCount));
}
