// CEvent: the accessors of the data bytes and the velocity of audio clips.
#include "seqeng/model/events/Event.h"

#include <cstdint>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/RoundedMulDiv.h"

namespace
{
// RPN and NRPN events share one layout: the parameter number in bytes 0 and 1, the value in bytes
// 2 and 3, each split into a high and a low 7-bit half.
bool IsParameterKind(CEvent::Type type)
{
    return type == CEvent::RPN || type == CEvent::NRPN;
}
}

void CEvent::SetKey(int key)
{
    m_bData[0] = static_cast<uint8_t>(key);
    // Bit 7 of this byte belongs to the enharmonic spelling, so a new key drops the old one: with
    // a key of 0-127 the spelling code becomes 0.
    m_bData[1] &= 0x7F;
}

void CEvent::SetVel(int vel)
{
    // A Wave event's velocity is its clip's volume. For other kinds the spelling bit above the
    // velocity must survive.
    if (GetType() == Wave)
        setAudEventVel(vel);
    else
        m_bData[1] = static_cast<uint8_t>((m_bData[1] & 0x80) | (vel & 0x7F));
}

void CEvent::SetDur(uint16_t dur)
{
    // Low byte first: 480 (0x01E0) is stored as 0xE0, 0x01.
    m_bData[2] = static_cast<uint8_t>(dur & 0xFF);
    m_bData[3] = static_cast<uint8_t>(dur >> 8);
}

int CEvent::GetCtrlNum() const
{
    const Type type = GetType();
    if (type == Control)
        return m_bData[0];
    if (IsParameterKind(type))
        return ((m_bData[0] & 0x7F) << 7) | (m_bData[1] & 0x7F);
    return 0;
}

void CEvent::SetCtrlNum(int num)
{
    const Type type = GetType();
    if (type == Control)
    {
        m_bData[0] = static_cast<uint8_t>(num);
    }
    else if (IsParameterKind(type))
    {
        // Number 133 is stored as 1 and 5, which GetCtrlNum joins as 1 * 128 + 5.
        m_bData[0] = static_cast<uint8_t>((num >> 7) & 0x7F);
        m_bData[1] = static_cast<uint8_t>(num & 0x7F);
    }
}

int CEvent::GetCtrlVal() const
{
    const Type type = GetType();
    if (type == Control)
        return m_bData[1];
    if (IsParameterKind(type))
        return ((m_bData[2] & 0x7F) << 7) | (m_bData[3] & 0x7F);
    return 0;
}

void CEvent::SetCtrlVal(int val)
{
    const Type type = GetType();
    if (type == Control)
    {
        m_bData[1] = static_cast<uint8_t>(val);
    }
    else if (IsParameterKind(type))
    {
        m_bData[2] = static_cast<uint8_t>((val >> 7) & 0x7F);
        m_bData[3] = static_cast<uint8_t>(val & 0x7F);
    }
}

int CEvent::GetPressure() const
{
    if (GetType() == ChanAft)
        return m_bData[0];
    // The mask keeps the spelling bit out of the pressure.
    return m_bData[1] & 0x7F;
}

void CEvent::SetPressure(int pressure)
{
    if (GetType() == ChanAft)
        m_bData[0] = static_cast<uint8_t>(pressure);
    else
        m_bData[1] = static_cast<uint8_t>((m_bData[1] & 0x80) | (pressure & 0x7F));
}

void CEvent::SetWheel(int value)
{
    // The low half comes first, unlike in parameter events: 8192 gives 0 and 64. Bits above the
    // lower 14 are dropped.
    m_bData[0] = static_cast<uint8_t>(value & 0x7F);
    m_bData[1] = static_cast<uint8_t>(((value & 0xFFFF) >> 7) & 0x7F);
}

CEvent::EnharmonicSpelling CEvent::GetEnharmonicSpelling() const
{
    return static_cast<EnharmonicSpelling>(((m_bData[0] >> 7) << 1) | (m_bData[1] >> 7));
}

void CEvent::SetEnharmonicSpelling(EnharmonicSpelling spelling)
{
    const int code = static_cast<int>(spelling);
    // Code bit 1 moves to bit 7 of byte 0 and code bit 0 to bit 7 of byte 1, leaving key and
    // velocity untouched.
    m_bData[0] = static_cast<uint8_t>((m_bData[0] & 0x7F) | ((code & 2) << 6));
    m_bData[1] = static_cast<uint8_t>((m_bData[1] & 0x7F) | ((code & 1) << 7));
}

int CEvent::getAudEventVel() const
{
    const CAudEvent* clip = GetAudEvent();
    return clip ? RoundedMulDiv(clip->GetVolume(), 127, 32767) : 0;
}

void CEvent::setAudEventVel(int vel)
{
    // The clip volume is 0..32767: velocities outside 0..127 are held to it.
    CAudEvent* clip = GetAudEvent();
    if (!clip)
        return;
    if (vel < 0)
        vel = 0;
    if (vel > 127)
        vel = 127;
    // Velocity 64 becomes volume 16513, which getAudEventVel rounds back to 64.
    clip->SetVolume(RoundedMulDiv(vel, 32767, 127));
}
