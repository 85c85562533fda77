// Folding of RPN and NRPN controller runs, in the live form (the caller keeps
// the last stored event) and in the stream form.
#include <gtest/gtest.h>

#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/streams/Stream.h"

namespace
{
struct Controller
{
    long time;
    int channel;
    // Kept as plain ints so a case can hold numbers and values no MIDI controller has, such as
    // number 300 or value 200.
    int number;
    int value;
};

struct Expected
{
    CEvent::Type type;
    int channel;
    long time;
    // For a folded event the parameter number joins both select halves as high * 128 + low: 99
    // with 1 and 98 with 8 give 136.
    int number; // controller or parameter number
    // A folded event carries the joined data value, so data entry 6 with 2 and 38 with 0 gives 2 *
    // 128 + 0 = 256; a plain controller keeps its own value.
    int value;
};

// Feeds the controllers the way recording does: the last stored event is
// the one a data-entry low half may complete.
std::vector<CEvent> FeedLive(RpnTranslator& translator, const std::vector<Controller>& input)
{
    std::vector<CEvent> stored;
    // One controller stores at most one event, so this capacity is enough for the whole run.
    stored.reserve(input.size());
    for (const Controller& c : input)
    {
        CEvent out;
        out.init();
        // Taken afresh on each pass, because a push may have made another event the last one. It
        // is null until something is stored, and it may point to an event of another channel or
        // type.
        CEvent* prev = stored.empty() ? nullptr : &stored.back();
        const int result = translator.Translate(c.time, c.channel, c.number, c.value, prev, &out);
        // Only StoreOut adds an event. On PrevUpdated the translator has already changed
        // stored.back() through prev, so pushing out as well would add an event too many.
        if (result == RpnTranslator::StoreOut)
            stored.push_back(out);
        else
            EXPECT_TRUE(result == RpnTranslator::Absorbed || result == RpnTranslator::PrevUpdated);
    }
    return stored;
}

void ExpectEvents(const std::vector<Expected>& expected, const std::vector<CEvent>& actual)
{
    // A fatal failure here leaves only this helper, before the loop could index past the shorter
    // list.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].type, actual[i].GetType());
        EXPECT_EQ(expected[i].channel, actual[i].GetMidiChan());
        EXPECT_EQ(expected[i].time, actual[i].GetTime());
        EXPECT_EQ(expected[i].number, actual[i].GetCtrlNum());
        EXPECT_EQ(expected[i].value, actual[i].GetCtrlVal());
    }
}

// Each case runs through both the live and the stream feed, so its output must hold for either way
// of finding the earlier event.
struct FoldCase
{
    const char* name;
    std::vector<Controller> input;
    std::vector<Expected> output;
};

const CEvent::Type R = CEvent::RPN;
const CEvent::Type N = CEvent::NRPN;
const CEvent::Type C = CEvent::Control;

// The low half may complete an event up to 120 ticks later: from time 10, a low half at 130 is
// merged, while one at 131 makes its own event. That late event still has the value 256 + 7 = 263,
// since the translator remembers the high half. A dropped step leaves the remembered value alone:
// after 127 * 128 + 126 = 16382 the increment stores nothing, and the decrement that follows gives
// 16381. Without any data entry, steps count from 0.
const FoldCase kFoldCases[] = {
    {"data entry pair makes one event",
     {{0, 0, 101, 0}, {0, 0, 100, 0}, {10, 0, 6, 2}, {20, 0, 38, 0}},
     {{R, 0, 10, 0, 256}}},
    {"low half ORed into the event of the high half",
     {{0, 3, 101, 0}, {0, 3, 100, 1}, {10, 3, 6, 64}, {130, 3, 38, 5}},
     {{R, 3, 10, 1, 8192 + 5}}},
    {"low half too late makes its own event",
     {{0, 0, 101, 0}, {0, 0, 100, 0}, {10, 0, 6, 2}, {131, 0, 38, 7}},
     {{R, 0, 10, 0, 256}, {R, 0, 131, 0, 263}}},
    {"low half on its own makes an event",
     {{0, 0, 101, 0}, {0, 0, 100, 5}, {10, 0, 38, 7}},
     {{R, 0, 10, 5, 7}}},
    {"NRPN then increment",
     {{0, 1, 99, 1}, {0, 1, 98, 8}, {5, 1, 6, 64}, {6, 1, 96, 0}},
     {{N, 1, 5, 136, 8192}, {N, 1, 6, 136, 8193}}},
    {"decrement below zero is dropped",
     {{0, 0, 99, 0}, {0, 0, 98, 1}, {5, 0, 97, 0}, {6, 0, 96, 0}, {7, 0, 97, 0}},
     {{N, 0, 6, 1, 1}, {N, 0, 7, 1, 0}}},
    {"increment from 16382 is dropped",
     {{0, 0, 101, 0}, {0, 0, 100, 0}, {5, 0, 6, 127}, {5, 0, 38, 126}, {6, 0, 96, 0}, {7, 0, 97, 0}},
     {{R, 0, 5, 0, 16382}, {R, 0, 7, 0, 16381}}},
    {"an idle channel passes data controllers through",
     {{0, 0, 6, 2}, {1, 0, 96, 0}, {2, 0, 38, 3}, {3, 0, 7, 100}},
     {{C, 0, 0, 6, 2}, {C, 0, 1, 96, 0}, {C, 0, 2, 38, 3}, {C, 0, 3, 7, 100}}},
    {"channels are independent",
     {{0, 1, 101, 0}, {0, 1, 100, 0}, {5, 2, 6, 2}, {6, 1, 6, 3}},
     {{C, 2, 5, 6, 2}, {R, 1, 6, 0, 384}}},
    {"an NRPN low select after an RPN clears the high half",
     {{0, 0, 101, 5}, {0, 0, 98, 9}, {5, 0, 6, 1}},
     {{N, 0, 5, 9, 128}}},
    {"other controllers pass through while a parameter is selected",
     {{0, 0, 101, 0}, {0, 0, 100, 0}, {5, 0, 7, 90}, {6, 0, 6, 1}},
     {{C, 0, 5, 7, 90}, {R, 0, 6, 0, 128}}},
    {"the null parameter is a parameter like any other",
     {{0, 0, 101, 127}, {0, 0, 100, 127}, {5, 0, 6, 1}},
     {{R, 0, 5, 16383, 128}}},
    {"malformed controllers pass through unfolded",
     {{0, 0, 101, 0}, {0, 0, 100, 0}, {5, 0, 6, 200}, {6, 0, 300, 1}},
     {{C, 0, 5, 6, 200}, {C, 0, 6, 300 & 0xFF, 1}}},
};

// The translation switch is static and so shared by all translators. It is set on both before and
// after each test, so a test that turns it off can't affect the next one.
class RpnTranslatorTest : public ::testing::Test
{
protected:
    void SetUp() override { RpnTranslator::SetTranslationEnabled(1); }
    void TearDown() override { RpnTranslator::SetTranslationEnabled(1); }
};

TEST_F(RpnTranslatorTest, FoldsControllerRunsLive)
{
    for (const FoldCase& c : kFoldCases)
    {
        SCOPED_TRACE(c.name);
        // The selected parameter and its value live in the translator, so each case needs a new
        // one to start with idle channels.
        RpnTranslator translator;
        ExpectEvents(c.output, FeedLive(translator, c.input));
    }
}

// Feeds the controllers the way the file readers do: appended to a stream.
std::vector<CEvent> FeedStream(RpnTranslator& translator, const std::vector<Controller>& input)
{
    std::vector<CEvent> stored;
    // The stream has no parent track, so this helper must destroy it itself once the events are
    // copied out.
    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    EXPECT_NE(nullptr, stream);
    if (!stream)
        return stored;
    // Passing the current length as the index appends. The call returns 1 for success even when
    // the controller was absorbed and the stream did not grow.
    for (const Controller& c : input)
        EXPECT_EQ(1, translator.TranslateIntoStream(c.time, c.channel, c.number, c.value, stream,
                                                    stream->GetLength()));
    for (int i = 0; i < stream->GetLength(); ++i)
        stored.push_back(stream->GetAt(i));
    CStream::Destroy(stream);
    return stored;
}

TEST_F(RpnTranslatorTest, FoldsControllerRunsIntoAStream)
{
    for (const FoldCase& c : kFoldCases)
    {
        SCOPED_TRACE(c.name);
        RpnTranslator translator;
        ExpectEvents(c.output, FeedStream(translator, c.input));
    }
}

TEST_F(RpnTranslatorTest, StreamFormRefusesAnIndexOutsideTheStream)
{
    RpnTranslator translator;
    EXPECT_EQ(0, translator.TranslateIntoStream(0, 0, 7, 1, nullptr, 0));
    CStream* stream = CStream::Create(nullptr, 1, CStream::RecordTake);
    ASSERT_NE(nullptr, stream);
    // The stream is empty, so 0 is the one index it accepts; 1 lies beyond the end and -1 before
    // the start.
    EXPECT_EQ(0, translator.TranslateIntoStream(0, 0, 7, 1, stream, 1));
    EXPECT_EQ(0, translator.TranslateIntoStream(0, 0, 7, 1, stream, -1));
    EXPECT_EQ(0, stream->GetLength());
    // The update of an earlier event lands at its own index, not the end.
    EXPECT_EQ(1, translator.TranslateIntoStream(0, 0, 101, 0, stream, 0));
    EXPECT_EQ(1, translator.TranslateIntoStream(0, 0, 100, 0, stream, 0));
    EXPECT_EQ(1, translator.TranslateIntoStream(10, 0, 6, 1, stream, 0));
    // Puts a plain controller at index 1, after the folded event, so the stream holds two events.
    EXPECT_EQ(1, translator.TranslateIntoStream(20, 0, 7, 99, stream, 1));
    // With insertion index 1 the event just before it is the RPN at index 0. The low half comes 20
    // ticks after it and is merged there: 128 + 3 = 131, with the length still 2.
    EXPECT_EQ(1, translator.TranslateIntoStream(30, 0, 38, 3, stream, 1));
    ASSERT_EQ(2, stream->GetLength());
    EXPECT_EQ(CEvent::RPN, stream->GetAt(0).GetType());
    EXPECT_EQ(128 + 3, stream->GetAt(0).GetCtrlVal());
    EXPECT_EQ(CEvent::Control, stream->GetAt(1).GetType());
    CStream::Destroy(stream);
}

TEST_F(RpnTranslatorTest, ResultsTellWhatToStore)
{
    RpnTranslator translator;
    CEvent out;
    out.init();
    EXPECT_EQ(RpnTranslator::Absorbed, translator.Translate(0, 0, 101, 0, nullptr, &out));
    EXPECT_EQ(RpnTranslator::Absorbed, translator.Translate(0, 0, 100, 7, nullptr, &out));
    // Absorbed must leave out as init() made it.
    EXPECT_EQ(CEvent::None, out.GetType());
    EXPECT_EQ(RpnTranslator::StoreOut, translator.Translate(10, 0, 6, 1, nullptr, &out));
    // A copy, because out is reused below while prev takes the update.
    CEvent prev = out;
    // Given a type of its own, so any write to the output during PrevUpdated would show.
    CEvent untouched(CEvent::Control, 1, 2);
    EXPECT_EQ(RpnTranslator::PrevUpdated, translator.Translate(11, 0, 38, 9, &prev, &untouched));
    EXPECT_EQ(128 + 9, prev.GetCtrlVal());
    EXPECT_EQ(CEvent::Control, untouched.GetType());

    // Without a previous event the low half stands alone.
    EXPECT_EQ(RpnTranslator::StoreOut, translator.Translate(12, 0, 38, 4, nullptr, &out));
    // The high half 1 is still remembered and the new low half 4 replaces the earlier 9, giving
    // 132.
    EXPECT_EQ(128 + 4, out.GetCtrlVal());
}

TEST_F(RpnTranslatorTest, ResetMakesEveryChannelIdle)
{
    RpnTranslator translator;
    FeedLive(translator, {{0, 4, 101, 0}, {0, 4, 100, 0}});
    translator.Reset();
    // The same translator is used on purpose: had channel 4 kept its selection, this data entry
    // would fold into an RPN of value 256 instead of passing through as controller 6.
    ExpectEvents({{C, 4, 1, 6, 2}}, FeedLive(translator, {{1, 4, 6, 2}}));
}

TEST_F(RpnTranslatorTest, SwitchedOffEveryControllerPassesThrough)
{
    RpnTranslator::SetTranslationEnabled(0);
    EXPECT_EQ(0, RpnTranslator::IsTranslationEnabled());
    RpnTranslator translator;
    // Even the select controllers 101 and 100, otherwise absorbed, are stored, so four controllers
    // give four events.
    ExpectEvents({{C, 0, 0, 101, 0}, {C, 0, 0, 100, 0}, {C, 0, 10, 6, 2}, {C, 0, 20, 38, 0}},
                 FeedLive(translator, {{0, 0, 101, 0}, {0, 0, 100, 0}, {10, 0, 6, 2}, {20, 0, 38, 0}}));
}
}
