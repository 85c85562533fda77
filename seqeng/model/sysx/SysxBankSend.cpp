// Sending a bank to its port in packets, spaced so that slow devices keep up.
#include "seqeng/model/sysx/SysxBank.h"

#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#include <atomic>

namespace
{
// When the last packet of any bank went out (performance counter ticks; 0
// before the first).
std::atomic<LONGLONG> s_lastPacket{0};

LONGLONG CounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

LONGLONG CounterTicksOf(unsigned long msecs)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart * static_cast<LONGLONG>(msecs) / 1000;
}
} // namespace

CSysxBank::SendResult CSysxBank::Send(ISysxSend* sink) const
{
    return Send(sink, GetSendOptions());
}

CSysxBank::SendResult CSysxBank::Send(ISysxSend* sink, const SendOptions& options) const
{
    CMidiOutDev* device = m_nPort >= 0 ? CTheOutPorts::GetMidiOutDev(m_nPort) : nullptr;
    if (!device)
        return SendNoDevice;
    const LONGLONG pause = CounterTicksOf(options.delayMsecs);
    unsigned long sent = 0;
    while (sent < m_ulLength)
    {
        if (sink && !sink->OnSendProgress(sent))
            return SendStopped;
        const unsigned long size = GetSendPacketLength(m_pData + sent, m_ulLength - sent, options);
        if (options.delayAfterF7)
        {
            // The pause runs from the last packet of any bank; the sink is
            // asked on the way, so a long pause can still be stopped.
            while (s_lastPacket.load() != 0 && CounterNow() - s_lastPacket.load() < pause)
            {
                if (sink && !sink->OnSendProgress(sent))
                    return SendStopped;
                Sleep(1);
            }
        }
        if (!device->SendSysx(m_pData + sent, size))
            return SendRefused;
        s_lastPacket.store(CounterNow());
        sent += size;
    }
    if (sink && !sink->OnSendProgress(m_ulLength))
        return SendStopped;
    return SendOk;
}
