// The input monitor's fan-out to its observers, and the event observer's
// song events for each kind of message.
#include "seqeng/model/events/Event.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/realtime/monitor/MidiInputEventObserver.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what it is given. The bytes are copied, so the record does not depend on the caller's
// buffer.
class CountingObserver : public CMidiInputMonitor::CObserver
{
public:
    std::vector<DWORD> shorts;
    std::vector<std::vector<BYTE>> sysx;
    void OnData(DWORD message) override { shorts.push_back(message); }
    void OnSysxData(const BYTE* data, WORD length) override { sysx.emplace_back(data, data + length); }
};

TEST(MidiInputMonitor, ObserversAreInTheSetOnceAndEachReceivesEveryMessage)
{
    CountingObserver first, second;
    // The observer set is shared by the whole program, so the counts are compared with the number
    // found here.
    const int before = CMidiInputMonitor::GetCount();
    EXPECT_TRUE(CMidiInputMonitor::Add(&first));
    EXPECT_FALSE(CMidiInputMonitor::Add(&first));
    EXPECT_TRUE(CMidiInputMonitor::Add(&second));
    EXPECT_EQ(CMidiInputMonitor::GetCount(), before + 2);

    // The piece has no closing 0xF7: observers get each buffer as it comes, finished or not.
    const BYTE piece[] = {0xF0, 0x41, 0x10};
    // The status is in the lowest byte and the data bytes follow: 90 3C 64 is a note on for key 60
    // with velocity 100.
    CMidiInputMonitor::OnData(0x00643C90);
    CMidiInputMonitor::OnSysxData(piece, sizeof piece);
    for (CountingObserver* o : {&first, &second})
    {
        EXPECT_EQ(o->shorts, std::vector<DWORD>{0x00643C90});
        EXPECT_EQ(o->sysx, (std::vector<std::vector<BYTE>>{{0xF0, 0x41, 0x10}}));
    }

    EXPECT_TRUE(CMidiInputMonitor::Remove(&first));
    EXPECT_FALSE(CMidiInputMonitor::Remove(&first));
    CMidiInputMonitor::OnData(0x00003C80);
    EXPECT_EQ(first.shorts.size(), 1u);
    EXPECT_EQ(second.shorts.size(), 2u);
    // Both observers are local to the test, so they must leave the set before they go out of
    // scope.
    EXPECT_TRUE(CMidiInputMonitor::Remove(&second));
    EXPECT_EQ(CMidiInputMonitor::GetCount(), before);
}

// Writes each event as text, and keeps the raw messages it saw.
class EventLog : public CMidiInputMonitor::CEventObserver
{
public:
    std::vector<std::string> events;
    std::vector<DWORD> raw;
    void OnData(DWORD message) override
    {
        raw.push_back(message);
        // The base class turns the message into an event and calls OnEvent. Without this call only
        // the raw list would fill.
        CEventObserver::OnData(message);
    }

protected:
    void OnEvent(const CEvent& e) override
    {
        char text[64];
        switch (e.GetType())
        {
        case CEvent::Note:
            snprintf(text, sizeof text, "note ch%d key%d vel%d dur%d", e.GetMidiChan(), e.GetKey(), e.GetVel(),
                     static_cast<int>(e.GetDur()));
            break;
        case CEvent::SysxData:
            snprintf(text, sizeof text, "sysx %d bytes t%ld", e.GetSysxDataLength(), e.GetTime());
            break;
        case CEvent::Wheel:
            snprintf(text, sizeof text, "wheel ch%d %d", e.GetMidiChan(), e.GetWheel());
            break;
        // Controllers and registered parameters both end here, told apart by the type in hex: B0
        // and 60 in the cases below.
        default:
            snprintf(text, sizeof text, "%02X ch%d %d %d t%ld", static_cast<int>(e.GetType()), e.GetMidiChan(),
                     e.GetCtrlNum(), e.GetCtrlVal(), e.GetTime());
            break;
        }
        events.push_back(text);
    }
};

TEST(MidiInputEventObserver, EachKindOfMessageGivesItsEventOrNone)
{
    // The last case needs this setting, as it expects parameter events instead of plain
    // controllers.
    RpnTranslator::SetTranslationEnabled(1);
    struct Case
    {
        const char* name;
        std::vector<DWORD> messages;
        std::vector<std::string> events;
    };
    // The wheel value joins two 7-bit halves, low one first: 0x40 * 128 + 1 = 8193. For the
    // registered parameter, controllers 101 and 100 select number 0 and give no event. The coarse
    // value 2 then gives 2 * 128 = 256, and the fine value 0 sends the full 256 again.
    const Case cases[] = {
        {"note on", {0x00643C93}, {"note ch3 key60 vel100 dur0"}},
        {"note off and note on of velocity 0", {0x00403C80, 0x00003C90}, {}},
        {"wheel", {0x004001E2}, {"wheel ch2 8193"}},
        {"patch change and system messages", {0x000005C0, 0x000000F8}, {}},
        {"all notes off", {0x00007BB0}, {}},
        {"controller", {0x00400AB1}, {"B0 ch1 10 64 t0"}},
        {"registered parameter, then its fine value",
         {0x000065B0, 0x000064B0, 0x000206B0, 0x000026B0},
         {"60 ch0 0 256 t0", "60 ch0 0 256 t0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new log for each case, so that no events or messages carry over from the one before.
        EventLog log;
        for (DWORD m : c.messages)
            log.OnData(m);
        EXPECT_EQ(log.events, c.events);
        // The raw list must hold every message, also those that give no event.
        EXPECT_EQ(log.raw, c.messages);
    }
}

TEST(MidiInputEventObserver, EachSysxBufferIsAnEventOfItsOwn)
{
    EventLog log;
    // One long message split over two buffers: the first opens with F0 and the second ends with
    // F7. They must come out as two events and not be joined.
    std::vector<BYTE> first(200, 0x11), second(100, 0x22);
    first.front() = 0xF0;
    second.back() = 0xF7;
    log.OnSysxData(first.data(), static_cast<WORD>(first.size()));
    log.OnSysxData(second.data(), static_cast<WORD>(second.size()));
    EXPECT_EQ(log.events, (std::vector<std::string>{"sysx 200 bytes t0", "sysx 100 bytes t0"}));
}

} // namespace
