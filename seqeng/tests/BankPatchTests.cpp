// A Patch event that carries its bank, and the bank-select messages of the
// wire: folding them into the patch (recording, file reading) and
// expanding them again (file writing, play buffers), in all three forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/streams/Stream.h"

namespace
{
// One event as text: "c0=1" a controller, "p10" a plain patch change,
// "p10/b130m0" one with its bank and method, "n60" a note; then "@time" and
// ":channel".
std::string Describe(const CEvent& e)
{
    std::string text;
    switch (e.GetType())
    {
    case CEvent::Control:
        text = "c" + std::to_string(e.GetCtrlNum()) + "=" + std::to_string(e.GetCtrlVal());
        break;
    case CEvent::Patch:
        text = "p" + std::to_string(e.GetPatch());
        // The suffix is left out only when bank and method both have their defaults. A method
        // without a bank still shows, as in "p10/b-1m2", so a leftover method can't pass
        // unnoticed.
        if (e.GetBank() != -1 || e.GetBankSelectMethod() != 0)
            text += "/b" + std::to_string(e.GetBank()) + "m" + std::to_string(e.GetBankSelectMethod());
        break;
    case CEvent::Note:
        text = "n" + std::to_string(e.GetKey());
        break;
    default:
        // Other kinds appear by number, so an unexpected event changes the text and fails the
        // comparison.
        text = "kind" + std::to_string(e.GetType());
        break;
    }
    return text + "@" + std::to_string(e.GetTime()) + ":" + std::to_string(e.GetMidiChan());
}

std::string Describe(const CStream& stream)
{
    std::string text;
    // Events are parted by one space with none at the ends, and an empty stream gives "". The
    // expected texts rely on this exact form.
    for (int i = 0; i < stream.GetLength(); ++i)
        text += (i ? " " : "") + Describe(stream.GetAt(i));
    return text;
}

CEvent Control(long time, int channel, int number, int value)
{
    CEvent e(CEvent::Control, number, value);
    e.SetTime(time);
    e.SetMidiChan(channel);
    return e;
}

CEvent Patch(long time, int channel, int patch, int bank = -1, int method = 0)
{
    // The constructor takes the bank before the patch, the reverse of this helper's parameters. A
    // bank of -1 means none.
    CEvent e(CEvent::Patch, bank, patch);
    e.SetBankSelectMethod(method);
    e.SetTime(time);
    e.SetMidiChan(channel);
    return e;
}

CEvent Note(long time, int channel, int key)
{
    CEvent e(CEvent::Note);
    e.SetKey(key);
    e.SetTime(time);
    e.SetMidiChan(channel);
    return e;
}

// A stream without a track, holding events in time order.
struct ScratchStream
{
    explicit ScratchStream(const std::vector<CEvent>& events = {})
        : stream(CStream::Create(nullptr, 16, CStream::RecordTake))
    {
        // Append does the placing here, so the events must be listed in the order the stream
        // should have.
        for (const CEvent& e : events)
            stream->Append(e);
    }
    ~ScratchStream() { CStream::Destroy(stream); }
    CStream* stream;
};

// Bank-select cases shared by the three SeparateBankAndPatch forms: the
// method, bank and patch of a patch change at 480 on channel 2, and the
// events it gives ("" when refused).
struct SeparateCase
{
    // Method 0 sends controllers 0 and 32, method 1 only controller 0, method 2 only controller
    // 32, and method 3 a patch change in front of the real one. Method 4 is no valid method and is
    // refused when there is a bank to send.
    int method;
    int bank;
    int patch;
    const char* events;
    bool arrayRefuses; // the array form checks the bank for every method
};

// Method 0 splits the bank by 128: 300 is 2 * 128 + 44, giving c0=2 and c32=44, and 16383 is the
// largest it takes. Method 1 keeps the remainder, so 300 gives 44 and 20000 gives 32. Method 2
// sends 100 as it is, but 200 as 1, its quotient by 128 and not the remainder 72. Method 3 sends
// patch 100 plus the bank, held to 127, so 5 gives 105 and 30 gives 127. A bank or patch of -1
// leaves out its part.
const SeparateCase kSeparateCases[] = {
    {0, 300, 10, "c0=2@480:2 c32=44@480:2 p10@480:2", false},
    {0, 16383, 0, "c0=127@480:2 c32=127@480:2 p0@480:2", false},
    {0, 16384, 10, "", true},
    {0, -5, 10, "", true},
    {1, 300, 10, "c0=44@480:2 p10@480:2", false},
    {1, 20000, 10, "c0=32@480:2 p10@480:2", true},
    {2, 100, 10, "c32=100@480:2 p10@480:2", false},
    {2, 200, 10, "c32=1@480:2 p10@480:2", false},
    {3, 5, 10, "p105@480:2 p10@480:2", false},
    {3, 30, 10, "p127@480:2 p10@480:2", false},
    {4, 3, 10, "", true},
    {4, -1, 10, "p10@480:2", false},
    {0, -1, 10, "p10@480:2", false},
    {0, -1, -1, "", false},
    {1, 7, -1, "c0=7@480:2", false},
};
} // namespace

TEST(BankPatch, SeparateIntoAStreamInsertsTheMessagesOfTheMethod)
{
    for (const SeparateCase& c : kSeparateCases)
    {
        ScratchStream scratch;
        // The arguments after the patch are channel 2, the stream, time 480 and insert position 0.
        const int result = CInstrument::SeparateBankAndPatch(static_cast<CInstrument::BankSelMethod>(c.method),
                                                             c.bank, c.patch, 2, scratch.stream, 480, 0);
        // An empty text means a refusal, except when bank and patch are both -1: then there is
        // nothing to insert and the call still succeeds with 1.
        const bool refused = !*c.events && (c.bank != -1 || c.patch != -1);
        EXPECT_EQ(refused ? 0 : 1, result) << "method " << c.method << " bank " << c.bank;
        EXPECT_EQ(c.events, Describe(*scratch.stream)) << "method " << c.method << " bank " << c.bank;
    }
}

TEST(BankPatch, SeparateAnEventInsertsAtItsPositionWithItsChannelAndTime)
{
    for (const SeparateCase& c : kSeparateCases)
    {
        // The check below reads an empty text as a refusal, which does not fit the row that has
        // neither bank nor patch.
        if (c.patch == -1 && c.bank == -1)
            continue;
        // The neighbours lie on channel 9 at other times, so a message that took its channel, time
        // or position from them would show in the text.
        ScratchStream scratch({Note(0, 9, 36), Note(960, 9, 38)});
        const CEvent patch = Patch(480, 2, c.patch, c.bank, c.method);
        const int result = CInstrument::SeparateBankAndPatch(patch, scratch.stream, 1);
        // For a refused case this leaves just the two notes: a refusal must not change the stream.
        const std::string expected =
            std::string("n36@0:9 ") + c.events + (*c.events ? " " : "") + "n38@960:9";
        EXPECT_EQ(*c.events ? 1 : 0, result) << "method " << c.method << " bank " << c.bank;
        EXPECT_EQ(expected, Describe(*scratch.stream)) << "method " << c.method << " bank " << c.bank;
    }
}

TEST(BankPatch, SeparateIntoAnArrayWritesUpToThreeCleanEvents)
{
    for (const SeparateCase& c : kSeparateCases)
    {
        // The slots start as leftovers of earlier use: a patch change with a
        // bank, a text that owns its payload, a note.
        CEvent events[3] = {Patch(5, 7, 3, 99, 2), CEvent(CEvent::Text, "left over"), Note(1, 1, 1)};
        // This form reports the number of events written and has no separate sign for a refusal,
        // so a refused case and one with nothing to send both give an empty text.
        const unsigned int count = CInstrument::SeparateBankAndPatch(Patch(480, 2, c.patch, c.bank, c.method), events);
        std::string written;
        // The second limit keeps the loop inside the array should the count be wrong.
        for (unsigned int i = 0; i < count && i < 3; ++i)
            written += (i ? " " : "") + Describe(events[i]);
        // The flag matters for bank 20000 with method 1: the stream forms reduce it to 32, while
        // the array form refuses it and writes nothing.
        EXPECT_EQ(c.arrayRefuses ? "" : c.events, written) << "method " << c.method << " bank " << c.bank;
    }
}

// Controllers 0 and 32 give method 0 in whichever order they come, with bank 1 * 128 + 2 = 130;
// one alone gives method 1 or 2. They count from 480 ticks back, so 520 is in and 519 is out.
// Patch 103 gives bank 3 with method 3 at ten ticks before but not at sixteen, and either way
// hides the controllers before it. Only events on the patch's own channel are folded.
TEST(BankPatch, CombineFoldsThePrecedingBankSelectsIntoThePatch)
{
    const struct
    {
        const char* what;
        std::vector<CEvent> before;
        // With 0 the bank is still folded into the patch, but the bank selects stay in the stream.
        // With 1 they are removed, unless a note, even one on another channel, stands between them
        // and the patch. Another channel's patch change does not protect them.
        int remove;
        const char* after; // the stream once the patch at 1000 on channel 2 went in
    } cases[] = {
        {"controllers 0 and 32", {Control(600, 2, 0, 1), Control(700, 2, 32, 2)}, 1, "p10/b130m0@1000:2"},
        {"kept without removal",
         {Control(600, 2, 0, 1), Control(700, 2, 32, 2)},
         0,
         "c0=1@600:2 c32=2@700:2 p10/b130m0@1000:2"},
        {"a note in between keeps them",
         {Control(600, 2, 0, 1), Control(700, 2, 32, 2), Note(800, 5, 60)},
         1,
         "c0=1@600:2 c32=2@700:2 n60@800:5 p10/b130m0@1000:2"},
        {"a note before controller 0 leaves it removable",
         {Note(600, 2, 60), Control(1000, 2, 0, 0)},
         1,
         "n60@600:2 p10/b0m1@1000:2"},
        {"only controller 32", {Control(900, 2, 32, 5)}, 1, "p10/b5m2@1000:2"},
        {"only controller 0", {Control(900, 2, 0, 5)}, 1, "p10/b5m1@1000:2"},
        {"patch 103 ten ticks before", {Control(980, 2, 0, 1), Patch(990, 2, 103)}, 1, "c0=1@980:2 p10/b3m3@1000:2"},
        {"patch 103 sixteen ticks before ends the search",
         {Control(980, 2, 0, 1), Patch(984, 2, 103)},
         1,
         "c0=1@980:2 p103@984:2 p10@1000:2"},
        {"patch 103 on another channel", {Patch(995, 3, 103)}, 1, "p103@995:3 p10@1000:2"},
        {"controllers too early", {Control(519, 2, 0, 1), Control(519, 2, 32, 2)}, 1,
         "c0=1@519:2 c32=2@519:2 p10@1000:2"},
        {"controllers at the window's edge", {Control(520, 2, 0, 1), Control(520, 2, 32, 2)}, 1, "p10/b130m0@1000:2"},
        {"controllers on another channel",
         {Control(900, 3, 0, 1), Control(900, 3, 32, 2)},
         1,
         "c0=1@900:3 c32=2@900:3 p10@1000:2"},
        {"controller 0 after controller 32",
         {Control(900, 2, 32, 2), Control(950, 2, 0, 1)},
         1,
         "p10/b130m0@1000:2"},
        {"the nearest of each controller",
         {Control(700, 2, 0, 3), Control(800, 2, 32, 4), Control(900, 2, 32, 2), Control(950, 2, 0, 1)},
         1,
         "c0=3@700:2 c32=4@800:2 p10/b130m0@1000:2"},
        {"bank selects before an earlier patch change belong to it",
         {Control(900, 2, 0, 1), Patch(900, 2, 5), Control(950, 2, 32, 2)},
         1,
         "c0=1@900:2 p5@900:2 p10/b2m2@1000:2"},
        {"a patch change of another channel is passed",
         {Control(900, 2, 0, 1), Patch(950, 3, 5)},
         1,
         "p5@950:3 p10/b1m1@1000:2"},
        {"controllers nearer than a patch 105",
         {Patch(995, 2, 105), Control(995, 2, 32, 0), Control(995, 2, 0, 0)},
         1,
         "p105@995:2 p10/b0m0@1000:2"},
        {"a note between the controllers keeps only the farther one",
         {Control(900, 2, 0, 1), Note(920, 5, 60), Control(950, 2, 32, 2)},
         1,
         "c0=1@900:2 n60@920:5 p10/b130m0@1000:2"},
        {"empty stream", {}, 1, "p10@1000:2"},
    };
    for (const auto& c : cases)
    {
        // The patch goes in at the stream's end, so all the listed events lie before it.
        ScratchStream scratch(c.before);
        EXPECT_TRUE(CInstrument::CombineBankAndPatch(Patch(1000, 2, 10), scratch.stream,
                                                     scratch.stream->GetLength(), c.remove))
            << c.what;
        EXPECT_EQ(c.after, Describe(*scratch.stream)) << c.what;
    }
}

TEST(BankPatch, CombineInsertsAtTheGivenPositionLoweredByWhatItRemoved)
{
    ScratchStream scratch({Control(600, 2, 0, 1), Control(700, 2, 32, 2), Note(2000, 2, 60)});
    // Position 2 is that of the note at 2000. Removing the two controllers moves the note to 0,
    // and the patch must follow it down to land in front of it.
    ASSERT_TRUE(CInstrument::CombineBankAndPatch(Patch(1000, 2, 10), scratch.stream, 2, 1));
    EXPECT_EQ("p10/b130m0@1000:2 n60@2000:2", Describe(*scratch.stream));
}

// One case for each of the methods 0 to 3, folded and then expanded again. The first becomes bank
// 2 * 128 + 44 = 300 and the last, patch 103, becomes bank 3.
TEST(BankPatch, CombinedPatchSeparatesIntoTheSameMessages)
{
    const struct
    {
        std::vector<CEvent> before;
    } cases[] = {
        {{Control(990, 2, 0, 2), Control(995, 2, 32, 44)}},
        {{Control(995, 2, 0, 44)}},
        {{Control(995, 2, 32, 44)}},
        {{Patch(995, 2, 103)}},
    };
    for (const auto& c : cases)
    {
        ScratchStream combined(c.before);
        ASSERT_TRUE(CInstrument::CombineBankAndPatch(Patch(1000, 2, 10), combined.stream, combined.stream->GetLength(), 1));
        // Only the patch may be left. Otherwise the comparison below could not show that the
        // messages come from its bank and method alone.
        ASSERT_EQ(1, combined.stream->GetLength());
        ScratchStream separated;
        ASSERT_TRUE(CInstrument::SeparateBankAndPatch(combined.stream->GetAt(0), separated.stream, 0));
        // The separated messages all lie at the patch's time.
        std::string expected;
        for (const CEvent& e : c.before)
        {
            // Works on a copy, as the cases are const. Only the time may differ from the original
            // message.
            CEvent moved(e);
            moved.SetTime(1000);
            expected += Describe(moved) + " ";
        }
        EXPECT_EQ(expected + "p10@1000:2", Describe(*separated.stream));
    }
}
