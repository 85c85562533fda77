// MIDI messages in the work file: their data bytes, and the 8-byte packed
// form of the older version.
#include "seqeng/files/work/WorkEventCodec.h"

#include <cstring>

#include "seqeng/files/work/WorkEventEncoding.h"

int WorkMidiBodySize(uint8_t status)
{
    // The low four bits are the channel, so 0x93 counts as a note. A body may not exceed 4 bytes:
    // the event reader puts it behind the 4-byte head in an 8-byte buffer.
    switch (status & 0xF0)
    {
    case CEvent::Note:
        return 4;
    case CEvent::KeyAft:
    case CEvent::Control:
    case CEvent::Wheel:
        return 2;
    default:
        return 1;
    }
}

bool EncodeMidiEvent(const CEvent& event, long time, bool spelling, uint8_t packed[PackedEventSize])
{
    // Kinds below 0x90 are turned away before packed is touched.
    if (event.GetMidiStatusByte() < CEvent::Note)
        return false;
    // Bytes that a kind does not use go out as zero.
    std::memset(packed, 0, PackedEventSize);
    PutEventHead(packed, time, static_cast<uint8_t>(event.GetMidiStatusByte()));
    const int spell = spelling ? event.GetEnharmonicSpelling() : 0;
    switch (event.GetType())
    {
    case CEvent::Note:
        // The spelling is two bits: the upper goes to bit 7 here, the lower to bit 7 of the next
        // byte. Key 60 with spelling 2 gives 188, and velocity 100 stays 100. This needs keys and
        // velocities of at most 127.
        packed[4] = static_cast<uint8_t>(event.GetKey() | ((spell & 2) << 6));
        packed[5] = static_cast<uint8_t>(event.GetVel() | ((spell & 1) << 7));
        // A duration of 480 is stored low byte first, as E0 01 (hex).
        packed[6] = static_cast<uint8_t>(event.GetDur());
        packed[7] = static_cast<uint8_t>(event.GetDur() >> 8);
        break;
    case CEvent::KeyAft:
        packed[4] = static_cast<uint8_t>(event.GetKey() | ((spell & 2) << 6));
        packed[5] = static_cast<uint8_t>(event.GetPressure() | ((spell & 1) << 7));
        // The bytes behind the data go along as they are.
        packed[6] = static_cast<uint8_t>(event.GetDur());
        packed[7] = static_cast<uint8_t>(event.GetDur() >> 8);
        break;
    case CEvent::Control:
        packed[4] = static_cast<uint8_t>(event.GetCtrlNum());
        packed[5] = static_cast<uint8_t>(event.GetCtrlVal());
        break;
    case CEvent::Patch:
        packed[4] = static_cast<uint8_t>(event.GetPatch());
        break;
    case CEvent::ChanAft:
        packed[4] = static_cast<uint8_t>(event.GetPressure());
        break;
    case CEvent::Wheel:
        packed[4] = event.GetWheelLSB();
        packed[5] = event.GetWheelMSB();
        break;
    default:
        // What is left is a bank reference, whose bank number is cut to one byte.
        packed[4] = static_cast<uint8_t>(event.GetSysxBank());
        break;
    }
    return true;
}

int PackEvent8(const CEvent& event, uint8_t packed[PackedEventSize])
{
    // Without the spelling, bit 7 of both data bytes stays free. A time outside the 24-bit range
    // is held to its nearest end by PutEventHead.
    return EncodeMidiEvent(event, event.GetTime(), false, packed) ? 1 : 0;
}

int UnpackEvent8(const uint8_t packed[PackedEventSize], CEvent& event)
{
    const uint8_t status = packed[3];
    // A refused status byte leaves the caller's event as it was.
    if (status < CEvent::Note)
        return 0;
    const CEvent::Type type = static_cast<CEvent::Type>(status & 0xF0);
    // Replaces the whole event, so nothing of its earlier content survives; the setters below need
    // the type in place.
    event = CEvent(type);
    // Bit 7 of the first two data bytes of notes and key aftertouch holds
    // the spelling.
    const CEvent::EnharmonicSpelling spelling =
        static_cast<CEvent::EnharmonicSpelling>(((packed[4] >> 7) << 1) | (packed[5] >> 7));
    switch (type)
    {
    case CEvent::Note:
        // Masks off the spelling bit: 188 gives key 60 again, and the two top bits give spelling
        // 2.
        event.SetKey(packed[4] & 0x7F);
        event.SetVel(packed[5] & 0x7F);
        event.SetDur(static_cast<uint16_t>(packed[6] | (packed[7] << 8)));
        event.SetEnharmonicSpelling(spelling);
        break;
    case CEvent::KeyAft:
        // Bytes 6 and 7 are not read for key aftertouch, as its body in the unpacked form has just
        // two bytes.
        event.SetKey(packed[4] & 0x7F);
        event.SetPressure(packed[5] & 0x7F);
        event.SetEnharmonicSpelling(spelling);
        break;
    case CEvent::Control:
        // Kinds without a spelling take their data bytes whole, with no mask.
        event.SetCtrlNum(packed[4]);
        event.SetCtrlVal(packed[5]);
        break;
    case CEvent::Patch:
        event.SetPatch(packed[4]);
        break;
    case CEvent::ChanAft:
        event.SetPressure(packed[4]);
        break;
    case CEvent::Wheel:
        event.SetWheelLSB(packed[4]);
        event.SetWheelMSB(packed[5]);
        break;
    default:
        event.SetSysxBank(packed[4]);
        break;
    }
    // The three time bytes are low byte first: 80 07 00 (hex) is tick 1920.
    event.SetTime(static_cast<long>(packed[0] | (packed[1] << 8) | (packed[2] << 16)));
    // A status of 0x93 gives channel 3; for kinds without a channel the low bits are left alone.
    if (event.HasMidiChan())
        event.SetMidiChan(status & 0x0F);
    return 1;
}
