// CEvent: the one value type for every timed thing of a song (MIDI channel
// messages, RPN/NRPN changes, texts, notation marks, audio clips and
// system-exclusive data).
//
// An event is two 32-bit words on the product: word 0 holds the kind byte in
// bits 0-7 and an unsigned 24-bit time in ticks in bits 8-31; word 1 holds
// four data bytes or a pointer to a payload that the event owns, frees and
// deep-copies. The channel kinds (0x60..0x7F, 0x90..0xEF) keep the MIDI
// channel in the low nibble of the kind byte.
//
// Streams keep events in contiguous arrays and move them bytewise, which
// moves ownership of a payload with the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seqeng/SeqApi.h"
#include "seqeng/model/events/SampleTimeMap.h"

class CAudEvent;
struct ChordData;

// Packed to 4 so that word 1 directly follows word 0: 8 bytes on the 32-bit
// product, 4 + pointer size where a pointer is wider.
#pragma pack(push, 4)

class SEQENG_API CEvent
{
public:
    enum Type
    {
        None = 0x00,        // the empty event
        Text = 0x01,        // owned text
        Lyric = 0x02,       // owned text
        MCICmd = 0x03,      // owned text: an MCI command string
        Wave = 0x04,        // owned audio clip
        Expression = 0x05,  // owned text: a dynamics or expression mark
        Hairpin = 0x06,     // data bytes: crescendo flag, duration
        Chord = 0x07,       // owned ChordData
        SysxData = 0x08,    // owned system-exclusive block
        RPN = 0x60,         // channel kind: registered parameter change
        NRPN = 0x70,        // channel kind: non-registered parameter change
        Note = 0x90,
        KeyAft = 0xA0,      // polyphonic key pressure
        Control = 0xB0,
        Patch = 0xC0,
        ChanAft = 0xD0,     // channel pressure
        Wheel = 0xE0,       // pitch wheel, raw 14-bit value (8192 centre)
        SysxBank = 0xF0     // reference to a system-exclusive bank
    };

    // How a note is spelled: 0 from the key signature, 1..3 alternatives.
    enum EnharmonicSpelling
    {
        SpellFromKey = 0,
        SpellAlternate1 = 1,
        SpellAlternate2 = 2,
        SpellAlternate3 = 3
    };

    // Finger of a chord grid string; -1 means unset. The grid keeps it as a
    // signed byte, which a song file may give any value: based on int, so
    // that every such value is one the enumeration holds.
    enum Finger : int
    {
        FingerUnset = -1,
        FingerOpen = 0,
        Finger1 = 1,
        Finger2 = 2,
        Finger3 = 3,
        Finger4 = 4,
        FingerThumb = 5
    };

    enum
    {
        MaxTime = 0xFFFFFF,      // the largest 24-bit tick time
        MaxSysxLength = 255,     // the one-byte length of an inline message
        MaxGridStrings = 255     // the most strings a chord grid can have (a stored byte)
    };

    // Construction, copy and destruction -------------------------------

    // Kind none, time 0; word 1 left as it was.
    CEvent() : m_dwKindTime(0) {}
    explicit CEvent(Type type);
    // ChanAft: pressure; Wheel: value as by SetWheel; SysxBank: bank;
    // other kinds: defaults.
    CEvent(Type type, int value);
    // RPN/NRPN: parameter a, value b; KeyAft: key a, pressure b;
    // Control: controller a, value b; Patch: bank a, patch b, method 0;
    // other kinds (Note included): defaults.
    CEvent(Type type, int a, int b);
    // Text kinds: a copy of text; Chord: a new chord named text;
    // other kinds: defaults.
    CEvent(Type type, const char* text);
    // SysxData: a copy of the n message bytes; other kinds: defaults.
    CEvent(Type type, const uint8_t* data, int n);
    // A Wave event that takes ownership of clip.
    explicit CEvent(CAudEvent* clip);

    CEvent(const CEvent& other)
    {
        if (IsPlainKind(other.m_dwKindTime & 0xFF))
        {
            m_dwKindTime = other.m_dwKindTime;
            m_pData = other.m_pData;
        }
        else
        {
            copyData(other);
        }
    }

    CEvent& operator=(const CEvent& other)
    {
        if (this == &other)
            return *this;
        if (usesAllocatedMemory())
            freeData();
        if (IsPlainKind(other.m_dwKindTime & 0xFF))
        {
            m_dwKindTime = other.m_dwKindTime;
            m_pData = other.m_pData;
        }
        else
        {
            copyData(other);
        }
        return *this;
    }

    ~CEvent()
    {
        if (usesAllocatedMemory())
            freeData();
    }

    // Both words zero; frees nothing (only for events that own nothing).
    void init()
    {
        m_dwKindTime = 0;
        m_pData = nullptr;
    }
    // n consecutive events zeroed; frees nothing.
    static void init(CEvent* events, int n);

    // Kind, channel and time --------------------------------------------

    int HasMidiChan() const
    {
        const uint32_t kind = KindByte();
        return (kind >= 0x90 && kind <= 0xEF) || (kind >= 0x60 && kind <= 0x7F);
    }
    Type GetType() const { return static_cast<Type>(HasMidiChan() ? (KindByte() & 0xF0) : KindByte()); }
    void SetType(Type type);
    // The seven kinds 0x90..0xF0 are sent as MIDI status bytes.
    int HasMidiStatusByte() const { return (KindByte() & 0x80) != 0; }
    int GetMidiStatusByte() const { return static_cast<int>(KindByte()); }
    int GetMidiType() const { return static_cast<int>(KindByte() & 0xF0); }
    int GetMidiChan() const { return static_cast<int>(KindByte() & 0x0F); }
    // For channel kinds; only the low 4 bits of chan are used.
    void SetMidiChan(int chan) { m_dwKindTime = (m_dwKindTime & ~0x0Fu) | (static_cast<uint32_t>(chan) & 0x0Fu); }
    // The 24-bit time: never negative.
    long GetTime() const { return static_cast<long>((m_dwKindTime >> 8) & 0xFFFFFFu); }
    // Stores the low 24 bits of time.
    void SetTime(long time) { m_dwKindTime = (m_dwKindTime & 0xFFu) | ((static_cast<uint32_t>(time) & 0xFFFFFFu) << 8); }

    // Data accessors: each reads or writes only the bytes of its kind ----

    int GetKey() const { return m_bData[0] & 0x7F; }
    // Data byte 0 = key; the spelling returns to 0.
    void SetKey(int key);
    // Note: bits 0-6 of data byte 1; Wave: through the clip volume.
    int GetVel() const { return GetType() == Wave ? getAudEventVel() : m_bData[1] & 0x7F; }
    void SetVel(int vel);
    uint16_t GetDur() const { return static_cast<uint16_t>(m_bData[2] | (m_bData[3] << 8)); }
    void SetDur(uint16_t dur);
    // Control: data byte 0/1; RPN/NRPN: 14-bit number/value; else 0/nothing.
    int GetCtrlNum() const;
    void SetCtrlNum(int num);
    int GetCtrlVal() const;
    void SetCtrlVal(int val);
    // ChanAft: data byte 0; KeyAft: bits 0-6 of data byte 1.
    int GetPressure() const;
    void SetPressure(int pressure);
    int GetPatch() const { return static_cast<int8_t>(m_bData[0]); }
    void SetPatch(int patch) { m_bData[0] = static_cast<uint8_t>(patch); }
    // -1 means no bank.
    int GetBank() const { return static_cast<int16_t>(GetDur()); }
    void SetBank(int bank) { SetDur(static_cast<uint16_t>(bank)); }
    int GetBankSelectMethod() const { return m_bData[1]; }
    void SetBankSelectMethod(int method) { m_bData[1] = static_cast<uint8_t>(method); }
    // The raw 14-bit value; a value outside 0..16383 wraps modulo 16384.
    int GetWheel() const { return (m_bData[1] << 7) | m_bData[0]; }
    void SetWheel(int value);
    uint8_t GetWheelLSB() const { return m_bData[0]; }
    uint8_t GetWheelMSB() const { return m_bData[1]; }
    // Both halves keep 7 bits, so the wheel value stays 14-bit.
    void SetWheelLSB(uint8_t lsb) { m_bData[0] = static_cast<uint8_t>(lsb & 0x7F); }
    void SetWheelMSB(uint8_t msb) { m_bData[1] = static_cast<uint8_t>(msb & 0x7F); }
    int GetSysxBank() const { return m_bData[0]; }
    void SetSysxBank(int bank) { m_bData[0] = static_cast<uint8_t>(bank); }
    int GetIsCrescendo() const { return m_bData[0]; }
    void SetIsCrescendo(int crescendo) { m_bData[0] = crescendo ? 1 : 0; }
    EnharmonicSpelling GetEnharmonicSpelling() const;
    void SetEnharmonicSpelling(EnharmonicSpelling spelling);

    // Payload accessors -------------------------------------------------

    // Text kinds: the text; Chord: its name; other kinds "". Never null.
    const char* GetText() const;
    // Chord: renames it; text kinds: frees the old text, then keeps a copy
    // of a non-empty text. Returns 0 when memory ran out (the text is then
    // empty) or for a kind that holds no text (nothing changes).
    int SetText(const char* text);
    // Wave: the clip (may be null); other kinds: null.
    CAudEvent* GetAudEvent() const;
    // Wave: frees the old clip, then takes ownership of clip (result 1).
    // Other kinds refuse (result 0) and the caller keeps the clip.
    int SetAudEvent(CAudEvent* clip);
    // SysxData: the message length and bytes; 0 and null without data and
    // for other kinds.
    int GetSysxDataLength() const;
    const uint8_t* GetSysxData() const;
    // SysxData only: frees the old block, then keeps a copy of n bytes
    // (none for a null pointer or n <= 0). A message longer than MaxSysxLength cannot be
    // held inline: it is refused (no data, result 0) instead of cut short.
    // Returns 1 when the event holds the given data.
    int SetSysxData(const uint8_t* data, int n);
    int GetGridStringCount() const;
    // A new grid of n strings, every finger and fret -1. Returns 0 and keeps
    // the old grid when n is above MaxGridStrings or memory runs out.
    int SetGridStringCount(int n);
    // Strings outside 0..count-1 read -1 and ignore writes.
    int GetFret(int i) const;
    void SetFret(int i, int fret);
    Finger GetFinger(int i) const;
    void SetFinger(int i, Finger finger);

    // Time in samples, through the song's tempo map at the audio engine's
    // current sample rate ----------------------------------------------

    // Wave only: the time becomes the tick of sample s, the hot spot the
    // difference between that tick's sample and s.
    void SetStartSample(const ISampleTimeMap* map, long s);
    long GetStartSample(const ISampleTimeMap* map) const;
    long GetEndSample(const ISampleTimeMap* map) const;
    long GetTickDuration(const ISampleTimeMap* map) const;

private:
    uint32_t KindByte() const { return m_dwKindTime & 0xFFu; }
    // Kind none, the parameter kinds and 0x90..0xF0 copy as two words.
    static bool IsPlainKind(uint32_t kind) { return kind == 0 || kind >= 0x60; }

    void setToReasonableDefaults(Type type, long time);
    // Copies other into this event, deep-copying its payload; never frees
    // what this event held.
    void copyData(const CEvent& other);
    // Releases an owned payload (word 1 becomes null); nothing for kinds
    // that hold data bytes.
    void freeData();
    int usesAllocatedMemory() const { return !IsPlainKind(KindByte()); }
    int getAudEventVel() const;
    void setAudEventVel(int vel);

    ChordData* GetChordData() const { return static_cast<ChordData*>(m_pData); }
    void SetKind(uint32_t kind) { m_dwKindTime = (m_dwKindTime & ~0xFFu) | (kind & 0xFFu); }

    uint32_t m_dwKindTime;
    union
    {
        uint8_t m_bData[4];
        void* m_pData;
    };
};

#pragma pack(pop)

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(CEvent) == 8, "an event is two 32-bit words on the product");
#endif
static_assert(sizeof(CEvent) == sizeof(uint32_t) + sizeof(void*), "word 1 directly follows word 0");
