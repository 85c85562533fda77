// The deferred send queue's system-exclusive entries on the engine's own
// sequencer core: data goes to its entry's port, a bank reference to the
// bank's port, and both only while the transport has a play song.
#include "seqeng/tests/CapturePortEngine.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"

#include <vector>

using capture_engine::CapturePortEngine;
using capture_engine::PlayStateAnswers;
using capture_engine::Sysex;

namespace
{
using DeferredSysx = CapturePortEngine;

TEST_F(DeferredSysx, SystemExclusiveGoesToItsPortWithAPlaySongAndIsDroppedWithout)
{
    DeferredSendQueue::Clear();
    CSeq* song = CSeq::Create();
    ASSERT_NE(song, nullptr);
    CSysxBank* bank = CSysxBank::Create(song, 3);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->SetDataFromText("F0 43 10 4C 00 00 7E 00 F7", nullptr), CSysxBank::TextOk);
    bank->SetPort(1);
    const uint8_t bytes[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
    const CEvent data(CEvent::SysxData, bytes, sizeof bytes);
    const CEvent reference(CEvent::SysxBank, 3);

    // No play song: both are dropped when due.
    DeferredSendQueue::Add(0, &data, 0);
    DeferredSendQueue::Add(0, &reference, 0);
    DeferredSendQueue::SendAll();
    EXPECT_TRUE(Sysex(Port(0)).empty());
    EXPECT_TRUE(Sysex(Port(1)).empty());

    // With a play song: data on its entry's port (an audio port has no
    // device and drops it, the entries behind still go), the bank on its
    // own port.
    PlayStateAnswers::Song() = song;
    DeferredSendQueue::Add(10, &data, -1);
    DeferredSendQueue::Add(20, &data, 0);
    DeferredSendQueue::Add(30, &reference, 0);
    DeferredSendQueue::SendDue(30);
    const auto first = Sysex(Port(0));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].data, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
    const auto second = Sysex(Port(1));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].data.size(), 9u);
    PlayStateAnswers::Song() = nullptr;
    CSeq::Destroy(song);
}

} // namespace
