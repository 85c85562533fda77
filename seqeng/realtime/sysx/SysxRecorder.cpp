/*
 * Supplies the core with system-exclusive input buffers and joins the pieces it fills into whole
 * messages. OnData fetches one piece, Assemble adds it to the message under way, and a finished
 * message goes to the record target if that is recording, while the monitor gets each fetched
 * piece as it came. OnData and StopWith take the same lock, so the buffers can't be freed in the
 * middle of a fetch. An option change stops the recorder, stores the value and starts it again, in
 * that order.
 */
#include "seqeng/realtime/sysx/SysxRecorder.h"

#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/ports/TheInPorts.h"

#include <mutex>
#include <vector>

namespace
{
const char EnabledKey[] = "SysxRecordEnabled";
const char BuffersKey[] = "SysxRecordBuffers";
const int MinBuffers = 2;
const BYTE SysxRecorderSysxStart = 0xF0;
const BYTE SysxRecorderSysxEnd = 0xF7;

BOOL s_bEnabled = FALSE;
int s_nBuffersDesired = CSysxRecorder::DefaultBuffers;
BOOL s_bOn = FALSE;

// Stop and OnData: the buffers are never freed while one is fetched and
// delivered.
std::mutex s_sysxRecorderLock;
ISysxRecordTarget* s_pTarget = nullptr;

// A message longer than one core buffer comes in pieces, one ring entry
// each; they are put together here so that it is recorded whole.
std::vector<BYTE> s_message;
long s_lMessageTime = 0;

int AtLeastMin(int count)
{
    return count < MinBuffers ? MinBuffers : count;
}

std::vector<unsigned long> InputHandles()
{
    std::vector<unsigned long> handles;
    for (int port = 0; port < CTheInPorts::GetMidiPortCount(); ++port)
    {
        CMidiInDev* device = CTheInPorts::GetMidiInDev(port);
        // A port without a device keeps its place with handle 0, so an index into the list is
        // still the port number and the list's size is the port count.
        handles.push_back(device ? device->GetCoreHandle() : 0);
    }
    return handles;
}

// Adds a piece to the message under way; a complete message is moved to
// whole. A piece that neither starts a message nor continues one is
// dropped.
bool Assemble(const BYTE* area, int length, long time, std::vector<BYTE>* whole, long* wholeTime)
{
    if (length <= 0)
        return false;
    if (area[0] == SysxRecorderSysxStart)
    {
        // A start byte replaces whatever was collected, so a message that never got its end byte
        // is dropped here. The time kept is that of the first piece, not of the last.
        s_message.assign(area, area + length);
        s_lMessageTime = time;
    }
    else if (!s_message.empty())
    {
        s_message.insert(s_message.end(), area, area + length);
    }
    // Only an end byte in last place completes a message. If 600 bytes come as pieces of 255, 255
    // and 90, the first two calls return false and the third hands over all 600.
    if (s_message.empty() || s_message.back() != SysxRecorderSysxEnd)
        return false;
    whole->swap(s_message);
    s_message.clear();
    *wholeTime = s_lMessageTime;
    return true;
}
}

void CSysxRecorder::OnSeqOpen()
{
    s_bEnabled = ReadSeqOption(EnabledKey, 1) != 0;
    s_nBuffersDesired = AtLeastMin(ReadSeqOption(BuffersKey, DefaultBuffers));
    s_bOn = FALSE;
    Start();
}

void CSysxRecorder::OnSeqClose()
{
    Stop();
}

BOOL CSysxRecorder::GetIsEnabled()
{
    return s_bEnabled;
}

int CSysxRecorder::GetBuffersDesired()
{
    return s_nBuffersDesired;
}

BOOL CSysxRecorder::IsOn()
{
    return s_bOn;
}

void CSysxRecorder::SetIsEnabled(BOOL enabled)
{
    enabled = enabled ? TRUE : FALSE;
    if (enabled == s_bEnabled)
        return;
    // Stop does nothing while the flag is FALSE, so it has to run before the flag changes;
    // otherwise disabling would leave the buffers with the core.
    Stop();
    s_bEnabled = enabled;
    Start();
    WriteSeqOption(EnabledKey, enabled);
}

void CSysxRecorder::SetBuffersDesired(int count)
{
    count = AtLeastMin(count);
    if (count == s_nBuffersDesired)
        return;
    Stop();
    s_nBuffersDesired = count;
    Start();
    WriteSeqOption(BuffersKey, count);
}

void CSysxRecorder::Start()
{
    if (!s_bEnabled || CTheInPorts::GetMidiPortCount() == 0)
        return;
    const std::vector<unsigned long> handles = InputHandles();
    StartWith(SeqGetCore(), handles.data(), static_cast<int>(handles.size()));
}

void CSysxRecorder::StartWith(SeqCoreObject* core, const unsigned long* handles, int ports)
{
    if (!core || ports <= 0)
        return;
    // One pool serves all the ports: 2 ports at the default count ask for 256 buffers. Only the
    // low 16 bits of the answer count, and zero there leaves the recorder off.
    if ((core->AllocSysxBuffers(static_cast<unsigned long>(ports * s_nBuffersDesired)) & 0xFFFF) == 0)
        return;
    // Set before the ports get their buffers, because StopWith frees the pool only when this is
    // TRUE. If a port fails below, the ports before it keep their buffers and the recorder stays
    // on.
    s_bOn = TRUE;
    for (int port = 0; port < ports; ++port)
    {
        const short added = static_cast<short>(
            core->AddSysxBuffer(static_cast<unsigned long>(s_nBuffersDesired), handles[port], CoreBufferSize) & 0xFFFF);
        if (added < 1)
            break;
    }
}

void CSysxRecorder::Stop()
{
    if (!s_bEnabled || CTheInPorts::GetMidiPortCount() == 0)
        return;
    const std::vector<unsigned long> handles = InputHandles();
    StopWith(SeqGetCore(), handles.data(), static_cast<int>(handles.size()));
}

void CSysxRecorder::StopWith(SeqCoreObject* core, const unsigned long* handles, int ports)
{
    std::lock_guard<std::mutex> hold(s_sysxRecorderLock);
    if (!s_bOn || !core)
        return;
    // An OnData call waiting for the lock finds this FALSE afterwards and returns without asking
    // the core for data.
    s_bOn = FALSE;
    for (int port = 0; port < ports; ++port)
        core->RemoveSysxBuffer(handles[port]);
    core->FreeSysxBuffers();
    // Half a message must not be continued by pieces that arrive after the next start.
    s_message.clear();
}

void CSysxRecorder::OnData(long time)
{
    std::lock_guard<std::mutex> hold(s_sysxRecorderLock);
    SeqCoreObject* core = SeqGetCore();
    if (!s_bOn || !core)
        return;
    BYTE area[AreaSize];
    unsigned long length = 0;
    if ((core->GetSysxData(area, &length, 1) & 0xFFFF) == 0)
        return;
    // The length is a 16-bit count of at most one area: a full area of
    // 256 bytes stays 256.
    length &= 0xFFFF;
    if (length > AreaSize)
        length = AreaSize;
    std::vector<BYTE> whole;
    long wholeTime = 0;
    // Assemble comes first in the condition so that it runs for each piece, even with no target or
    // while nothing records. A message completed then is discarded instead of lingering in
    // s_message.
    if (Assemble(area, static_cast<int>(length), time, &whole, &wholeTime) && s_pTarget &&
        s_pTarget->IsPlayingAndRecording())
        s_pTarget->AppendRecordedSysx(wholeTime, whole.data(), static_cast<int>(whole.size()));
    CMidiInputMonitor::OnSysxData(area, static_cast<WORD>(length));
}

void CSysxRecorder::SetRecordTarget(ISysxRecordTarget* target)
{
    // Once this returns, no OnData call is still using the previous target.
    std::lock_guard<std::mutex> hold(s_sysxRecorderLock);
    s_pTarget = target;
}
