// System-exclusive input: the core's buffers for the open input ports, and
// messages injected at the test input port recorded whole while the
// transport records, every buffer reaching the monitor.
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "seqeng/tests/FakeSeqCore.h"
#include "seqeng/tests/OptionsFileLock.h"
#include "seqeng/tests/SysxInputSupport.h"
#include "platform/midiport/InputRing.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
using sysx_input::Bytes;
using sysx_input::Message;

// A core that notes the buffer requests and grants what it is told to.
class BufferCountingCore : public FakeSeqCore
{
public:
    unsigned long allocResult = 1;
    unsigned long addResult = 1;
    std::vector<unsigned long> allocs;
    std::vector<std::pair<unsigned long, unsigned long>> adds; // per port, handle
    std::vector<unsigned long> removes;
    int frees = 0;

    unsigned long AllocSysxBuffers(unsigned long total16) override
    {
        allocs.push_back(total16);
        return allocResult;
    }
    unsigned long AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16) override
    {
        EXPECT_EQ(size16, 255u);
        adds.emplace_back(perPort16, handle16);
        return addResult;
    }
    unsigned long RemoveSysxBuffer(unsigned long handle16) override
    {
        removes.push_back(handle16);
        return 0;
    }
    unsigned long FreeSysxBuffers() override
    {
        ++frees;
        return 0;
    }
};

TEST(SysxRecorderBuffers, TheCoreIsAskedForEveryPortsBuffersAndStopsAddingAtTheFirstRefusal)
{
    const unsigned long handles[] = {7, 9, 11};
    struct Case
    {
        const char* name;
        unsigned long allocResult;
        unsigned long addResult;
        size_t adds;
        bool on;
    };
    const Case cases[] = {
        {"granted", 1, 1, 3, true},
        {"no buffers: stays off", 0, 1, 0, false},
        {"the first port refused: no more ports", 1, 0, 1, true},
    };
    // 128 per port until the engine reads the options.
    const unsigned long perPort = static_cast<unsigned long>(CSysxRecorder::GetBuffersDesired());
    EXPECT_EQ(perPort, 128u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferCountingCore core;
        core.allocResult = c.allocResult;
        core.addResult = c.addResult;
        CSysxRecorder::StartWith(&core, handles, 3);
        EXPECT_EQ(core.allocs, std::vector<unsigned long>{3 * perPort});
        ASSERT_EQ(core.adds.size(), c.adds);
        for (size_t i = 0; i < core.adds.size(); ++i)
            EXPECT_EQ(core.adds[i], std::make_pair(perPort, handles[i]));
        EXPECT_EQ(CSysxRecorder::IsOn() != FALSE, c.on);
        CSysxRecorder::StopWith(&core, handles, 3);
        EXPECT_FALSE(CSysxRecorder::IsOn());
        const std::vector<unsigned long> removed = c.on ? std::vector<unsigned long>{7, 9, 11} : std::vector<unsigned long>();
        EXPECT_EQ(core.removes, removed);
        EXPECT_EQ(core.frees, c.on ? 1 : 0);
    }
}

// The transport's side as a test plays it: recording or not, and what was
// recorded; the monitor's side: every buffer.
class RecordingTarget : public ISysxRecordTarget
{
public:
    BOOL recording = TRUE;
    std::vector<Bytes> recorded;
    BOOL IsPlayingAndRecording() override { return recording; }
    void AppendRecordedSysx(long, const BYTE* data, int length) override
    {
        recorded.emplace_back(data, data + length);
    }
};

std::mutex s_monitorLock;
std::vector<Bytes> s_monitored;

class MonitorObserver : public CMidiInputMonitor::CObserver
{
public:
    void OnData(DWORD) override {}
    void OnSysxData(const BYTE* data, WORD length) override
    {
        std::lock_guard<std::mutex> hold(s_monitorLock);
        s_monitored.emplace_back(data, data + length);
    }
};

// The engine open on both test input ports with the options of one test;
// the test takes the transport's part of reading the record ring.
class SysxRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "-1", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "1", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "0", "VLW Test In 1", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "1", "VLW Test In 2", ini);
        WriteSeqOption("SysxRecordBuffers", 1);
        SeqOpen("", INT_MAX);
        ASSERT_TRUE(SeqIsOpen());
        CSysxRecorder::SetRecordTarget(&target);
        ASSERT_TRUE(CMidiInputMonitor::Add(&monitor));
        ring = sysx_input::MapEmptyRecordRing();
        ASSERT_NE(ring, nullptr);
        std::lock_guard<std::mutex> hold(s_monitorLock);
        s_monitored.clear();
    }

    void TearDown() override
    {
        CSysxRecorder::SetRecordTarget(nullptr);
        CMidiInputMonitor::Remove(&monitor);
        SeqClose();
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, ini);
        for (const char* key : {"SysxRecordBuffers", "SysxRecordEnabled"})
            WritePrivateProfileStringA("Options", key, nullptr, ini);
    }

    // Injects the message at the test port and hands each ring entry that
    // signals system-exclusive data to the recorder until the monitor has
    // seen all of its bytes (the time limit only ends a failing test).
    void InjectAndTake(const Bytes& message)
    {
        HMIDIIN inject;
        ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
        // The port takes at most kMaxInjectedSysex bytes at a time: a longer
        // message arrives as a keyboard would send it, in several pieces.
        for (size_t at = 0; at < message.size(); at += vlwmidi::kMaxInjectedSysex)
        {
            const size_t piece = std::min<size_t>(vlwmidi::kMaxInjectedSysex, message.size() - at);
            EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(message.data() + at),
                                    piece),
                      MMSYSERR_NOERROR);
        }
        const DWORD start = GetTickCount();
        while (MonitoredBytes() < message.size() && GetTickCount() - start < 5000)
        {
            sysx_input::HandRingToRecorder(ring);
            Sleep(1);
        }
        midiInClose(inject);
    }

    static size_t MonitoredBytes()
    {
        std::lock_guard<std::mutex> hold(s_monitorLock);
        size_t total = 0;
        for (const Bytes& b : s_monitored)
            total += b.size();
        return total;
    }

    static Bytes MonitoredJoined()
    {
        std::lock_guard<std::mutex> hold(s_monitorLock);
        Bytes all;
        for (const Bytes& b : s_monitored)
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }

    OptionsFileLock lock;
    RecordingTarget target;
    MonitorObserver monitor;
    seqcore::RecordRing* ring = nullptr;
};

TEST_F(SysxRecorderTest, MessagesOfEveryLengthAreRecordedWhole)
{
    // The file's count of 1 gives 2 buffers per port.
    EXPECT_EQ(CSysxRecorder::GetBuffersDesired(), 2);
    ASSERT_EQ(CTheInPorts::GetMidiPortCount(), 2);
    ASSERT_TRUE(CSysxRecorder::IsOn());
    // The change restarts the recorder: the core takes the port's buffers
    // back and gives new ones, and the port goes on receiving.
    CSysxRecorder::SetBuffersDesired(128);
    for (size_t size : {10u, 255u, 256u, 257u, 5000u})
    {
        SCOPED_TRACE(size);
        target.recorded.clear();
        {
            std::lock_guard<std::mutex> hold(s_monitorLock);
            s_monitored.clear();
        }
        const Bytes message = Message(size, static_cast<BYTE>(size));
        InjectAndTake(message);
        EXPECT_EQ(target.recorded, std::vector<Bytes>{message});
        // The monitor gets every piece as it came, none above 256 bytes.
        EXPECT_EQ(MonitoredJoined(), message);
        std::lock_guard<std::mutex> hold(s_monitorLock);
        for (const Bytes& piece : s_monitored)
            EXPECT_LE(piece.size(), 256u);
    }
}

TEST_F(SysxRecorderTest, WhileTheTransportDoesNotRecordOnlyTheMonitorReceives)
{
    target.recording = FALSE;
    const Bytes message = Message(600, 3);
    InjectAndTake(message);
    EXPECT_TRUE(target.recorded.empty());
    EXPECT_EQ(MonitoredJoined(), message);
}

TEST_F(SysxRecorderTest, TheChoicesRestartTheRecorderAndAreStored)
{
    CSysxRecorder::SetBuffersDesired(0);
    EXPECT_EQ(CSysxRecorder::GetBuffersDesired(), 2);
    EXPECT_EQ(ReadSeqOption("SysxRecordBuffers", -1), 1); // unchanged: already 2
    CSysxRecorder::SetBuffersDesired(5);
    EXPECT_EQ(ReadSeqOption("SysxRecordBuffers", -1), 5);
    CSysxRecorder::SetBuffersDesired(1);
    EXPECT_EQ(ReadSeqOption("SysxRecordBuffers", -1), 2);
    EXPECT_TRUE(CSysxRecorder::IsOn());

    CSysxRecorder::SetIsEnabled(FALSE);
    EXPECT_FALSE(CSysxRecorder::IsOn());
    EXPECT_EQ(ReadSeqOption("SysxRecordEnabled", -1), 0);
    // Off: a signal fetches nothing.
    CSysxRecorder::OnData(0);
    EXPECT_TRUE(target.recorded.empty());

    CSysxRecorder::SetIsEnabled(TRUE);
    EXPECT_TRUE(CSysxRecorder::IsOn());
    EXPECT_EQ(ReadSeqOption("SysxRecordEnabled", -1), 1);
    const Bytes message = Message(40, 1);
    InjectAndTake(message);
    EXPECT_EQ(target.recorded, std::vector<Bytes>{message});
}

} // namespace
