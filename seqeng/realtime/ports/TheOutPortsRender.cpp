// Rendering one song event at once to its port: track property changes,
// chasing, previews and audio-port tracks during playback all sound their
// events through here rather than through the play buffers.
#include "seqeng/realtime/ports/TheOutPorts.h"

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/NoteOffsets.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/realtime/send/PlayState.h"

namespace
{
// Keeps the low 7 bits, since a set top bit would mark a status byte; values wrap rather than
// clamp, so 130 becomes 2.
BYTE DataByte(int value)
{
    return static_cast<BYTE>(value & 0x7F);
}

// A 14-bit parameter number and value as the four controllers that carry
// them: number high and low (numberHi, numberLo), then data entry 6 and 38.
void SendParameter(CMidiOutDev* device, DWORD status, int numberHi, int numberLo, const CEvent& event)
{
    const int number = event.GetCtrlNum();
    const int value = event.GetCtrlVal();
    // The number must go out before the value, because data entry acts on the parameter selected
    // last on the channel. A value of 8193 is sent as 64 on controller 6 and 1 on controller 38.
    device->Send(status, static_cast<BYTE>(numberHi), DataByte(number >> 7));
    device->Send(status, static_cast<BYTE>(numberLo), DataByte(number));
    device->Send(status, 6, DataByte(value >> 7));
    device->Send(status, 38, DataByte(value));
}

// Takes the bank from the play song, whatever song the event came from; without a play song or a
// bank of that number nothing is sent.
void SendPlaySongBank(int number)
{
    CSeq* song = SendPlayState::GetPlaySong();
    CSysxBank* bank = nullptr;
    if (song && song->GetSysxBanks()->Lookup(number, &bank) && bank)
        bank->Send(nullptr);
}
} // namespace

int CTheOutPorts::GetChanForEvent(const CEvent& event, int chan)
{
    return chan == -1 ? event.GetMidiChan() : chan;
}

int CTheOutPorts::MakeMidiStatusByte(const CEvent& event, int chan)
{
    // Kind 0x90 on channel 2 gives 0x92; a channel above 15 keeps only its low four bits.
    return (event.GetMidiType() & 0xF0) | (GetChanForEvent(event, chan) & 0x0F);
}

void CTheOutPorts::RenderMidiEvent(int port, int chan, const CEvent& event, int keyOffset, int velOffset)
{
    // Tested before the event's kind, so even an MCI command or a bank, which do not use this
    // device pointer, is skipped when the port has none.
    CMidiOutDev* device = GetMidiOutDev(port);
    if (!device)
        return;
    const int ch = GetChanForEvent(event, chan) & 0x0F;
    switch (event.GetType())
    {
    case CEvent::MCICmd:
        MciCommands::Send(event.GetText());
        break;
    case CEvent::SysxData:
        device->SendSysx(event.GetSysxData(), static_cast<unsigned long>(event.GetSysxDataLength()));
        break;
    case CEvent::RPN:
        SendParameter(device, 0xB0 | ch, 101, 100, event);
        break;
    case CEvent::NRPN:
        SendParameter(device, 0xB0 | ch, 99, 98, event);
        break;
    case CEvent::Note:
        // Only a note-on is sent and the duration is not used, so this call does not end the note.
        // With an offset of 12, key 120 becomes 132 and is folded back to 120; velocity 100 with
        // offset 40 is held at 127.
        device->Send(0x90 | ch, static_cast<BYTE>(OffsetKey(event.GetKey(), keyOffset)),
                     static_cast<BYTE>(OffsetVelocity(event.GetVel(), velOffset)));
        break;
    case CEvent::KeyAft:
        device->Send(0xA0 | ch, DataByte(event.GetKey()), DataByte(event.GetPressure()));
        break;
    case CEvent::Control:
        device->Send(0xB0 | ch, DataByte(event.GetCtrlNum()), DataByte(event.GetCtrlVal()));
        break;
    case CEvent::Patch:
        // Looked up by the port as given, not wrapped to the table's size; the instrument does the
        // sending, and without one the patch change is dropped.
        if (CInstrument* instrument = CTheInstrMap::Get(port, ch))
            instrument->SendBankAndPatch(event, ch, device);
        break;
    case CEvent::ChanAft:
        device->Send(0xD0 | ch, DataByte(event.GetPressure()));
        break;
    case CEvent::Wheel:
        device->Send(0xE0 | ch, DataByte(event.GetWheelLSB()), DataByte(event.GetWheelMSB()));
        break;
    case CEvent::SysxBank:
        SendPlaySongBank(event.GetSysxBank());
        break;
    default:
        break;
    }
}

void CTheOutPorts::RenderEvent(CTrack* track, const CEvent& event, int keyOffset, int velOffset)
{
    if (!track)
        return;
    const int port = track->GetPort();
    if (IsMidi(port))
    {
        RenderMidiEvent(port, track->GetChan(), event, keyOffset, velOffset);
        return;
    }
    // From here the port is an audio output; the offsets are not used, as notes send nothing on
    // it.
    const int output = GetAudioOutChan(port);
    if (output == -1)
        return;
    switch (event.GetType())
    {
    case CEvent::MCICmd:
        // Run now when stopped; while playing, at the next idle poll. The
        // queue keeps its own copy, as the caller's event may not live
        // that long.
        DeferredSendQueue::AddCopy(0, event, 0);
        if (!SendPlayState::IsPlaying())
            DeferredSendQueue::SendAll();
        break;
    case CEvent::Control:
        // The track's channel may be -1, in which case the event's own is passed on.
        CAudTrack::OnController(track->GetTrackNumber(), output, GetChanForEvent(event, track->GetChan()),
                                event.GetCtrlNum(), event.GetCtrlVal());
        break;
    default:
        break;
    }
}
