/*
 * Turns transport actions into machine-control messages for the songs that Controls accepts. Two
 * process-wide flags remember whether the reset went out and whether the last strobe was on; Stop
 * and OnIdle consult the second to decide if a strobe message is due. A punch range works in one
 * of two ways, chosen by the useEvent option: as events that Play stores in the machine, or as
 * strobes that OnIdle sends when the time crosses the range.
 */
#include "seqeng/realtime/mmc/MmcSenders.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/mmc/MmcMessage.h"
#include "seqeng/realtime/mmc/MmcOptions.h"

#include <initializer_list>

namespace
{
// Process-wide, shared by the callers' threads without a lock as they never
// send at once.
bool s_bRecordStrobed = false;
bool s_bResetSent = false;

bool Controls(const CSeq* song)
{
    return song && song->GetClockSource() == CSeq::ClockSmpte && song->GetOutputProps()->m_bMmcOn;
}

void SendCommand(const CSeq* song, unsigned char command)
{
    MmcMessage message(song);
    message.Append(command);
    message.Send();
}
}

void MmcSenders::Reset(const CSeq* song)
{
    // Controls comes first, so a song without machine control does not use up the single reset.
    if (!Controls(song) || s_bResetSent)
        return;
    s_bResetSent = true;
    SendCommand(song, 0x0D);
}

void MmcSenders::Assign(const CSeq* song)
{
    if (!Controls(song))
        return;
    const int id = song->GetOutputProps()->m_nMmcDeviceNumber;
    MmcMessage assign(song);
    assign.Append(0x49);
    assign.Append(0x01);
    assign.Append(static_cast<unsigned char>(id));
    assign.Send();
    // 127 is the address of all devices, which leaves no single device for the two messages below.
    if (id == 127)
        return;
    MmcMessage write(song, true);
    for (unsigned char b : {0x40, 0x04, 0x5F, 0x02, 0x00, 0x01})
        write.Append(b);
    write.Send();
    MmcMessage timeCode(song, true);
    for (unsigned char b : {0x4B, 0x01, 0x02})
        timeCode.Append(b);
    timeCode.Send();
}

void MmcSenders::Locate(const CSeq* song, long time)
{
    if (!Controls(song))
        return;
    MmcMessage message(song);
    message.Append(0x44);
    // The byte after the command counts what follows: 0x01 and the five time bytes make 6.
    message.Append(0x06);
    message.Append(0x01);
    message.AppendTime(time, true);
    message.Send();
}

void MmcSenders::Play(const CSeq* song, const MmcPunchRange& filter)
{
    if (!Controls(song))
        return;
    if (GetMmcOptions().useEvent)
    {
        // The events go out before the play command, so the machine has them when it starts.
        // Without a filter, the call removes those an earlier pass may have left.
        if (filter.enabled)
            Punch(song, filter.from, filter.thru);
        else
            Punch(song, 0, 0);
    }
    SendCommand(song, 0x03);
}

void MmcSenders::Punch(const CSeq* song, long from, long thru)
{
    if (!Controls(song))
        return;
    MmcMessage message(song);
    if (from != 0 || thru != 0)
    {
        message.Append(0x40);
        // 12 data bytes follow: field 0x09 with five time bytes, then field 0x0A with five.
        message.Append(0x0C);
        message.Append(0x09);
        message.AppendTime(from, false);
        message.Append(0x0A);
        message.AppendTime(thru, false);
        // Each event has six data bytes, ending with the field that holds its time and the command
        // to run there: 0x06 at 0x09, 0x07 at 0x0A, the same commands Strobe sends. The whole
        // message takes 35 of the 64 bytes.
        for (unsigned char b : {0x51, 0x06, 0x00, 0x01, 0x00, 0x01, 0x09, 0x06,
                                0x51, 0x06, 0x00, 0x02, 0x00, 0x01, 0x0A, 0x07})
            message.Append(b);
    }
    else
    {
        for (unsigned char b : {0x51, 0x02, 0x01, 0x01, 0x51, 0x02, 0x01, 0x02})
            message.Append(b);
    }
    message.Send();
}

void MmcSenders::Strobe(const CSeq* song, bool on)
{
    if (!Controls(song))
        return;
    SendCommand(song, on ? 0x06 : 0x07);
    s_bRecordStrobed = on;
}

void MmcSenders::Stop(const CSeq* song)
{
    if (!Controls(song))
        return;
    // Strobe also clears the flag, so the next idle poll does not send a second exit.
    if (s_bRecordStrobed)
        Strobe(song, false);
    SendCommand(song, 0x01);
    if (GetMmcOptions().useEvent)
        Punch(song, 0, 0);
}

void MmcSenders::OnIdle(const CSeq* song, bool recording, const MmcPunchRange& filter, long now)
{
    if (!Controls(song))
        return;
    if (recording && filter.enabled)
    {
        // The machine punches by itself from the events Play sent; a strobe here would punch
        // twice.
        if (GetMmcOptions().useEvent)
            return;
        // With from 960 and thru 1920, 960 is inside and 1920 is not. Comparing with the flag
        // sends one message per crossing, however often the poll runs.
        const bool inside = now >= filter.from && now < filter.thru;
        if (s_bRecordStrobed && !inside)
            Strobe(song, false);
        else if (!s_bRecordStrobed && inside)
            Strobe(song, true);
    }
    else if (recording)
    {
        if (!s_bRecordStrobed)
            Strobe(song, true);
    }
    else if (s_bRecordStrobed)
    {
        // Recording has ended while the strobe was still on.
        Strobe(song, false);
    }
}

bool MmcSenders::IsRecordStrobed()
{
    return s_bRecordStrobed;
}

void MmcSenders::ForgetProcessState()
{
    s_bRecordStrobed = false;
    s_bResetSent = false;
    MmcForgetLastSendTime();
}
