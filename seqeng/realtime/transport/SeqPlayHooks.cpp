// What a song does differently while it is the transport's play song: Now
// follows the transport while it plays, and its loop, input and output
// settings reach the sequencer core at once.
#include "seqeng/model/song/Seq.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/transport/Transport.h"

namespace
{
bool IsPlaySong(const CSeq* song)
{
    return song && song == CTransport::GetPlaySeq();
}
}

int CSeq::isPlaying() const
{
    return IsPlaySong(this) && CTransport::IsPlaying();
}

void CSeq::SetClockSource(Clock clock)
{
    if (!isPlaying())
        m_eClock = clock;
}

long CSeq::GetNow() const
{
    if (IsPlaySong(this) && CTransport::IsPlaying())
        m_lNow = CTransport::GetPosition();
    return m_lNow;
}

void CSeq::SetShuttleProps(const CSeqShuttleProps& props)
{
    const int loopOn = props.IsLooping();
    m_shuttleProps = props;
    if (IsPlaySong(this))
        if (SeqCoreObject* core = CTransport::GetCore())
            core->SetLoop(static_cast<unsigned long>(loopOn), props.m_lRewindToTime, props.m_lStopAtTime);
}

void CSeq::SetInputProps(const CSeqInputProps& props)
{
    m_inputProps = props;
    if (IsPlaySong(this))
        if (SeqCoreObject* core = CTransport::GetCore())
            core->SetInputProps(static_cast<unsigned long>(props.m_nEventMask & 0xFFFF),
                                static_cast<unsigned long>(props.m_nChannelMask & 0xFFFF));
}

void CSeq::SetOutputProps(const CSeqOutputProps& props)
{
    m_outputProps = props;
    if (IsPlaySong(this))
    {
        // The machine learns its (perhaps new) device id first.
        CTransport::SendMachineControlSetUp(this);
        m_outputProps.Update();
    }
}

void CSeqOutputProps::Update() const
{
    SeqCoreObject* core = CTransport::GetCore();
    if (!core)
        return;
    CMidiOutDev* device = m_nSyncPort >= 0 ? CTheOutPorts::GetMidiOutDev(m_nSyncPort) : nullptr;
    core->SetOutputProps(static_cast<unsigned long>(m_bSendMidiSync), static_cast<unsigned long>(m_bStartNeverContinue),
                         device ? device->GetCoreHandle() : 0);
}

void CSeq::OnTempoChanged(CTempoMap* map, int index)
{
    // A change to the tempo in force at Now of the playing song on the
    // internal clock is heard at once.
    if (!IsPlaySong(this) || !CTransport::IsPlaying() || map != m_pTempoMap || m_eClock != ClockInternal)
        return;
    if (index != map->IndexForTime(GetNow()))
        return;
    if (SeqCoreObject* core = CTransport::GetCore())
        core->SetTempo(static_cast<unsigned long>(map->GetAt(index).GetBPM()));
}

void CSeq::OnTempoRatioChanged(CTempoMap* map, int value)
{
    if (map == m_pTempoMap)
        CTransport::OnSetTempoRatio(this, value);
}
