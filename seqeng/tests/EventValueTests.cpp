// The event value: layout, defaults of every kind, constructors, setters of
// the data bytes and change of kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "seqeng/model/events/Event.h"

namespace
{
// Copies the first four bytes with memcpy, since reading the event through a uint32_t pointer
// would break the aliasing rules. The value is in the machine's byte order.
uint32_t Word0(const CEvent& e)
{
    uint32_t word;
    std::memcpy(&word, &e, sizeof word);
    return word;
}

// Data byte i of word 1, in memory order.
uint8_t DataByte(const CEvent& e, int i)
{
    // Skips the four bytes of word 0. Valid for i from 0 to 3, which lie inside word 1 on builds
    // with 4-byte and wider pointers alike.
    return reinterpret_cast<const uint8_t*>(&e)[4 + i];
}

TEST(EventLayout, IsTwoWordsWithTheDataWordRightAfterTheKindAndTime)
{
    // The product (32-bit) holds exactly 8 bytes; a build with wider
    // pointers keeps the same word 0 and a pointer-size word 1 directly
    // after it, so 4 + pointer size holds on both.
    EXPECT_EQ(sizeof(uint32_t) + sizeof(void*), sizeof(CEvent));
    if (sizeof(void*) == 4)
    {
        EXPECT_EQ(8u, sizeof(CEvent));
    }

    CEvent e(CEvent::Note);
    e.SetMidiChan(3);
    e.SetTime(0x123456);
    // The time fills the upper 24 bits and the status byte the lowest eight: 0x123456 << 8, then
    // 0x90 for a note with channel 3 in its low nibble.
    EXPECT_EQ(0x12345693u, Word0(e));
    EXPECT_EQ(60, DataByte(e, 0));
    EXPECT_EQ(64, DataByte(e, 1));
    // The duration takes data bytes 2 and 3, low byte first, so 120 is stored as 120, 0.
    EXPECT_EQ(120, DataByte(e, 2));
    EXPECT_EQ(0, DataByte(e, 3));
}

// Defaults of the kinds whose word 1 is data bytes.
struct DataDefaults
{
    // The bytes are listed in memory order, as DataByte reads them.
    CEvent::Type type;
    uint8_t bytes[4];
    bool hasChannel;
};

// Two-byte fields are stored low byte first. The 0xFF, 0xFF of a patch is its bank as a signed
// 16-bit -1, meaning no bank, and the 120, 0 of a note or hairpin is its duration.
const DataDefaults kDataDefaults[] = {
    {CEvent::RPN, {0, 0, 0, 0}, true},
    {CEvent::NRPN, {0, 0, 0, 0}, true},
    {CEvent::Note, {60, 64, 120, 0}, true},
    {CEvent::KeyAft, {60, 0, 0, 0}, true},
    {CEvent::Control, {1, 0, 0, 0}, true},
    {CEvent::Patch, {0, 0, 0xFF, 0xFF}, true},
    {CEvent::ChanAft, {0, 0, 0, 0}, true},
    {CEvent::Wheel, {0, 0, 0, 0}, true},
    {CEvent::SysxBank, {0, 0, 0, 0}, false},
    {CEvent::Hairpin, {1, 0, 120, 0}, false},
};

TEST(EventDefaults, DataKindsStartWithTheirDefaultBytesAtChannelZero)
{
    for (const DataDefaults& d : kDataDefaults)
    {
        SCOPED_TRACE(static_cast<int>(d.type));
        CEvent e(d.type);
        EXPECT_EQ(d.type, e.GetType());
        EXPECT_EQ(0, e.GetTime());
        EXPECT_EQ(d.hasChannel, e.HasMidiChan() != 0);
        // The channel is read only for kinds that have one; for the others the low nibble is part
        // of the kind.
        if (d.hasChannel)
        {
            EXPECT_EQ(0, e.GetMidiChan());
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.bytes[i], DataByte(e, i)) << "byte " << i;
    }
}

TEST(EventDefaults, NamedFieldsOfTheCommonKinds)
{
    CEvent note(CEvent::Note);
    EXPECT_EQ(60, note.GetKey());
    EXPECT_EQ(64, note.GetVel());
    EXPECT_EQ(120, note.GetDur());
    EXPECT_EQ(CEvent::SpellFromKey, note.GetEnharmonicSpelling());

    CEvent control(CEvent::Control);
    EXPECT_EQ(1, control.GetCtrlNum());
    EXPECT_EQ(0, control.GetCtrlVal());

    CEvent patch(CEvent::Patch);
    EXPECT_EQ(-1, patch.GetBank());
    EXPECT_EQ(0, patch.GetPatch());
    EXPECT_EQ(0, patch.GetBankSelectMethod());

    CEvent hairpin(CEvent::Hairpin);
    EXPECT_EQ(1, hairpin.GetIsCrescendo());
    EXPECT_EQ(120, hairpin.GetDur());
}

TEST(EventDefaults, PayloadKindsStartEmptyExceptChordAndWave)
{
    const CEvent::Type textKinds[] = {CEvent::Text, CEvent::Lyric, CEvent::MCICmd, CEvent::Expression};
    for (CEvent::Type type : textKinds)
    {
        CEvent e(type);
        // A missing text reads as an empty string, not as null, so callers can use the result
        // directly. Missing system-exclusive data, below, does read as null.
        EXPECT_STREQ("", e.GetText());
    }
    CEvent sysx(CEvent::SysxData);
    EXPECT_EQ(0, sysx.GetSysxDataLength());
    EXPECT_EQ(nullptr, sysx.GetSysxData());

    CEvent chord(CEvent::Chord);
    // A new chord is already named and only its grid is empty, so code that looks for an unset
    // chord cannot test for an empty text.
    EXPECT_STREQ("C", chord.GetText());
    EXPECT_EQ(0, chord.GetGridStringCount());

    // A new clip has unity volume, which reads as velocity 103.
    CEvent wave(CEvent::Wave);
    ASSERT_NE(nullptr, wave.GetAudEvent());
    EXPECT_EQ(103, wave.GetVel());
    wave.SetVel(127);
    EXPECT_EQ(127, wave.GetVel());

    CEvent none(CEvent::None);
    // Kind None at time 0 is an all-zero word, the same state that CEvent::init produces.
    EXPECT_EQ(0u, Word0(none));
}

TEST(EventConstructors, ArgumentsFillTheFieldsOfTheirKind)
{
    CEvent chanAft(CEvent::ChanAft, 77);
    EXPECT_EQ(77, chanAft.GetPressure());
    CEvent wheel(CEvent::Wheel, 8192);
    EXPECT_EQ(8192, wheel.GetWheel());
    CEvent bank(CEvent::SysxBank, 12);
    EXPECT_EQ(12, bank.GetSysxBank());

    CEvent rpn(CEvent::RPN, 0x1234, 0x2345);
    // RPN numbers and values hold 14 bits, kept as two 7-bit halves: 0x1234 is 36 * 128 + 52. Both
    // arguments stay below 16384 and so come back unchanged.
    EXPECT_EQ(0x1234, rpn.GetCtrlNum());
    EXPECT_EQ(0x2345, rpn.GetCtrlVal());
    CEvent keyAft(CEvent::KeyAft, 0xC5, 0x90);
    // Key and pressure keep seven bits: 0xC5 & 0x7F is 0x45 and 0x90 & 0x7F is 0x10. The dropped
    // top bit of the key must not turn up as a spelling.
    EXPECT_EQ(0x45, keyAft.GetKey());
    EXPECT_EQ(0x10, keyAft.GetPressure());
    EXPECT_EQ(CEvent::SpellFromKey, keyAft.GetEnharmonicSpelling());
    CEvent control(CEvent::Control, 7, 100);
    EXPECT_EQ(7, control.GetCtrlNum());
    EXPECT_EQ(100, control.GetCtrlVal());
    CEvent patch(CEvent::Patch, 300, 5);
    EXPECT_EQ(300, patch.GetBank());
    EXPECT_EQ(5, patch.GetPatch());
    EXPECT_EQ(0, patch.GetBankSelectMethod());

    // A note takes its defaults whatever the arguments.
    CEvent note(CEvent::Note, 64, 100);
    EXPECT_EQ(60, note.GetKey());
    EXPECT_EQ(64, note.GetVel());
    // A text argument on a kind without text gives that kind's defaults.
    CEvent control2(CEvent::Control, "ignored");
    EXPECT_EQ(1, control2.GetCtrlNum());
}

TEST(EventTime, IsTwentyFourBitsAndKeepsTheKind)
{
    struct Case
    {
        long set;
        long expected;
    };
    // Times wrap modulo 2^24 = 16777216 instead of being clamped: 16777217 becomes 1 and -1
    // becomes 16777215. A caller that must not wrap has to check the range itself.
    const Case cases[] = {{0, 0}, {16777215, 16777215}, {16777216, 0}, {16777217, 1}, {-1, 16777215}};
    for (const Case& c : cases)
    {
        CEvent e(CEvent::Control);
        e.SetMidiChan(9);
        e.SetTime(c.set);
        EXPECT_EQ(c.expected, e.GetTime()) << c.set;
        // The time is read as unsigned. With 16777215 all 24 bits are set, and a sign-extending
        // shift would give -1.
        EXPECT_GE(e.GetTime(), 0);
        // The kind and channel share word 0 with the time, so this shows that an oversized time
        // does not spill into the status byte.
        EXPECT_EQ(0xB9, e.GetMidiStatusByte());
    }
}

TEST(EventChannel, OnlyTheLowNibbleIsWritten)
{
    CEvent e(CEvent::Note);
    e.SetMidiChan(15);
    EXPECT_EQ(15, e.GetMidiChan());
    // Only 0x23 & 0x0F = 3 is stored; the upper nibble would otherwise change the kind.
    e.SetMidiChan(0x23);
    EXPECT_EQ(3, e.GetMidiChan());
    EXPECT_EQ(CEvent::Note, e.GetType());
    EXPECT_EQ(0x90, e.GetMidiType());
    EXPECT_TRUE(e.HasMidiStatusByte());
    // Having a status byte and having a channel are separate questions. An RPN has a channel but
    // no status byte of its own, and a bank reference is the reverse, so neither test can stand in
    // for the other.
    EXPECT_FALSE(CEvent(CEvent::RPN).HasMidiStatusByte());
    EXPECT_TRUE(CEvent(CEvent::RPN).HasMidiChan());
    EXPECT_TRUE(CEvent(CEvent::SysxBank).HasMidiStatusByte());
    EXPECT_FALSE(CEvent(CEvent::SysxBank).HasMidiChan());
}

TEST(EventSetters, KeyResetsTheSpellingAndVelocityKeepsIt)
{
    CEvent e(CEvent::Note);
    e.SetEnharmonicSpelling(CEvent::SpellAlternate3);
    EXPECT_EQ(CEvent::SpellAlternate3, e.GetEnharmonicSpelling());
    e.SetVel(100);
    EXPECT_EQ(100, e.GetVel());
    EXPECT_EQ(CEvent::SpellAlternate3, e.GetEnharmonicSpelling());
    // Setting the key discards the chosen spelling even though the velocity setter keeps it. Code
    // that sets both must set the key first.
    e.SetKey(61);
    EXPECT_EQ(61, e.GetKey());
    EXPECT_EQ(CEvent::SpellFromKey, e.GetEnharmonicSpelling());

    const CEvent::EnharmonicSpelling spellings[] = {CEvent::SpellAlternate1, CEvent::SpellAlternate2};
    for (CEvent::EnharmonicSpelling s : spellings)
    {
        e.SetEnharmonicSpelling(s);
        EXPECT_EQ(s, e.GetEnharmonicSpelling());
        EXPECT_EQ(61, e.GetKey());
        EXPECT_EQ(100, e.GetVel());
    }
}

TEST(EventSetters, WheelWrapsToFourteenBits)
{
    struct Case
    {
        int value;
        int expected;
        int msb;
        int lsb;
    };
    // Values are taken modulo 16384 and split into 7-bit halves: 8192 is 64 * 128 + 0, -1 has all
    // 14 bits set and reads 16383, and 16384 wraps to 0.
    const Case cases[] = {
        {-1, 16383, 127, 127}, {8192, 8192, 64, 0}, {0, 0, 0, 0}, {16383, 16383, 127, 127}, {16384, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CEvent e(CEvent::Wheel);
        e.SetWheel(c.value);
        EXPECT_EQ(c.expected, e.GetWheel()) << c.value;
        EXPECT_EQ(c.msb, e.GetWheelMSB());
        EXPECT_EQ(c.lsb, e.GetWheelLSB());
    }
    CEvent e(CEvent::Wheel);
    e.SetWheelMSB(0xC0);
    e.SetWheelLSB(0x81);
    // Each half is masked to seven bits: 0xC0 gives 0x40 and 0x81 gives 0x01, so the wheel reads
    // 8193.
    EXPECT_EQ((0x40 << 7) | 0x01, e.GetWheel());
}

TEST(EventSetters, ControllerFieldsByKind)
{
    CEvent rpn(CEvent::NRPN);
    rpn.SetCtrlNum(16383);
    rpn.SetCtrlVal(129);
    EXPECT_EQ(16383, rpn.GetCtrlNum());
    EXPECT_EQ(129, rpn.GetCtrlVal());
    EXPECT_EQ(127, DataByte(rpn, 0));
    EXPECT_EQ(127, DataByte(rpn, 1));
    // 129 is 1 * 128 + 1, so both value bytes are 1. The number occupies bytes 0 and 1, the value
    // bytes 2 and 3.
    EXPECT_EQ(1, DataByte(rpn, 2));
    EXPECT_EQ(1, DataByte(rpn, 3));

    // Kinds without controller fields read 0 and ignore writes.
    CEvent note(CEvent::Note);
    note.SetCtrlNum(5);
    note.SetCtrlVal(6);
    EXPECT_EQ(0, note.GetCtrlNum());
    EXPECT_EQ(0, note.GetCtrlVal());
    EXPECT_EQ(60, note.GetKey());

    CEvent keyAft(CEvent::KeyAft);
    keyAft.SetEnharmonicSpelling(CEvent::SpellAlternate1);
    keyAft.SetPressure(0xFF);
    // Pressure is masked to seven bits, so 0xFF reads 127 and the spelling next to it survives the
    // write.
    EXPECT_EQ(127, keyAft.GetPressure());
    EXPECT_EQ(CEvent::SpellAlternate1, keyAft.GetEnharmonicSpelling());

    CEvent patch(CEvent::Patch);
    patch.SetPatch(-2);
    patch.SetBank(-300);
    // Patch and bank are signed and are not masked to seven bits; this is what lets -1 mean "none"
    // in either field.
    EXPECT_EQ(-2, patch.GetPatch());
    EXPECT_EQ(-300, patch.GetBank());

    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetIsCrescendo(5);
    // Any non-zero value is stored as 1.
    EXPECT_EQ(1, hairpin.GetIsCrescendo());
    hairpin.SetDur(65535);
    // The duration is an unsigned 16-bit field, so 65535 must not read back as -1.
    EXPECT_EQ(65535, hairpin.GetDur());
}

TEST(EventSetType, ChannelKindsKeepChannelAndDataBytes)
{
    CEvent control(CEvent::Control, 7, 100);
    control.SetMidiChan(5);
    control.SetTime(480);
    control.SetType(CEvent::Note);
    EXPECT_EQ(CEvent::Note, control.GetType());
    EXPECT_EQ(5, control.GetMidiChan());
    // Between channel kinds the data bytes stay where they are and only their meaning changes:
    // controller number 7 becomes the key, and value 100 the velocity.
    EXPECT_EQ(7, control.GetKey());
    EXPECT_EQ(100, control.GetVel());
    EXPECT_EQ(480, control.GetTime());

    // A bank-select method above 3 becomes 0 on the way to a patch.
    control.SetType(CEvent::Patch);
    // The method lies in data byte 1, which held velocity 100. The patch number takes byte 0 and
    // so stays 7.
    EXPECT_EQ(0, control.GetBankSelectMethod());
    EXPECT_EQ(7, control.GetPatch());
    EXPECT_EQ(5, control.GetMidiChan());

    CEvent small(CEvent::Control, 7, 2);
    small.SetType(CEvent::Patch);
    // A value of 2 is a valid method and passes through unchanged.
    EXPECT_EQ(2, small.GetBankSelectMethod());

    // Leaving the channel kinds gives the new kind's defaults at the time.
    CEvent note(CEvent::Note);
    note.SetTime(99);
    // A hairpin has no channel, so the note's bytes would mean nothing there. Only the time is
    // carried over.
    note.SetType(CEvent::Hairpin);
    EXPECT_EQ(CEvent::Hairpin, note.GetType());
    EXPECT_EQ(1, note.GetIsCrescendo());
    EXPECT_EQ(99, note.GetTime());

    // The same kind changes nothing.
    CEvent same(CEvent::Control, 10, 20);
    same.SetMidiChan(4);
    same.SetType(CEvent::Control);
    EXPECT_EQ(4, same.GetMidiChan());
    EXPECT_EQ(10, same.GetCtrlNum());
}

TEST(EventSetType, PayloadKindsFreeTheirPayloadAndTakeDefaults)
{
    CEvent text(CEvent::Text, "hello");
    text.SetTime(300);
    text.SetType(CEvent::Lyric);
    EXPECT_EQ(CEvent::Lyric, text.GetType());
    // Text and Lyric both hold a string, yet the change of kind still discards it. A caller who
    // wants to keep the words has to copy them first.
    EXPECT_STREQ("", text.GetText());
    EXPECT_EQ(300, text.GetTime());

    text.SetType(CEvent::Note);
    EXPECT_EQ(60, text.GetKey());
    // Coming from a kind without a channel, the note starts on channel 0.
    EXPECT_EQ(0, text.GetMidiChan());

    CEvent chord(CEvent::Chord, "Am7");
    // Setting the kind an event already has leaves its payload alone, so the chord keeps its name.
    chord.SetType(CEvent::Chord);
    EXPECT_STREQ("Am7", chord.GetText());
    chord.SetType(CEvent::SysxData);
    EXPECT_EQ(0, chord.GetSysxDataLength());
}

TEST(EventInit, ZeroesBothWords)
{
    CEvent events[3] = {CEvent(CEvent::Note), CEvent(CEvent::Control), CEvent(CEvent::Wheel, 5)};
    // The second argument counts events, not bytes. The three kinds used here own no payload.
    CEvent::init(events, 3);
    for (const CEvent& e : events)
    {
        EXPECT_EQ(CEvent::None, e.GetType());
        EXPECT_EQ(0, e.GetTime());
        EXPECT_EQ(0, DataByte(e, 0));
    }
}
}
