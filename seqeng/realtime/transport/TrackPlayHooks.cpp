// What a track of the transport's play song sends at once: its patch,
// volume and pan when they change, and the core's per-class mutes.
#include "seqeng/model/tracks/Track.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/transport/Transport.h"

namespace
{
// Yields the core only for a track whose song is the play song. A track with no song, one in
// another song, or a core that is still null gives null, and the mute setters below then do
// nothing.
SeqCoreObject* CoreForPlaySong(const CTrack& track)
{
    CSeq* song = track.GetParentSeq();
    return song && song == CTransport::GetPlaySeq() ? CTransport::GetCore() : nullptr;
}

// Keeps the low 16 bits, so a negative argument is not sign-extended on its way to the core: -1
// arrives as 65535.
unsigned long U16(int value)
{
    return static_cast<unsigned long>(value & 0xFFFF);
}
}

// The argument what doubles as a selector and a controller number: 0 sends bank and patch, 7 sends
// the volume, and any other value sends m_nPan under that controller number (MIDI pan is 10).
// Nothing goes out unless the track is in the play song.
void CTrack::sendToPlaySong(int what) const
{
    CSeq* song = GetParentSeq();
    if (!song || song != CTransport::GetPlaySeq())
        return;
    CTrack* self = const_cast<CTrack*>(this);
    if (what == 0)
    {
        CEvent patch(CEvent::Patch, m_nBank, m_nPatch);
        patch.SetBankSelectMethod(m_nBankSelMethod);
        CTheOutPorts::RenderEvent(self, patch, 0, 0);
    }
    else
    {
        CTheOutPorts::RenderEvent(self, CEvent(CEvent::Control, what, what == 7 ? m_nVolume : m_nPan), 0, 0);
    }
}

// Like the setters below, this changes only the core's state and stores nothing in the track; any
// non-zero on becomes 1.
void CTrack::SetNoteMute(int on, int chan, int key) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetNoteMute(U16(m_nNumber), on ? 1 : 0, U16(chan), U16(key));
}

void CTrack::SetKeyAftMute(int on, int chan, int key) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetKeyAftMute(U16(m_nNumber), on ? 1 : 0, U16(chan), U16(key));
}

void CTrack::SetCtrlMute(int on, int chan, int ctrl) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetCtrlMute(U16(m_nNumber), on ? 1 : 0, U16(chan), U16(ctrl));
}

void CTrack::SetRpnMute(int on, int chan, int rpn) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetRpnMute(U16(m_nNumber), on ? 1 : 0, U16(chan), U16(rpn));
}

void CTrack::SetNrpnMute(int on, int chan, int nrpn) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetNrpnMute(U16(m_nNumber), on ? 1 : 0, U16(chan), U16(nrpn));
}

void CTrack::SetChanAftMute(int on, int chan) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetChanAftMute(U16(m_nNumber), on ? 1 : 0, U16(chan));
}

void CTrack::SetWheelMute(int on, int chan) const
{
    if (SeqCoreObject* core = CoreForPlaySong(*this))
        core->SetWheelMute(U16(m_nNumber), on ? 1 : 0, U16(chan));
}
