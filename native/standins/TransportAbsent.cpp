// The transport as a program without a sequencer core has it: no song is
// the play song and nothing plays, so the song's and the tracks' play hooks
// reach no core and send nothing. The native build compiles this file in
// place of the transport, its threads and the port rendering.
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/transport/Transport.h"

CSeq* CTransport::m_pseqPlay = nullptr;
BOOL CTransport::m_bPlay = FALSE;

long CTransport::GetPosition()
{
    return 0;
}

void CTransport::OnSetTempoRatio(CSeq*, int)
{
}

void CTransport::OnTrackPropsChanged(const CTrack&)
{
}

void CTransport::SendMachineControlSetUp(const CSeq*)
{
}

void CTransport::LowerMinPlayTimePlus(long)
{
}

SeqCoreObject* CTransport::GetCore()
{
    return nullptr;
}

CMidiOutDev* CTheOutPorts::GetMidiOutDev(int)
{
    return nullptr;
}

void CTheOutPorts::RenderEvent(CTrack*, const CEvent&, int, int)
{
}

void CTransport::RemoveStreamFromPlayingList(CStream*)
{
}
