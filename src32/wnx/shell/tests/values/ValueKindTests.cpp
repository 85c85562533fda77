/*
 * Checks the conversions between stored values and their text, the stepping of values by key and
 * the filter on typed characters, mostly with tables of cases. Measure, beat and SMPTE texts
 * depend on the current song, so tests using them call UseSong first. At 4/4 a measure is four
 * times the PPQ, and at 100 BPM a second is PPQ * 100 / 60 ticks. The base fixture collects the
 * messages of parsing, so refusals can be compared by number.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/tests/values/ValueTestSong.h"

namespace {

// Formats from and parses into a 32-bit variable, so one table can mix numeric kinds; the text and
// SysxBytes tests pass their own buffers.
class ValueKinds : public ValueTestSong
{
protected:
    std::string Format(long value, int kind, int key = 0)
    {
        char text[ValueTextSize];
        int32_t v = static_cast<int32_t>(value);
        EXPECT_TRUE(FormatValue(&v, kind, text, key));
        return text;
    }

    // The parsed value, or "refused".
    std::string Parse(const char* text, int kind, long min, long max)
    {
        int32_t v = 0x5A5A5A5A;
        if (!ParseValue(text, kind, &v, min, max))
        {
            EXPECT_EQ(v, 0x5A5A5A5A) << "a refused text wrote the value";
            return "refused";
        }
        // A 16-bit kind is compared by its low half alone, as the upper half may still hold the
        // 0x5A5A the variable started with.
        return std::to_string(IsValueKind16(kind) ? (v & 0xFFFF) : v);
    }
};

struct FormatCase
{
    int kind;
    long value;
    int ppq;
    const char* text;
};

// At 120 PPQ a measure is 480 ticks, so 6 * 480 + 130 is six full measures, one beat and 10 ticks,
// shown one-based as 7:02:010. A second is 200 ticks. Bank 129 is 1 * 128 + 1, shown as 1:1. A
// TickOffset below one beat is a signed count, +240, but 480 at 480 PPQ is shown as the position
// 1:02:000.
TEST_F(ValueKinds, FormatShowsEachKind)
{
    const FormatCase cases[] = {
        {Integer, -42, 120, "-42"},          {LongInteger, 2147483647, 120, "2147483647"},
        {Semitones, -12, 120, "-12"},        {CoarseInteger, 300, 120, "300"},
        {MbtTime, 0, 120, "1:01:000"},       {MbtTime, 480 * 6 + 130, 120, "7:02:010"},
        {SmpteTime, 0, 120, "00:00:00:00"},  {SmpteTime, 200, 120, "00:00:01:00"},
        {Pitch, 60, 120, "C 5"},             {Pitch, 61 | (2 << 8), 120, "C#5"},
        {Hex16, 0x1ABCD, 120, "abcd"},       {Unsigned16, 65535, 120, "65535"},
        {Hundredths, 12050, 120, "120.50"},  {Hundredths, 5, 120, "0.05"},
        {Hundredths, -150, 120, "-1.50"},    {Sixtyfourths, 64, 120, "1.00"},
        {Sixtyfourths, 96, 120, "1.50"},     {Sixtyfourths, 32, 120, "0.50"},
        {Duration16, 960, 480, "2:000"},     {Duration16, 100, 480, "100"},
        {Duration16, 480, 480, "1:000"},     {TickOffset, 240, 480, "+240"},
        {TickOffset, 480, 480, "1:02:000"},  {TickOffset, -5, 480, "-5"},
        {TickOffset, 0, 480, "0"},           {Bank, 129, 120, "1:1"},
        {Bank, -1, 120, "-1"},               {Bank, 0, 120, "0:0"},
    };
    for (const FormatCase& c : cases)
    {
        UseSong(c.ppq);
        EXPECT_EQ(Format(c.value, c.kind), c.text) << "kind " << c.kind << " value " << c.value;
        // The song is detached before it is destroyed, so that the value code is not left with a
        // pointer to a dead one; clearing the member stops TearDown from destroying it twice.
        SetValueSong(nullptr);
        CSeq::Destroy(song);
        song = nullptr;
    }
}

TEST_F(ValueKinds, KindsWithoutTextRefuseFormatting)
{
    for (int kind : {Track, TrackSet, Check, Radio, Custom})
    {
        char text[ValueTextSize] = "x";
        int32_t v = 1;
        EXPECT_FALSE(FormatValue(&v, kind, text, 0)) << kind;
    }
}

// The result is kept as text so that "refused" fits the same field as a number. A min and max of 0
// are not a range for each kind: LongInteger accepts -70000 with them.
struct ValueParseCase
{
    int kind;
    const char* text;
    long min, max;
    int ppq;
    const char* result;
};

// Measures and beats count from one: at 120 PPQ 2:3:10 is 480 + 240 + 10 = 730. Limits apply to
// the stored number, so 11 as Hundredths is 1100 and fails a max of 1000. Digits past the second
// decimal are cut, 120.059 giving 12005. Unsigned16 is reduced to 16 bits before the limits are
// checked, so 70000 becomes 4464 and passes. Bank -1 needs a second part to be accepted. A typed
// c#5 keeps its spelling in the high byte, 2 * 256 + 61 = 573.
TEST_F(ValueKinds, ParseAcceptsAndRefusesByKind)
{
    const ValueParseCase cases[] = {
        {Integer, "12", 0, 127, 120, "12"},             {Integer, "128", 0, 127, 120, "refused"},
        {Integer, "-1", 0, 127, 120, "refused"},        {Integer, "abc", 0, 127, 120, "0"},
        {Integer, "7x", 0, 127, 120, "7"},              {Semitones, "-13", -12, 12, 120, "refused"},
        {LongInteger, "0", 0, 0, 120, "0"},             {LongInteger, "x", 0, 0, 120, "refused"},
        {LongInteger, "-70000", 0, 0, 120, "-70000"},   {MbtTime, "7", 0, 0, 120, "2880"},
        {MbtTime, "2:3:10", 0, 0, 120, "730"},          {MbtTime, "0:0", 0, 0, 120, "0"},
        {MbtTime, "123456:2", 0, 0, 120, "120"},        {MbtTime, "2.2|5", 0, 0, 120, "605"},
        {SmpteTime, "0:0:1:0", 0, 0, 120, "200"},       {Pitch, "db5", 0, 0, 120, "61"},
        {Pitch, "c#5", 0, 0, 120, "573"},               {Pitch, "E?", 0, 0, 120, "132"},
        {Pitch, "Q5", 0, 0, 120, "refused"},            {Hex16, "ff", 0, 65535, 120, "refused"},
        {Unsigned16, "65535", 0, 65535, 120, "65535"},  {Unsigned16, "70000", 0, 65535, 120, "4464"},
        {Unsigned16, "10", 20, 30, 120, "refused"},     {Hundredths, "120.5", 0, 100000, 120, "12050"},
        {Hundredths, "120.05", 0, 100000, 120, "12005"}, {Hundredths, "120.059", 0, 100000, 120, "12005"},
        {Hundredths, "-1.5", -1000, 1000, 120, "-150"}, {Hundredths, "11", 0, 1000, 120, "refused"},
        {Sixtyfourths, ".5", 0, 255, 120, "32"},        {Sixtyfourths, "1.50", 0, 255, 120, "96"},
        {Sixtyfourths, "x1", 0, 255, 120, "refused"},   {Sixtyfourths, "3.99", 0, 200, 120, "refused"},
        {Duration16, "1:240", 0, 65535, 480, "720"},    {Duration16, "100", 0, 65535, 480, "100"},
        {Duration16, "2 5", 0, 65535, 480, "965"},      {TickOffset, "+240", 0, 0, 480, "240"},
        {TickOffset, "-5", 0, 0, 480, "-5"},            {TickOffset, "1:02:000", 0, 0, 480, "480"},
        {Bank, "2 5", 0, 16383, 120, "261"},            {Bank, "1:1", 0, 16383, 120, "129"},
        {Bank, "5", 0, 16383, 120, "5"},                {Bank, "-1:0", -1, 16383, 120, "-1"},
        {Bank, "-1:-1", -1, 16383, 120, "-1"},          {Bank, "-1", -1, 16383, 120, "refused"},
        {Bank, "-1:0", 0, 16383, 120, "refused"},       {Bank, "128:0", 0, 16383, 120, "refused"},
        {Track, "1", 0, 255, 120, "refused"},
    };
    for (const ValueParseCase& c : cases)
    {
        UseSong(c.ppq);
        EXPECT_EQ(Parse(c.text, c.kind, c.min, c.max), c.result) << "kind " << c.kind << " '" << c.text << "'";
        SetValueSong(nullptr);
        CSeq::Destroy(song);
        song = nullptr;
    }
}

TEST_F(ValueKinds, TextKindsCutToTheBuffer)
{
    char buffer[8];
    // The limit of 5 counts the terminator, so four letters are kept.
    ASSERT_TRUE(ParseValue("abcdefghij", Text, buffer, 0, 5));
    EXPECT_STREQ(buffer, "abcd");
    char multi[16];
    // A break is typed as LineBreakMark but stored as a newline; formatting turns it back, so
    // shown equals typed.
    const char typed[] = {'l', 'a', static_cast<char>(LineBreakMark), 'b', 0};
    ASSERT_TRUE(ParseValue(typed, MultiLineText, multi, 0, sizeof multi));
    EXPECT_STREQ(multi, "la\nb");
    char shown[ValueTextSize];
    ASSERT_TRUE(FormatValue(multi, MultiLineText, shown, 0));
    EXPECT_STREQ(shown, typed);
}

struct SysxCase
{
    const char* text;
    long max;
    std::vector<unsigned char> bytes; // empty with a message: refused
    int message;
};

TEST_F(ValueKinds, SysxBytesCompleteAndRefuse)
{
    // A missing F0 or F7 is added before the length is judged: f0 1 2 needs four bytes, so a max
    // of 3 gives 1789 and a max of 4 accepts it. Bytes after an F7 give 1790, an 80 inside the
    // message 1787, and a letter that is no hex digit 1786.
    const SysxCase cases[] = {
        {"43 10 4c", 16, {0xF0, 0x43, 0x10, 0x4C, 0xF7}, 0},
        {"f0 43 f7", 16, {0xF0, 0x43, 0xF7}, 0},
        {"", 16, {}, 0},
        {"f0 80 f7", 16, {}, 1787},
        {"43 1g", 16, {}, 1786},
        {"f0 43 f7 f0 44 f7", 16, {}, 1790},
        {"43 f7 44", 16, {}, 1790},
        {"1 2 3 4 5 6", 4, {}, 1789},
        {"f0 1 2", 3, {}, 1789},
        {"f0 1 2", 4, {0xF0, 0x01, 0x02, 0xF7}, 0},
        {"  7f   ", 16, {0xF0, 0x7F, 0xF7}, 0},
    };
    for (const SysxCase& c : cases)
    {
        // The list is static in the fixture and outlives each case, so it must be emptied before
        // every parse.
        messages().clear();
        // data[0] is the count and the message follows it; starting it at 0xEE reveals a refused
        // text that wrote a count.
        unsigned char data[32] = {0xEE};
        const bool ok = ParseValue(c.text, SysxBytes, data, 0, c.max);
        if (c.message)
        {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(messages(), std::vector<int>{c.message}) << c.text;
            EXPECT_EQ(data[0], 0xEE) << c.text;
            continue;
        }
        ASSERT_TRUE(ok) << c.text;
        EXPECT_TRUE(messages().empty()) << c.text;
        EXPECT_EQ(std::vector<unsigned char>(data + 1, data + 1 + data[0]), c.bytes) << c.text;
    }
    unsigned char data[8] = {5, 0xF0, 0x43, 0x10, 0x4C, 0xF7};
    char text[ValueTextSize];
    ASSERT_TRUE(FormatValue(data, SysxBytes, text, 0));
    EXPECT_STREQ(text, "F0 43 10 4C F7");
}

// Each shown byte takes two digits plus a blank or the terminator, so n bytes need 3 * n
// characters: size 5 holds F0 alone, size 6 holds F0 43, and sizes 1 and 2 have room for no byte.
TEST_F(ValueKinds, SysxTextStopsAtItsBufferWithWholeBytes)
{
    const unsigned char data[] = {5, 0xF0, 0x43, 0x10, 0x4C, 0xF7};
    const struct
    {
        unsigned size;
        const char* text;
    } cases[] = {{1, ""}, {2, ""}, {3, "F0"}, {5, "F0"}, {6, "F0 43"}, {14, "F0 43 10 4C"}, {15, "F0 43 10 4C F7"}};
    for (const auto& c : cases)
    {
        char text[32];
        std::memset(text, '#', sizeof text);
        ASSERT_TRUE(FormatValue(data, SysxBytes, text, 0, c.size));
        EXPECT_STREQ(c.text, text) << c.size;
        for (unsigned i = c.size; i < sizeof text; ++i)
            EXPECT_EQ('#', text[i]) << c.size << ": written past the buffer at " << i;
    }
    // The default buffer of a value text holds what fits of a long message.
    unsigned char longer[256] = {200, 0xF0};
    // The eight spare characters keep the look at text[ValueTextSize] below inside the array.
    char text[ValueTextSize + 8];
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(FormatValue(longer, SysxBytes, text, 0));
    EXPECT_EQ(3u * 21 - 1, std::strlen(text)) << "21 whole bytes";
    EXPECT_EQ('#', text[ValueTextSize]);
}

struct StepCase
{
    int kind;
    char key;
    long value, min, max;
    long expected;
};

TEST_F(ValueKinds, StepValueByKey)
{
    UseSong(480);
    // One beat at 480 PPQ, and the second and third beats of measure one as ticks counted from 0.
    const long beat = 480, tick1_02 = 480, tick1_03 = 960;
    // The brackets take the larger step. Integer moves by 10 and stops at its limits (5 gives 10),
    // but Pitch and Semitones refuse a step of 12 that would pass them: 116 stays, 115 becomes
    // 127. LongInteger stays at 0x7FFFFFF5, as 10 more would land on 0x7FFFFFFF. MbtTime goes from
    // 10 to the next beat, 480, not to 490; with a max of 100 it moves 7 by 100 to 107. TickOffset
    // moves by 10 between beats, halting on the beat (475 gives 480), and by a whole beat from a
    // beat.
    const StepCase cases[] = {
        {Integer, '+', 5, 0, 10, 6},          {Integer, '+', 10, 0, 10, 10},       {Integer, ']', 5, 0, 10, 10},
        {Integer, '[', 15, 0, 100, 5},        {Integer, '[', 9, 0, 100, 0},        {Integer, '-', 0, 0, 10, 0},
        {LongInteger, '+', 2147483647, 0, 0, 2147483647}, {LongInteger, '-', -2147483647 - 1, 0, 0, -2147483647 - 1},
        {LongInteger, ']', 0x7FFFFFF5, 0, 0, 0x7FFFFFF5}, {LongInteger, ']', 5, 0, 0, 15},
        {LongInteger, '[', -0x7FFFFFF5, 0, 0, -0x7FFFFFF5 - 10},
        {MbtTime, '+', 0, 0, 0, 1},           {MbtTime, ']', 0, 0, 0, beat},       {MbtTime, ']', 10, 0, 0, beat},
        {MbtTime, '[', 500, 0, 0, beat},      {MbtTime, '+', 0, 5, 0, 5},          {MbtTime, '-', 3, 5, 0, 3},
        {MbtTime, ']', 7, 0, 100, 107},       {MbtTime, '[', 70, 0, 100, 70},
        {Pitch, ']', 116, 0, 0, 116},         {Pitch, ']', 115, 0, 0, 127},        {Pitch, '+', 127, 0, 0, 127},
        {Pitch, '+', 61 | (2 << 8), 0, 0, 62}, {Pitch, '[', 11, 0, 0, 11},        {Pitch, '-', 0, 0, 0, 0},
        {Semitones, ']', 5, -12, 12, 5},      {Semitones, ']', 0, -12, 12, 12},    {Semitones, '-', -12, -12, 12, -12},
        {CoarseInteger, ']', 50, 0, 1000, 150}, {CoarseInteger, '[', 50, 0, 1000, 0},
        {Hex16, ']', 0x10, 0, 0xFFFF, 0x20},  {Unsigned16, ']', 65530, 0, 65535, 65535},
        {Hundredths, '+', 100, 0, 100000, 200}, {Hundredths, ']', 100, 0, 100000, 1100},
        {Hundredths, '}', 100, 0, 100000, 101}, {Hundredths, ')', 100, 0, 100000, 110},
        {Hundredths, '(', 100, 0, 100000, 90},  {Hundredths, '{', 0, 0, 100000, 0},
        {Sixtyfourths, ']', 64, 0, 255, 74},  {Duration16, ']', 65500, 0, 65535, 65535},
        {Duration16, '[', 100, 0, 65535, 0},  {Duration16, ']', 100, 0, 65535, 220},
        {TickOffset, '+', 0xFFFFFF, 0, 0, 0xFFFFFF}, {TickOffset, '-', -0xFFFFFF, 0, 0, -0xFFFFFF},
        {TickOffset, ']', 100, 0, 0, 110},    {TickOffset, ']', tick1_02 - 5, 0, 0, tick1_02}, {TickOffset, ']', tick1_02, 0, 0, tick1_02 + beat},
        {TickOffset, '[', tick1_03 - 1, 0, 0, tick1_03 - 11}, {TickOffset, '[', tick1_03, 0, 0, tick1_02},
        {Bank, ']', 1, 0, 16383, 129},        {Bank, '[', 100, 0, 16383, 0},
        {Check, '+', 0, 0, 1, 0},             {Integer, '}', 5, 0, 10, 5},
    };
    for (const StepCase& c : cases)
    {
        int32_t v = static_cast<int32_t>(c.value);
        // True means that the key and kind were understood, not that the value moved: Check with +
        // and Integer with } return true and change nothing.
        EXPECT_TRUE(StepValueByKey(c.key, c.kind, c.min, c.max, &v)) << "kind " << c.kind << " key " << c.key;
        const long got = IsValueKind16(c.kind) ? (v & 0xFFFF) : v;
        EXPECT_EQ(got, c.expected) << "kind " << c.kind << " key " << c.key << " from " << c.value;
    }
}

TEST_F(ValueKinds, StepKeysThatAreNotOnes)
{
    int32_t v = 5;
    EXPECT_FALSE(StepValueByKey('x', Integer, 0, 10, &v));
    EXPECT_FALSE(StepValueByKey('+', Text, 0, 10, &v));
    EXPECT_FALSE(StepValueByKey('+', MultiLineText, 0, 10, &v));
    // One check covers all three calls: neither an unknown key nor a text kind may touch the
    // value.
    EXPECT_EQ(v, 5);
}

TEST_F(ValueKinds, SmpteStepsByFrameAndSecond)
{
    UseSong(120);
    // At 120 PPQ and 100 BPM a frame is 200 / 30 ticks, not a whole number, so the steps are
    // compared by their SMPTE text.
    auto text = [&](long tick) { return Format(tick, SmpteTime); };
    int32_t v = ParseValue("00:00:05:10", SmpteTime, &v, 0, 0) ? v : -1;
    ASSERT_EQ(text(v), "00:00:05:10");
    int32_t w = v;
    StepValueByKey('+', SmpteTime, 0, 0, &w);
    EXPECT_EQ(text(w), "00:00:05:11");
    w = v;
    StepValueByKey('-', SmpteTime, 0, 0, &w);
    EXPECT_EQ(text(w), "00:00:05:09");
    w = v;
    // A step by seconds also drops the frames: back from 05:10 lands on 04:00, not on 05:00 or
    // 04:10.
    StepValueByKey('[', SmpteTime, 0, 0, &w);
    EXPECT_EQ(text(w), "00:00:04:00");
    w = v;
    StepValueByKey(']', SmpteTime, 0, 0, &w);
    EXPECT_EQ(text(w), "00:00:06:00");
    w = 0;
    StepValueByKey('[', SmpteTime, 0, 0, &w);
    EXPECT_EQ(w, 0);
    StepValueByKey('-', SmpteTime, 0, 0, &w);
    EXPECT_EQ(w, 0);
}

// TearDown puts back the message handler and detaches the song but leaves these two switches
// alone, so the test turns each one off again for the tests after it.
TEST_F(ValueKinds, RedirectedKindsFollowTheirFlags)
{
    UseSong(120);
    EXPECT_EQ(Format(0, Time), "1:01:000");
    const bool before = SetSmpteTimeFormat(true);
    EXPECT_FALSE(before);
    EXPECT_EQ(Format(0, Time), "00:00:00:00");
    SetSmpteTimeFormat(false);
    EXPECT_EQ(Format(129, BankOrNumber), "129");
    SetBankDisplay(true);
    EXPECT_EQ(Format(129, BankOrNumber), "1:1");
    SetBankDisplay(false);
}

struct CharCase
{
    int kind;
    const char* allowed;
    const char* refused;
};

// The filter judges one character at a time by kind: MbtTime refuses signs while TickOffset takes
// them. Being allowed does not mean that the text parses: Track takes the character 1, yet
// ParseValue refuses "1" for it.
TEST_F(ValueKinds, AllowedCharactersByKind)
{
    const CharCase cases[] = {
        {Text, "aZ-+\t", ""},
        {Integer, "09-+", "a.: "},
        {LongInteger, "5-+", "x"},
        {MbtTime, "1: |.", "-+a"},
        {SmpteTime, "1: |.", "-+a"},
        {Pitch, "aAgGx #?\"5", "hH-:"},
        {Semitones, "1-+", "."},
        {CoarseInteger, "1a-:", ""},
        {Hex16, "0aAfF", "g-"},
        {Unsigned16, "1z", ""},
        {Hundredths, "1-+.", ":a"},
        {TickOffset, "1: |.-+", "a"},
        {Track, "1", "a-"},
        {SysxBytes, "09afAF \t", "g-:"},
        {Bank, "1:-a", ""},
    };
    for (const CharCase& c : cases)
    {
        for (const char* p = c.allowed; *p; ++p)
            EXPECT_TRUE(IsCharAllowed(static_cast<unsigned char>(*p), c.kind)) << c.kind << " '" << *p << "'";
        for (const char* p = c.refused; *p; ++p)
            EXPECT_FALSE(IsCharAllowed(static_cast<unsigned char>(*p), c.kind)) << c.kind << " '" << *p << "'";
    }
}

// Format then parse gives the value back, for every kind with a text (a
// bank of -1 shows as "-1", which is refused as a bare number by design).
TEST_F(ValueKinds, FormatAndParseRoundTrip)
{
    UseSong(480);
    struct Trip
    {
        int kind;
        long value, min, max;
    };
    // The SmpteTime value falls on a whole frame: at 480 PPQ a second is 800 ticks, so 6720 is 8
    // seconds and 12 frames and nothing is lost. TickOffset 4000 is two measures of 1920 plus 160
    // ticks and travels as a position, while 240 travels as a signed count.
    const Trip trips[] = {
        {Integer, -77, -100, 100},   {LongInteger, -123456789, 0, 0}, {MbtTime, 12345, 0, 0},
        {SmpteTime, 960 * 7, 0, 0},  {Pitch, 61 | (1 << 8), 0, 0},    {Pitch, 70, -1, 0},
        {Semitones, -7, -12, 12},    {CoarseInteger, 999, 0, 1000},   {Unsigned16, 65535, 0, 65535},
        {Hundredths, 12005, 0, 20000}, {Hundredths, -7, -100, 100},   {Sixtyfourths, 96, 0, 255},
        {Sixtyfourths, 200, 0, 255}, {Duration16, 1000, 0, 65535},    {Duration16, 300, 0, 65535},
        {TickOffset, 240, 0, 0},     {TickOffset, 4000, 0, 0},        {TickOffset, -5, 0, 0},
        {TickOffset, 0, 0, 0},       {Bank, 261, 0, 16383},
        {Bank, 5, 0, 16383},
    };
    for (const Trip& t : trips)
    {
        char text[ValueTextSize];
        int32_t v = static_cast<int32_t>(t.value);
        // The row's min doubles as the key argument, so the Pitch row with -1 is formatted and
        // parsed with the same number.
        ASSERT_TRUE(FormatValue(&v, t.kind, text, static_cast<int>(t.min)));
        int32_t back = 0;
        ASSERT_TRUE(ParseValue(text, t.kind, &back, t.min, t.max)) << text;
        const long got = IsValueKind16(t.kind) ? (back & 0xFFFF) : back;
        EXPECT_EQ(got, t.value) << "kind " << t.kind << " text " << text;
    }
}

} // namespace
