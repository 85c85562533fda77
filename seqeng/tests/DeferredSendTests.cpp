// The deferred send queue (sending by due time and in order, clearing, a
// full ring that refuses rather than overwrites) and the MCI commands that
// song events may run.
#include <gtest/gtest.h>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/tests/RecordedMci.h"

#include <string>
#include <vector>

namespace
{
TEST(MciCommands, OnlyThePlaybackFormsOfThePreviewAreAllowed)
{
    struct Case
    {
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"open waveaudio!C:\\SONGS\\INTRO.WAV alias intro", true},
        {"OPEN WaveAudio!intro.wav ALIAS Intro_1", true},
        {"play intro", true},
        {"play intro notify", true},
        {"  stop   intro  ", true},
        {"stop intro notify", true},
        {"close intro", true},
        {"", false},
        {"play", false},
        {"play intro wait", false},          // would hold the main thread
        {"play intro from 0", false},
        {"close all", false},                // every device of the program
        {"play all", false},
        {"open sequencer!x.mid alias a", false},
        {"open waveaudio!a.wav", false},
        {"open waveaudio!\"a b.wav\" alias a", false},
        {"open new type waveaudio alias a", false},
        {"record intro", false},
        {"save intro C:\\WINDOWS\\WIN.INI", false},
        {"delete intro", false},
        {"set intro door open", false},
        {"sysinfo all quantity", false},
        {"capture intro", false},
        {"close intro\r\nsave x y", false},
        {"close in-tro", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MciCommands::IsAllowed(c.text) != FALSE, c.allowed) << c.text;
    EXPECT_FALSE(MciCommands::IsAllowed(nullptr));
}

TEST(MciCommands, ARefusedCommandIsCountedAndNeverSent)
{
    RecordedMci recorded;
    const long refused = MciCommands::GetRefusedCount();
    EXPECT_FALSE(MciCommands::Send("save intro C:\\WINDOWS\\WIN.INI"));
    EXPECT_TRUE(MciCommands::Send("play intro"));
    EXPECT_EQ(MciCommands::GetRefusedCount(), refused + 1);
    EXPECT_EQ(RecordedMci::Sent(), std::vector<std::string>{"play intro"});
}

TEST(DeferredSendQueue, EntriesGoOutInOrderOnceDue)
{
    RecordedMci recorded;
    DeferredSendQueue::Clear();
    const CEvent first(CEvent::MCICmd, "play a");
    const CEvent second(CEvent::MCICmd, "play b");
    const CEvent third(CEvent::MCICmd, "play c");
    ASSERT_TRUE(DeferredSendQueue::Add(480, &first, 0));
    ASSERT_TRUE(DeferredSendQueue::Add(960, &second, 0));
    ASSERT_TRUE(DeferredSendQueue::Add(960, &third, 0));
    DeferredSendQueue::SendDue(959);
    EXPECT_EQ(RecordedMci::Sent(), std::vector<std::string>{"play a"});
    DeferredSendQueue::SendDue(960);
    EXPECT_EQ(RecordedMci::Sent(), (std::vector<std::string>{"play a", "play b", "play c"}));
    EXPECT_EQ(DeferredSendQueue::GetCount(), 0);

    // A stop sends everything at once; a cancelled start sends nothing.
    RecordedMci::Sent().clear();
    DeferredSendQueue::Add(5000, &first, 0);
    DeferredSendQueue::Add(9000, &second, 0);
    DeferredSendQueue::SendAll();
    EXPECT_EQ(RecordedMci::Sent(), (std::vector<std::string>{"play a", "play b"}));
    RecordedMci::Sent().clear();
    DeferredSendQueue::Add(0, &third, 0);
    DeferredSendQueue::Clear();
    DeferredSendQueue::SendAll();
    EXPECT_TRUE(RecordedMci::Sent().empty());
}

TEST(DeferredSendQueue, AFullRingRefusesTheEntryInsteadOfLosingTheWaitingOnes)
{
    RecordedMci recorded;
    DeferredSendQueue::Clear();
    std::vector<CEvent> events;
    for (int i = 0; i < DeferredSendQueue::Capacity; ++i)
        events.emplace_back(CEvent::MCICmd, ("play e" + std::to_string(i)).c_str());
    for (int i = 0; i < DeferredSendQueue::Capacity - 1; ++i)
        ASSERT_TRUE(DeferredSendQueue::Add(i, &events[i], 0)) << i;
    const long lost = DeferredSendQueue::GetLostCount();
    EXPECT_FALSE(DeferredSendQueue::Add(1000, &events.back(), 0));
    EXPECT_FALSE(DeferredSendQueue::AddCopy(1000, events.back(), 0));
    EXPECT_EQ(DeferredSendQueue::GetLostCount(), lost + 2);
    EXPECT_EQ(DeferredSendQueue::GetCount(), DeferredSendQueue::Capacity - 1);

    // Every waiting entry is still there; once one went out, there is room.
    DeferredSendQueue::SendDue(0);
    EXPECT_TRUE(DeferredSendQueue::Add(1000, &events.back(), 0));
    DeferredSendQueue::SendAll();
    ASSERT_EQ(RecordedMci::Sent().size(), static_cast<size_t>(DeferredSendQueue::Capacity));
    for (int i = 0; i < DeferredSendQueue::Capacity; ++i)
        EXPECT_EQ(RecordedMci::Sent()[i], "play e" + std::to_string(i));
}

TEST(DeferredSendQueue, AnEntryOutlivesTheStreamItCameFrom)
{
    // An entry made while cooking waits for the idle poll; meanwhile the
    // stream's event may change and the stream may be freed (a rejected
    // loop take). What goes out is the event as it was queued.
    RecordedMci recorded;
    DeferredSendQueue::Clear();
    CSeq* song = CSeq::Create();
    CStream* take = CStream::Create(CTrack::Create(song, 1), 1, CStream::RecordInTrack);
    CEvent command(CEvent::MCICmd, "play take");
    command.SetTime(0);
    take->InsertAt(0, command);
    long time;
    ASSERT_TRUE(DeferredSendQueue::Add(0, &take->GetRefAt(0, &time), 0));
    take->SetAt(0, CEvent(CEvent::MCICmd, "close take"));
    CSeq::Destroy(song); // its tracks and their streams with it
    DeferredSendQueue::SendAll();
    EXPECT_EQ(RecordedMci::Sent(), std::vector<std::string>{"play take"});
}

TEST(DeferredSendQueue, ACopiedEntryOutlivesTheCallersEvent)
{
    RecordedMci recorded;
    DeferredSendQueue::Clear();
    {
        const CEvent passing(CEvent::MCICmd, "close intro");
        ASSERT_TRUE(DeferredSendQueue::AddCopy(0, passing, 0));
    }
    DeferredSendQueue::SendAll();
    EXPECT_EQ(RecordedMci::Sent(), std::vector<std::string>{"close intro"});
}

} // namespace
