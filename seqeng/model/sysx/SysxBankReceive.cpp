// Receiving a dump from the MIDI inputs into a bank, optionally after
// sending a request for it.
#include "seqeng/model/sysx/SysxBank.h"

#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#include <climits>
#include <mutex>

namespace
{
// Appends every system-exclusive buffer that arrives to the bank. It runs
// on the input thread while the receiving thread polls, so the bank's
// length and the append outcome are read under its lock.
class ReceivingObserver : public CMidiInputMonitor::CObserver
{
public:
    explicit ReceivingObserver(CSysxBank& bank) : m_bank(bank) {}

    void OnData(DWORD) override {}
    void OnSysxData(const BYTE* data, WORD length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_bank.AppendData(data, length))
            m_appendFailed = true;
    }

    unsigned long GetLength(bool* appendFailed)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        *appendFailed = m_appendFailed;
        return m_bank.GetLength();
    }

private:
    CSysxBank& m_bank;
    std::mutex m_lock;
    bool m_appendFailed = false;
};

unsigned long AvailablePageFile()
{
    MEMORYSTATUS status;
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    return status.dwAvailPageFile > ULONG_MAX ? ULONG_MAX : static_cast<unsigned long>(status.dwAvailPageFile);
}

void SendToEveryPort(const BYTE* request, unsigned long length)
{
    const int ports = CTheOutPorts::GetMidiPortCount();
    for (int port = 0; port < ports; ++port)
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
        if (device)
            device->SendSysx(request, length);
    }
}
} // namespace

CSysxBank::ReceiveResult CSysxBank::Receive(ISysxReceive* sink, const BYTE* request, unsigned long requestLength)
{
    const unsigned long start = m_ulLength;
    const unsigned long pageFile = AvailablePageFile();
    ReceivingObserver observer(*this);
    // The monitor's set could not grow: nothing can be received.
    if (!CMidiInputMonitor::Add(&observer))
        return ReceiveNoMemory;
    if (request && requestLength)
        SendToEveryPort(request, requestLength);
    int result = ReceiveOk;
    for (;;)
    {
        bool appendFailed = false;
        const unsigned long length = observer.GetLength(&appendFailed);
        if (!sink->OnReceivePoll(&result, length - start, pageFile))
            break;
        if (appendFailed)
        {
            result = ReceiveNoMemory;
            break;
        }
    }
    CMidiInputMonitor::Remove(&observer);
    if (result == ReceiveOk)
    {
        if (m_ulLength == 0)
            result = ReceiveNothing;
        else if (m_pData[0] != 0xF0 || m_pData[m_ulLength - 1] != 0xF7)
            result = ReceiveIncomplete;
    }
    if (result != ReceiveOk && !resize(start))
        RemoveAll();
    return static_cast<ReceiveResult>(result);
}
