// CTrack: the property setters that act beyond storing their value.
#include "seqeng/model/tracks/Track.h"

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/TrackInstrument.h"

void CTrack::takeAssignedBankSelMethod()
{
    // A track with its own bank or patch keeps the method it has.
    if (m_nBank == -1 && m_nPatch == -1)
        m_nBankSelMethod = TrackAssignedBankSelMethod(m_nPort, m_nChan);
}

void CTrack::SetPort(int port)
{
    if (m_nPort >= 0 && port < 0 && m_pSeq && !m_pSeq->CanUnMuteAudioTrack())
    {
        SetIsMute(1);
        m_pSeq->SetTrackMuteChanged();
    }
    m_nPort = port;
    mirror(CSeqAudBridge::PropPort);
    if (port < 0)
        SetTimePlus(0);
    takeAssignedBankSelMethod();
}

void CTrack::SetChan(int chan)
{
    m_nChan = chan;
    takeAssignedBankSelMethod();
}

void CTrack::SetTimePlus(long ticks)
{
    m_lTimePlus = ticks;
}

void CTrack::SetIsMute(int mute)
{
    m_bMute = mute ? 1 : 0;
    mirror(CSeqAudBridge::PropMute);
}

void CTrack::SetIsArchived(int archived)
{
    m_bArchived = archived ? 1 : 0;
    mirror(CSeqAudBridge::PropArchive);
}

void CTrack::SetVelPlus(int offset)
{
    m_nVelPlus = offset;
    mirror(CSeqAudBridge::PropVelPlus);
}

void CTrack::SetVolume(int volume)
{
    m_nVolume = volume;
    mirror(CSeqAudBridge::PropVolume);
}

void CTrack::SetPan(int pan)
{
    m_nPan = pan;
    mirror(CSeqAudBridge::PropPan);
}
