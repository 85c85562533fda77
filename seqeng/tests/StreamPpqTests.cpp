// Rescaling streams to a new resolution.
#include <gtest/gtest.h>

#include <vector>

#include "seqeng/model/streams/StreamPpqScaler.h"
#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
// Converts streams from one tick resolution to another and checks times, durations, limits and
// links. The start offset and the stored relative times are scaled separately, and times are
// truncated while durations are rounded. Results that do not fit are held at the largest value.
// Linked streams go through one scaler object, so their shared events are scaled once while each
// start is still converted.
class StreamPpq : public StreamFixture
{
protected:
    // Appends the notes in the order given, so callers list them by time. The narrowing cast
    // limits durations to 16 bits.
    CStream* StreamWithDurations(std::initializer_list<std::pair<long, int>> notes)
    {
        CStream* s = NewStream(track, {});
        for (const auto& n : notes)
        {
            CEvent e = NoteAt(n.first);
            e.SetDur(static_cast<uint16_t>(n.second));
            s->Append(e);
        }
        return s;
    }
    // Reads the stored events directly, since a duration does not depend on the stream's offset.
    static std::vector<int> DursOf(const CStream* s)
    {
        std::vector<int> d;
        for (int i = 0; i < s->GetLength(); ++i)
            d.push_back(s->GetRefAt(i, nullptr).GetDur());
        return d;
    }
};
}

TEST_F(StreamPpq, From120To480MultipliesTimesOffsetsAndDurationsBy4)
{
    CStream* s = StreamWithDurations({{240, 120}, {360, 1}, {1000, 60}});
    // An event that is not a note, to show that its time and duration are scaled too.
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetTime(1200);
    hairpin.SetDur(30);
    s->Append(hairpin);
    CStreamPpqScaler scaler(120, 480);
    scaler.Scale(s);
    EXPECT_EQ((std::vector<long>{960, 1440, 4000, 4800}), TimesOf(s));
    EXPECT_EQ((std::vector<int>{480, 4, 240, 120}), DursOf(s));
    EXPECT_EQ(960, s->GetStartTime());
}

TEST_F(StreamPpq, From480To120TruncatesTimesAndRoundsDurations)
{
    CStream* s = StreamWithDurations({{483, 6}, {487, 2}, {490, 5}});
    CStreamPpqScaler scaler(480, 120);
    scaler.Scale(s);
    // Times measured from the start 483: 0, 4/4 = 1, 7/4 = 1 (truncated).
    EXPECT_EQ((std::vector<long>{120, 121, 121}), TimesOf(s));
    // 6/4 = 1.5 -> 2, 2/4 = 0.5 -> 1, 5/4 = 1.25 -> 1.
    EXPECT_EQ((std::vector<int>{2, 1, 1}), DursOf(s));
}

TEST_F(StreamPpq, ValuesThatNoLongerFitAreHeldAtTheLargestInsteadOfWrapping)
{
    // 5,000,000 ticks * 4 is beyond the 24-bit event time; 20,000 * 4 is
    // beyond the 16-bit duration.
    CStream* s = StreamWithDurations({{0, 20000}, {5000000, 10}});
    CStreamPpqScaler scaler(120, 480);
    scaler.Scale(s);
    const std::vector<long> times = TimesOf(s);
    ASSERT_EQ(2u, times.size());
    EXPECT_EQ(0, times[0]);
    EXPECT_EQ(static_cast<long>(CEvent::MaxTime), times[1]);
    // 20,000 * 4 = 80,000 is held at 65,535, while the short duration beside it becomes 40 as
    // usual.
    EXPECT_EQ((std::vector<int>{65535, 40}), DursOf(s));
}

TEST_F(StreamPpq, LinkedStreamsAreScaledOnceEachStartOnItsOwn)
{
    CStream* a = NewStream(track, {100, 200});
    CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
    b->SetStartTime(1000);
    CStream* snapshot = a->CreateCopy(AsTrack(&otherTrack), CStream::CopyEventsLink, CStream::CopyPropsAll);
    CStreamPpqScaler scaler(120, 240);
    scaler.Scale(a);
    // The shared relative times 0 and 100 must be doubled only once. Scaling them again here would
    // turn a into 200 and 600.
    scaler.Scale(b);
    EXPECT_EQ((std::vector<long>{200, 400}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{2000, 2200}), TimesOf(b));
    // Another song's snapshot keeps its own resolution.
    EXPECT_EQ((std::vector<long>{100, 200}), TimesOf(snapshot));
}

TEST_F(StreamPpq, EveryLinkedStreamHoldsItsEventsAtTheLargestTime)
{
    // Scaled by 4, the first stream's last event (12,000,000) fits; the
    // linked stream starting at 2,000,000 would place it at 20,000,000.
    for (bool laterFirst : {false, true})
    {
        CStream* a = NewStream(track, {0, 3000000});
        CStream* b = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsLink, CStream::CopyPropsAll);
        b->SetStartTime(2000000);
        CStreamPpqScaler scaler(120, 480);
        scaler.Scale(laterFirst ? b : a);
        scaler.Scale(laterFirst ? a : b);
        // The linked stream starts at 2,000,000 * 4 = 8,000,000, so the shared event can lie at
        // most this far from a start. Both streams take that limit, since they share the stored
        // time.
        const long latest = CEvent::MaxTime - 8000000;
        EXPECT_EQ((std::vector<long>{0, latest}), TimesOf(a)) << laterFirst;
        EXPECT_EQ((std::vector<long>{8000000, static_cast<long>(CEvent::MaxTime)}), TimesOf(b)) << laterFirst;
        // Destroying both takes them out of their tracks, so the second order starts from a new
        // pair.
        CStream::Destroy(b);
        CStream::Destroy(a);
    }
}
