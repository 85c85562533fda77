/*
 * Keeps the process-wide local-on port in step with the engine's options: the stored value is read
 * once, and each change is written back.
 */
#include "seqeng/realtime/echo/MidiEcho.h"

#include <mutex>

#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
const char LocalOnPortKey[] = "LocalOnPort";

void ReadLocalOnPortOnce()
{
    static std::once_flag read;
    std::call_once(read, [] { CMidiEcho::m_nLocalOnPort = ReadSeqOption(LocalOnPortKey, -1); });
}
}

int CMidiEcho::m_nLocalOnPort = -1;

CMidiEcho::CMidiEcho() : m_eMode(ModeAuto), m_nPort(0), m_nChan(0), m_nKeyPlus(0), m_nVelPlus(0)
{
    ReadLocalOnPortOnce();
}

int CMidiEcho::GetLocalOnPort()
{
    return m_nLocalOnPort;
}

void CMidiEcho::SetLocalOnPort(int port)
{
    // Using up the one-time read first keeps a later constructor from replacing the new port with
    // the stored one.
    ReadLocalOnPortOnce();
    m_nLocalOnPort = port;
    WriteSeqOption(LocalOnPortKey, port);
}
