// The pending-note table of recording and the system-exclusive chunks a
// take keeps a long message in.
#include "StreamTestHost.h"

#include "seqeng/realtime/record/PendingNotes.h"
#include "seqeng/realtime/record/SysxChunks.h"

#include <vector>

using namespace StreamTest;

namespace
{
class PendingNotes : public StreamFixture
{
protected:
    // Appends in the order given, so an event's place in the list is the index the tests put in
    // the table.
    CStream* Take(const std::vector<CEvent>& events)
    {
        CStream* take = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
        for (const CEvent& e : events)
            take->Append(e);
        return take;
    }
    static CEvent NoteOn(long time, int key, int channel = 0)
    {
        CEvent e(CEvent::Note);
        e.SetTime(time);
        e.SetKey(key);
        e.SetVel(100);
        // A note still sounding carries the longest duration until its end is known, so an
        // untouched note can be told from a closed one.
        e.SetDur(CPendingNotes::LongestDuration);
        e.SetMidiChan(channel);
        return e;
    }
    static CEvent Ctrl(long time, int number, int value)
    {
        CEvent e(CEvent::Control, number, value);
        e.SetTime(time);
        return e;
    }
};

TEST_F(PendingNotes, ANoteEndsWithItsDurationHeldWithinWhatItCanStore)
{
    struct Case
    {
        long end;
        int duration;
    };
    // The note starts at 100, so an end of 150 gives 50. An end before the start, 40, gives 0
    // rather than a negative length, and 70000 ticks are cut to the 65535 that fit.
    const Case cases[] = {{150, 50}, {100, 0}, {40, 0}, {100 + 65535, 65535}, {100 + 70000, 65535}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.end);
        CStream* take = Take({NoteOn(100, 60, 3)});
        CPendingNotes table;
        table.Set(3, 60, 0);
        table.Close(take, 3, 60, c.end);
        EXPECT_EQ(take->GetAt(0).GetDur(), c.duration);
        EXPECT_EQ(take->GetAt(0).GetTime(), 100);
        // Closing also empties the entry, so the key is free for its next note.
        EXPECT_EQ(table.Get(3, 60), CPendingNotes::None);
    }
}

TEST_F(PendingNotes, AnEntryThatNamesNoSuchNoteChangesNothing)
{
    CStream* take = Take({NoteOn(0, 60), Ctrl(10, 7, 90)});
    CPendingNotes table;
    // Index 0 does hold a note, but of key 60: the table must compare the key, not just the kind
    // of event.
    table.Set(0, 61, 0); // another key
    table.Set(0, 62, 1); // a controller
    table.Set(0, 63, 5); // past the end
    // Closing drops the wrong entries but leaves the events they point to as they were.
    table.CloseAll(take, 500);
    EXPECT_EQ(take->GetAt(0).GetDur(), CPendingNotes::LongestDuration);
    EXPECT_EQ(take->GetAt(1).GetCtrlVal(), 90);
    for (int key : {61, 62, 63})
        EXPECT_EQ(table.Get(0, key), CPendingNotes::None);
}

TEST_F(PendingNotes, EntriesFollowTheirNotesWhenEventsBeforeThemAreRemoved)
{
    // Key 60 sounds before two bank controllers, key 62 after them; the
    // controllers leave the take (as when a patch change folds them in).
    CStream* take = Take({NoteOn(0, 60), Ctrl(5, 0, 1), Ctrl(6, 32, 2), NoteOn(8, 62)});
    CPendingNotes table;
    table.Set(0, 60, 0);
    table.Set(0, 62, 3);
    take->RemoveAt(1, 2);
    // Runs after the removal. The entry for key 62 moves from 3 to 1, as two events before it have
    // gone; key 60 stays at 0. With the old index 3, past the end now, the second note would never
    // be closed.
    table.Relocate(*take, 2);
    EXPECT_EQ(table.Get(0, 60), 0);
    EXPECT_EQ(table.Get(0, 62), 1);
    table.CloseAll(take, 20);
    EXPECT_EQ(take->GetAt(0).GetDur(), 20);
    // The note began at 8 and ends at 20, so it lasts 12.
    EXPECT_EQ(take->GetAt(1).GetDur(), 12);
}

TEST_F(PendingNotes, ALongSystemExclusiveMessageIsKeptWholeInChunksOfOneTime)
{
    struct Case
    {
        int length;
        std::vector<int> chunks;
    };
    // A chunk holds at most 255 bytes: 256 leaves a chunk of one byte, and 600 splits into 255,
    // 255 and 90.
    const Case cases[] = {{10, {10}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> message(static_cast<size_t>(c.length));
        // Keeps the filling to seven bits, so only the first and last byte, set below, are status
        // bytes.
        for (size_t i = 0; i < message.size(); ++i)
            message[i] = static_cast<uint8_t>(i & 0x7F);
        message.front() = 0xF0;
        message.back() = 0xF7;
        CStream* take = Take({});
        EXPECT_EQ(AppendSysxChunks(take, 77, message.data(), c.length), static_cast<int>(c.chunks.size()));
        ASSERT_EQ(take->GetLength(), static_cast<int>(c.chunks.size()));
        std::vector<uint8_t> joined;
        for (int i = 0; i < take->GetLength(); ++i)
        {
            const CEvent e = take->GetAt(i);
            EXPECT_EQ(e.GetType(), CEvent::SysxData);
            // All chunks carry the time of the message; their order in the take is what puts it
            // together again.
            EXPECT_EQ(e.GetTime(), 77);
            EXPECT_EQ(e.GetSysxDataLength(), c.chunks[static_cast<size_t>(i)]);
            joined.insert(joined.end(), e.GetSysxData(), e.GetSysxData() + e.GetSysxDataLength());
        }
        EXPECT_EQ(joined, message);
    }
}
} // namespace
