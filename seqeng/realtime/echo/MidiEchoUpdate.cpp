/*
 * Hands a song's echo settings to the sequencer core, turning the two port numbers into core
 * device handles on the way; 0 stands for no device.
 */
#include "seqeng/realtime/echo/MidiEcho.h"

#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

namespace
{
unsigned long CoreHandleOfPort(int port)
{
    CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
    return device ? device->GetCoreHandle() : 0;
}
}

void CMidiEcho::Update() const
{
    SeqCoreObject* core = SeqGetCore();
    if (!core)
        return;
    // Negative offsets keep their 32 bits in the unsigned arguments: -12 travels as 4294967284.
    core->SetMidiEcho(static_cast<unsigned long>(m_eMode), CoreHandleOfPort(m_nPort),
                      static_cast<unsigned long>(m_nChan), static_cast<unsigned long>(m_nKeyPlus),
                      static_cast<unsigned long>(m_nVelPlus), CoreHandleOfPort(m_nLocalOnPort));
}
