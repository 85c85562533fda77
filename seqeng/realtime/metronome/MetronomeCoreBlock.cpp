/*
 * Copies a song's click settings into the record the core takes and resolves the click's port to a
 * device handle.
 */
#include "seqeng/realtime/metronome/Metronome.h"

#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

void CMetronome::FillCoreBlock(seqcore::MetronomeBlock* block) const
{
    if (!block)
        return;
    block->accentFirstBeat = m_bAccentFirstBeat;
    block->usePcSpeaker = m_bUsePCSpeaker;
    block->useMidi = m_bUseMIDI;
    block->chan = m_nChan;
    block->hiKey = m_nMidiHiKey;
    block->loKey = m_nMidiLoKey;
    block->hiVel = m_nMidiHiVel;
    block->loVel = m_nMidiLoVel;
    block->durationClocks = m_nMidiDurF8;
    CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(m_nPort);
    // The handle is taken at the time of the call: a block filled while the device is closed holds
    // 0 and does not follow a later open.
    block->device = device ? static_cast<int32_t>(device->GetCoreHandle()) : 0;
}
