// The event value's owned payloads: texts, system-exclusive blocks, chord
// grids and audio clips; their deep copies and their release (every block
// freed exactly once, counted on the heap the payloads live on).
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"

namespace
{
// Blocks in use on the C runtime heap that the payloads come from.
int BlocksInUse()
{
    _HEAPINFO info;
    info._pentry = nullptr;
    int used = 0;
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY)
            ++used;
    return used;
}

// Checks that a scope hands back every block it took.
class HeapBalance
{
public:
    // Google Test keeps its trace stack for the thread: grow it first so
    // that traces inside the scope allocate nothing lasting.
    HeapBalance() : m_before((WarmUpTraceStack(), BlocksInUse())) {}
    void Expect() const
    {
        EXPECT_EQ(m_before, BlocksInUse());
        EXPECT_EQ(_HEAPOK, _heapchk());
    }

private:
    static void WarmUpTraceStack()
    {
        SCOPED_TRACE("warm-up");
    }

    int m_before;
};

// One owning kind built with a payload, and how to tell its payload.
struct OwningKind
{
    const char* name;
    CEvent (*make)();
    const void* (*payload)(const CEvent&);
    bool (*samePayloadContents)(const CEvent&, const CEvent&);
};

const uint8_t kSysx[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0xF7};

const OwningKind kOwningKinds[] = {
    {"Text", [] { return CEvent(CEvent::Text, "verse"); },
     [](const CEvent& e) { return static_cast<const void*>(e.GetText()); },
     [](const CEvent& a, const CEvent& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }},
    {"Lyric", [] { return CEvent(CEvent::Lyric, "la"); },
     [](const CEvent& e) { return static_cast<const void*>(e.GetText()); },
     [](const CEvent& a, const CEvent& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }},
    {"MCICmd", [] { return CEvent(CEvent::MCICmd, "play cdaudio"); },
     [](const CEvent& e) { return static_cast<const void*>(e.GetText()); },
     [](const CEvent& a, const CEvent& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }},
    {"Expression", [] { return CEvent(CEvent::Expression, "ff"); },
     [](const CEvent& e) { return static_cast<const void*>(e.GetText()); },
     [](const CEvent& a, const CEvent& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }},
    {"SysxData", [] { return CEvent(CEvent::SysxData, kSysx, static_cast<int>(sizeof kSysx)); },
     [](const CEvent& e) { return static_cast<const void*>(e.GetSysxData()); },
     [](const CEvent& a, const CEvent& b) {
         return a.GetSysxDataLength() == b.GetSysxDataLength() &&
                std::memcmp(a.GetSysxData(), b.GetSysxData(), a.GetSysxDataLength()) == 0;
     }},
    {"Chord",
     [] {
         CEvent e(CEvent::Chord, "Dm");
         e.SetGridStringCount(6);
         e.SetFret(0, 1);
         e.SetFinger(0, CEvent::Finger1);
         e.SetFret(5, 3);
         return e;
     },
     [](const CEvent& e) { return static_cast<const void*>(e.GetText()); },
     [](const CEvent& a, const CEvent& b) {
         if (std::strcmp(a.GetText(), b.GetText()) != 0 || a.GetGridStringCount() != b.GetGridStringCount())
             return false;
         for (int i = 0; i < a.GetGridStringCount(); ++i)
             if (a.GetFret(i) != b.GetFret(i) || a.GetFinger(i) != b.GetFinger(i))
                 return false;
         return true;
     }},
    {"Wave",
     [] {
         CEvent e(CEvent::Wave);
         e.GetAudEvent()->SetHotSpot(-44);
         e.GetAudEvent()->SetVolume(1000);
         return e;
     },
     [](const CEvent& e) { return static_cast<const void*>(e.GetAudEvent()); },
     [](const CEvent& a, const CEvent& b) {
         return a.GetAudEvent()->GetHotSpot() == b.GetAudEvent()->GetHotSpot() &&
                a.GetAudEvent()->GetVolume() == b.GetAudEvent()->GetVolume();
     }},
};

TEST(EventOwnership, CopiesAreDeepAndEveryPayloadIsFreedOnce)
{
    for (const OwningKind& kind : kOwningKinds)
    {
        SCOPED_TRACE(kind.name);
        HeapBalance balance;
        {
            CEvent original = kind.make();
            original.SetTime(777);
            CEvent copied(original);
            CEvent assigned(CEvent::Lyric, "overwritten");
            assigned = original;
            for (const CEvent* copy : {&copied, &assigned})
            {
                EXPECT_EQ(original.GetType(), copy->GetType());
                EXPECT_EQ(777, copy->GetTime());
                EXPECT_NE(kind.payload(original), kind.payload(*copy));
                EXPECT_TRUE(kind.samePayloadContents(original, *copy));
            }
            // A copy outlives its source.
            {
                CEvent source = kind.make();
                copied = source;
            }
            EXPECT_TRUE(kind.samePayloadContents(copied, kind.make()));
            // Assignment to itself keeps the payload.
            CEvent& self = assigned;
            assigned = self;
            EXPECT_TRUE(kind.samePayloadContents(original, assigned));
        }
        balance.Expect();
    }
}

TEST(EventOwnership, DataKindsCopyBothWordsWithoutAllocating)
{
    HeapBalance balance;
    CEvent note(CEvent::Note);
    note.SetMidiChan(2);
    note.SetTime(5);
    CEvent copy(note);
    EXPECT_EQ(0, std::memcmp(&note, &copy, 8));
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetDur(77);
    CEvent hairpinCopy(hairpin);
    EXPECT_EQ(77, hairpinCopy.GetDur());
    balance.Expect();
}

TEST(EventText, EmptyTextIsNeverStored)
{
    HeapBalance balance;
    {
        CEvent lyric(CEvent::Lyric, "word");
        EXPECT_STREQ("word", lyric.GetText());
        EXPECT_EQ(1, lyric.SetText(""));
        EXPECT_STREQ("", lyric.GetText());
        EXPECT_EQ(1, lyric.SetText(nullptr));
        EXPECT_STREQ("", lyric.GetText());

        CEvent empty(CEvent::Text, "");
        CEvent copy(empty);
        EXPECT_STREQ("", copy.GetText());
        EXPECT_EQ(nullptr, copy.GetAudEvent());

        // Kinds that hold data bytes never take a text.
        CEvent note(CEvent::Note);
        EXPECT_EQ(0, note.SetText("x"));
        EXPECT_STREQ("", note.GetText());
        EXPECT_EQ(60, note.GetKey());
    }
    balance.Expect();
}

TEST(EventSysx, LengthIsBoundedByItsLengthByte)
{
    HeapBalance balance;
    {
        uint8_t big[300];
        for (int i = 0; i < 300; ++i)
            big[i] = static_cast<uint8_t>(i);
        struct Case
        {
            const uint8_t* data;
            int n;
            int result;
            int length;
        };
        const Case cases[] = {
            {kSysx, 10, 1, 10}, {kSysx, 0, 0, 0},  {nullptr, 5, 0, 0}, {kSysx, -1, 0, 0},
            {big, 255, 1, 255}, {big, 256, 0, 0},  {big, 300, 0, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.n);
            CEvent e(CEvent::SysxData, kSysx, 4);
            EXPECT_EQ(c.result, e.SetSysxData(c.data, c.n));
            EXPECT_EQ(c.length, e.GetSysxDataLength());
            if (c.length)
                EXPECT_EQ(0, std::memcmp(c.data, e.GetSysxData(), c.length));
            else
                EXPECT_EQ(nullptr, e.GetSysxData());
        }
        CEvent control(CEvent::Control);
        EXPECT_EQ(0, control.SetSysxData(kSysx, 10));
        EXPECT_EQ(0, control.GetSysxDataLength());
    }
    balance.Expect();
}

TEST(EventChord, GridStringsStartUnsetAndStayInBounds)
{
    HeapBalance balance;
    {
        CEvent chord(CEvent::Chord);
        EXPECT_EQ(1, chord.SetGridStringCount(6));
        EXPECT_EQ(6, chord.GetGridStringCount());
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(-1, chord.GetFret(i));
            EXPECT_EQ(CEvent::FingerUnset, chord.GetFinger(i));
        }
        chord.SetFret(2, 5);
        chord.SetFinger(2, CEvent::Finger3);
        EXPECT_EQ(5, chord.GetFret(2));
        EXPECT_EQ(CEvent::Finger3, chord.GetFinger(2));

        // Strings outside the grid read unset and take no writes.
        chord.SetFret(6, 9);
        chord.SetFinger(-1, CEvent::Finger1);
        EXPECT_EQ(-1, chord.GetFret(6));
        EXPECT_EQ(CEvent::FingerUnset, chord.GetFinger(-1));

        // A count beyond what a stored byte holds is refused, grid kept.
        EXPECT_EQ(0, chord.SetGridStringCount(CEvent::MaxGridStrings + 1));
        EXPECT_EQ(6, chord.GetGridStringCount());
        EXPECT_EQ(5, chord.GetFret(2));

        EXPECT_EQ(1, chord.SetGridStringCount(0));
        EXPECT_EQ(0, chord.GetGridStringCount());
        EXPECT_EQ(-1, chord.GetFret(0));

        EXPECT_EQ(1, chord.SetText("G7"));
        EXPECT_STREQ("G7", chord.GetText());
    }
    balance.Expect();
}

// A finger is a signed byte of the grid: a song file may hold any, and the
// event keeps what it was given.
TEST(EventChord, AFingerIsAnyStoredByte)
{
    HeapBalance balance;
    {
        CEvent chord(CEvent::Chord);
        const int stored[] = {108, -128, 127, CEvent::FingerThumb};
        ASSERT_EQ(1, chord.SetGridStringCount(4));
        for (int i = 0; i < 4; ++i)
            chord.SetFinger(i, static_cast<CEvent::Finger>(stored[i]));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stored[i], chord.GetFinger(i)) << i;
    }
    balance.Expect();
}

TEST(EventWave, TakesOwnershipOfItsClip)
{
    HeapBalance balance;
    {
        CAudEvent* clip = CAudEvent::Create();
        ASSERT_NE(nullptr, clip);
        CEvent wave(clip);
        EXPECT_EQ(CEvent::Wave, wave.GetType());
        EXPECT_EQ(clip, wave.GetAudEvent());

        // Replacing the clip frees the old one; the same clip is kept.
        CAudEvent* other = CAudEvent::Create();
        EXPECT_EQ(1, wave.SetAudEvent(other));
        EXPECT_EQ(1, wave.SetAudEvent(other));
        EXPECT_EQ(other, wave.GetAudEvent());

        // Another kind refuses the clip and the caller keeps it.
        CAudEvent* refused = CAudEvent::Create();
        CEvent note(CEvent::Note);
        EXPECT_EQ(0, note.SetAudEvent(refused));
        EXPECT_EQ(nullptr, note.GetAudEvent());
        CAudEvent::Destroy(refused);

        // Velocity maps onto the clip volume with rounding, held to 0..127.
        wave.SetVel(127);
        EXPECT_EQ(32767, other->GetVolume());
        wave.SetVel(64);
        EXPECT_EQ(16513, other->GetVolume());
        EXPECT_EQ(64, wave.GetVel());
        wave.SetVel(500);
        EXPECT_EQ(32767, other->GetVolume());
    }
    balance.Expect();
}

// A tempo map of 100 samples per tick whatever the rate.
class LinearMap : public ISampleTimeMap
{
public:
    long TickToSample(long tick, long) const override { return tick * 100; }
    long SampleToTick(long sample, long) const override { return sample / 100; }
};

TEST(EventSamples, WaveStartIsTheTickSampleLessTheHotSpot)
{
    LinearMap map;
    CEvent wave(CEvent::Wave);
    wave.SetStartSample(&map, 1050);
    EXPECT_EQ(10, wave.GetTime());
    EXPECT_EQ(-50, wave.GetAudEvent()->GetHotSpot());
    EXPECT_EQ(1050, wave.GetStartSample(&map));
    // A clip without audio lasts no samples.
    EXPECT_EQ(1050, wave.GetEndSample(&map));
    EXPECT_EQ(0, wave.GetTickDuration(&map));

    // A start before the song's first tick stays at tick 0.
    wave.SetStartSample(&map, -500);
    EXPECT_EQ(0, wave.GetTime());
    EXPECT_EQ(-500, wave.GetStartSample(&map));

    CEvent note(CEvent::Note);
    note.SetTime(10);
    note.SetStartSample(&map, 5000);
    EXPECT_EQ(10, note.GetTime());
    EXPECT_EQ(1000, note.GetStartSample(&map));
    EXPECT_EQ(120, note.GetTickDuration(&map));
    EXPECT_EQ(13000, note.GetEndSample(&map));
    CEvent control(CEvent::Control);
    EXPECT_EQ(0, control.GetTickDuration(&map));
}
}
