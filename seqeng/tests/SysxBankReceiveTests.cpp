// Receiving a dump into a bank: the request goes out on every output port,
// what arrives at the test input port is appended while the sink polls, and
// the bank is kept, refused as incomplete or taken back as the sink ends it.
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "seqeng/tests/SysxInputSupport.h"
#include "platform/midiport/InputRing.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
using sysx_input::Bytes;
using sysx_input::Message;

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A sink that injects its bytes at the test input port on the first poll
// (the request has gone out by then), takes the transport's part of handing
// the input to the system-exclusive recorder, and ends the reception with
// its result once the bank has received what it waits for. Between polls it
// waits a millisecond for more input; the time limit only ends a failing
// test.
class InjectingSink : public ISysxReceive
{
public:
    InjectingSink(seqcore::RecordRing* ring, const Bytes& inject, unsigned long waitFor, int result)
        : m_ring(ring), m_inject(inject), m_waitFor(waitFor), m_result(result)
    {
    }
    ~InjectingSink()
    {
        if (m_port)
            midiInClose(m_port);
    }

    BOOL OnReceivePoll(int* result, unsigned long bytesReceived, unsigned long) override
    {
        if (m_polls++ == 0)
        {
            m_start = GetTickCount();
            Inject();
        }
        sysx_input::HandRingToRecorder(m_ring);
        if (bytesReceived >= m_waitFor)
        {
            *result = m_result;
            return FALSE;
        }
        if (GetTickCount() - m_start > 5000)
        {
            ADD_FAILURE() << "only " << bytesReceived << " of " << m_waitFor << " bytes arrived";
            *result = m_result;
            return FALSE;
        }
        Sleep(1);
        return TRUE;
    }

private:
    void Inject()
    {
        if (m_inject.empty())
            return;
        ASSERT_EQ(midiInOpen(&m_port, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
        EXPECT_EQ(midiInMessage(m_port, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(m_inject.data()),
                                static_cast<DWORD_PTR>(m_inject.size())),
                  MMSYSERR_NOERROR);
    }

    seqcore::RecordRing* m_ring;
    Bytes m_inject;
    unsigned long m_waitFor;
    int m_result;
    HMIDIIN m_port = nullptr;
    int m_polls = 0;
    DWORD m_start = 0;
};

// The engine open on both capture ports (ports 0 and 1) and the test input
// port, with a song for the bank.
class SysxBankReceive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (vlwmidi_test::CaptureReader& reader : capture)
            ASSERT_TRUE(reader.IsOpen());
        SeqOpen("", INT_MAX);
        ASSERT_TRUE(SeqIsOpen());
        ASSERT_TRUE(CSysxRecorder::IsOn());
        ring = sysx_input::MapEmptyRecordRing();
        ASSERT_NE(ring, nullptr);
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        // What the engine sent while opening is not the test's.
        for (vlwmidi_test::CaptureReader& reader : capture)
            reader.Clear();
    }

    void TearDown() override
    {
        CSeq::Destroy(song);
        SeqClose();
    }

    static Bytes DataOf(const CSysxBank* bank)
    {
        return Bytes(bank->GetData(), bank->GetData() + bank->GetLength());
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture[2] = {vlwmidi_test::CaptureReader("VLW Capture 1"),
                                              vlwmidi_test::CaptureReader("VLW Capture 2")};
    seqcore::RecordRing* ring = nullptr;
    CSeq* song = nullptr;
};

TEST_F(SysxBankReceive, TheBankKeepsACompleteDumpAndIsTakenBackOtherwise)
{
    const Bytes request = {0xF0, 0x41, 0x10, 0x42, 0x11, 0xF7};
    const Bytes before = Message(12, 5);
    const Bytes dump = Message(600, 9); // arrives in three input buffers
    // The tail of a message whose start was missed (an input buffer ends
    // only at an F7 or when full).
    const Bytes incomplete = {0x41, 0x10, 0x42, 0xF7};
    struct Case
    {
        const char* name;
        Bytes start;         // the bank before
        Bytes inject;        // arrives after the request
        int sinkResult;      // what the sink ends with
        int expected;
        Bytes after;         // the bank after
    };
    const Case cases[] = {
        {"a whole dump is kept", {}, dump, 0, CSysxBank::ReceiveOk, dump},
        {"a dump joins the bytes before", before, dump, 0, CSysxBank::ReceiveOk, Concat(before, dump)},
        {"nothing arrived", {}, {}, 0, CSysxBank::ReceiveNothing, {}},
        {"an incomplete message is taken back", {}, incomplete, 0, CSysxBank::ReceiveIncomplete, {}},
        {"the sink's own result takes the dump back", before, dump, 1, 1, before},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSysxBank* bank = CSysxBank::Create(song, 1);
        ASSERT_NE(bank, nullptr);
        ASSERT_TRUE(bank->AppendData(c.start.data(), static_cast<unsigned long>(c.start.size())));
        for (vlwmidi_test::CaptureReader& reader : capture)
            reader.Clear();
        InjectingSink sink(ring, c.inject, static_cast<unsigned long>(c.inject.size()), c.sinkResult);
        EXPECT_EQ(bank->Receive(&sink, request.data(), static_cast<unsigned long>(request.size())), c.expected);
        EXPECT_EQ(DataOf(bank), c.after);
        // The request went out once on every output port.
        for (vlwmidi_test::CaptureReader& reader : capture)
        {
            std::vector<Bytes> sent;
            for (const vlwmidi_test::Captured& captured : reader.Read())
                if (captured.record.kind == vlwmidi::kSysex)
                    sent.push_back(Bytes(captured.data.begin(), captured.data.end()));
            EXPECT_EQ(sent, std::vector<Bytes>{request});
        }
        CSysxBank::Destroy(bank);
    }
}

TEST_F(SysxBankReceive, WithoutARequestNothingIsSent)
{
    CSysxBank* bank = CSysxBank::Create(song, 1);
    ASSERT_NE(bank, nullptr);
    InjectingSink sink(ring, {}, 0, 0);
    EXPECT_EQ(bank->Receive(&sink, nullptr, 0), CSysxBank::ReceiveNothing);
    EXPECT_EQ(bank->GetLength(), 0u);
    for (vlwmidi_test::CaptureReader& reader : capture)
        EXPECT_TRUE(reader.Read().empty());
}
} // namespace
