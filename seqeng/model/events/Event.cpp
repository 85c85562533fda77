// CEvent: construction, defaults, copy, release and change of kind.
#include "seqeng/model/events/Event.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/ChordData.h"
#include "seqeng/model/events/EventPayload.h"

CEvent::CEvent(Type type)
{
    setToReasonableDefaults(type, 0);
}

CEvent::CEvent(Type type, int value)
{
    setToReasonableDefaults(type, 0);
    switch (GetType())
    {
    case ChanAft:
        m_bData[0] = static_cast<uint8_t>(value);
        break;
    case Wheel:
        SetWheel(value);
        break;
    case SysxBank:
        SetSysxBank(value);
        break;
    default:
        break;
    }
}

CEvent::CEvent(Type type, int a, int b)
{
    setToReasonableDefaults(type, 0);
    switch (GetType())
    {
    case RPN:
    case NRPN:
        SetCtrlNum(a);
        SetCtrlVal(b);
        break;
    case KeyAft:
        m_bData[0] = static_cast<uint8_t>(a & 0x7F);
        m_bData[1] = static_cast<uint8_t>(b & 0x7F);
        break;
    case Control:
        m_bData[0] = static_cast<uint8_t>(a);
        m_bData[1] = static_cast<uint8_t>(b);
        break;
    case Patch:
        SetBank(a);
        SetPatch(b);
        SetBankSelectMethod(0);
        break;
    default:
        break;
    }
}

CEvent::CEvent(Type type, const char* text)
{
    // Text kinds start empty and a chord starts as "C"; SetText then names
    // either. Other kinds ignore the text.
    setToReasonableDefaults(type, 0);
    if (EventPayload::IsTextKind(GetType()) || GetType() == Chord)
        SetText(text);
}

CEvent::CEvent(Type type, const uint8_t* data, int n)
{
    setToReasonableDefaults(type, 0);
    if (GetType() == SysxData)
        SetSysxData(data, n);
}

CEvent::CEvent(CAudEvent* clip)
{
    m_dwKindTime = Wave;
    m_pData = clip;
}

void CEvent::init(CEvent* events, int n)
{
    if (events && n > 0)
        std::memset(static_cast<void*>(events), 0, sizeof(CEvent) * static_cast<size_t>(n));
}

void CEvent::setToReasonableDefaults(Type type, long time)
{
    m_dwKindTime = static_cast<uint32_t>(type) & 0xFFu;
    SetTime(time);
    // Word 1 starts clear, so bytes a kind does not use never hold leftovers.
    m_pData = nullptr;

    switch (GetType())
    {
    case Wave:
        m_pData = EventPayload::CreateClip();
        break;
    case Hairpin:
        SetIsCrescendo(1);
        SetDur(120);
        break;
    case Chord:
        m_pData = EventPayload::CreateChord();
        break;
    case Note:
        m_bData[0] = 60;
        m_bData[1] = 64;
        SetDur(120);
        break;
    case KeyAft:
        m_bData[0] = 60;
        break;
    case Control:
        m_bData[0] = 1;
        break;
    case Patch:
        SetBank(-1);
        break;
    default:
        // Text kinds and SysxData start without payload; RPN, NRPN, ChanAft,
        // Wheel and SysxBank start with all data bytes 0.
        break;
    }
}

void CEvent::copyData(const CEvent& other)
{
    m_dwKindTime = other.m_dwKindTime;
    const Type type = other.GetType();
    if (EventPayload::IsTextKind(type))
        m_pData = EventPayload::CopyText(static_cast<const char*>(other.m_pData));
    else if (type == Wave)
        m_pData = EventPayload::CloneClip(static_cast<const CAudEvent*>(other.m_pData));
    else if (type == Chord)
        m_pData = other.m_pData ? ChordData::Clone(*other.GetChordData()) : nullptr;
    else if (type == SysxData)
        m_pData = EventPayload::CopySysx(static_cast<const uint8_t*>(other.m_pData));
    else
        m_pData = other.m_pData;
}

void CEvent::freeData()
{
    const Type type = GetType();
    if (EventPayload::IsTextKind(type) || type == SysxData)
        EventPayload::FreeBlock(m_pData);
    else if (type == Wave)
        EventPayload::DestroyClip(static_cast<CAudEvent*>(m_pData));
    else if (type == Chord)
        delete GetChordData();
    else
        return;
    m_pData = nullptr;
}

void CEvent::SetType(Type type)
{
    if (GetType() == type)
        return;
    const long time = GetTime();
    if (!HasMidiChan())
    {
        freeData();
        setToReasonableDefaults(type, time);
        return;
    }

    // A channel kind owns nothing: it can take another channel kind's
    // meaning over the same data bytes (a controller becomes a note with
    // key = controller number and velocity = value).
    const int chan = GetMidiChan();
    SetKind(static_cast<uint32_t>(type));
    if (HasMidiChan())
    {
        SetMidiChan(chan);
        if (GetType() == Patch && m_bData[1] > 3)
            m_bData[1] = 0;
    }
    else
    {
        setToReasonableDefaults(type, time);
    }
}
