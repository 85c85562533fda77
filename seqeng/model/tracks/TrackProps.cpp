// CTrack: the property setters that act beyond storing their value.
#include "seqeng/model/tracks/Track.h"

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/TrackInstrument.h"
#include "seqeng/realtime/transport/Transport.h"

// Works from the stored port and channel, so SetPort and SetChan store their new value before
// calling it.
void CTrack::takeAssignedBankSelMethod()
{
    // A track with its own bank or patch keeps the method it has.
    if (m_nBank == -1 && m_nPatch == -1)
        m_nBankSelMethod = TrackAssignedBankSelMethod(m_nPort, m_nChan);
}

void CTrack::SetPort(int port)
{
    // The test needs the old port, so it comes before the assignment. Only a change from MIDI to
    // audio can mute; a track that was already audio is left as it is.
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
    CTransport::LowerMinPlayTimePlus(ticks);
}

void CTrack::SetIsMute(int mute)
{
    // Any nonzero value becomes 1, so that DiffProps does not see a difference between, say, 1 and
    // 2.
    m_bMute = mute ? 1 : 0;
    mirror(CSeqAudBridge::PropMute);
    CTransport::OnTrackPropsChanged(*this);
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
    CTransport::OnTrackPropsChanged(*this);
}

void CTrack::SetVolume(int volume)
{
    m_nVolume = volume;
    // 7 is the MIDI channel volume controller, as 10 in SetPan is the pan controller. A value of
    // -1 is still stored and mirrored, but not sent.
    if (volume != -1)
        sendToPlaySong(7);
    mirror(CSeqAudBridge::PropVolume);
}

void CTrack::SetPan(int pan)
{
    m_nPan = pan;
    if (pan != -1)
        sendToPlaySong(10);
    mirror(CSeqAudBridge::PropPan);
}

void CTrack::SetKeyPlus(int semitones)
{
    m_nKeyPlus = semitones;
    CTransport::OnTrackPropsChanged(*this);
}

void CTrack::SetBankSelectMethod(int method)
{
    m_nBankSelMethod = method;
    if (m_nPatch != -1)
        sendToPlaySong(0);
}

void CTrack::SetBank(int bank)
{
    m_nBank = bank;
    // A bank set while the patch is -1 is only stored; SetPatch triggers the sending once there is
    // a patch.
    if (m_nPatch != -1)
        sendToPlaySong(0);
}

void CTrack::SetPatch(int patch)
{
    m_nPatch = patch;
    if (patch != -1)
        sendToPlaySong(0);
}
