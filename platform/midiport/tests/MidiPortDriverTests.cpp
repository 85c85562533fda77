// The MIDI port driver as programs see it through the multimedia library:
// its ports by name, the capture log of its output ports and the input its
// test ports are given.
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <mmddk.h>

#include <cstring>

using namespace vlwmidi_test;

namespace {

// Needs a prefix whose driver settings list the test ports, because the names looked up include
// the test inputs and the first two capture ports.
TEST(MidiPortDriver, ListsItsPortsByName)
{
    for (const char* name : vlwmidi::kCaptureOutNames)
        EXPECT_GE(FindOutPort(name), 0) << name;
    EXPECT_GE(FindInPort(vlwmidi::kLoopbackInName), 0);
    for (const char* name : vlwmidi::kTestInNames)
        EXPECT_GE(FindInPort(name), 0) << name;

    MIDIOUTCAPSA caps;
    ASSERT_EQ(midiOutGetDevCapsA(FindOutPort("VLW Capture 2"), &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_MIDIPORT);
    // The mask leaves other support flags free, so the port may report more than patch caching.
    EXPECT_EQ(caps.dwSupport & MIDICAPS_CACHE, static_cast<DWORD>(MIDICAPS_CACHE));
    ASSERT_EQ(midiOutGetDevCapsA(FindOutPort("VLW Capture Synth"), &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_FMSYNTH);
}

// Sends two short messages and a reset, then expects exactly those three records in that order, so
// opening and closing the handle must log nothing.
TEST(MidiPortDriver, CapturesShortMessagesWithTheirTime)
{
    CaptureReader reader("VLW Capture 1");
    ASSERT_TRUE(reader.IsOpen());
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, FindOutPort("VLW Capture 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // These two readings enclose the short messages only. The reset follows the second one, so its
    // time is not compared.
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    // Packed with the status in the lowest byte: 0x90 is note-on for channel 0, 0x3C is note 60
    // and 0x64 is velocity 100. The next message, with status 0x80, releases the same note.
    EXPECT_EQ(midiOutShortMsg(out, 0x00643C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x00003C80), MMSYSERR_NOERROR);
    QueryPerformanceCounter(&after);
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    midiOutClose(out);

    std::vector<Captured> log = reader.Read();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].record.kind, vlwmidi::kShort);
    EXPECT_EQ(log[0].record.shortMsg, 0x00643C90u);
    EXPECT_EQ(log[1].record.shortMsg, 0x00003C80u);
    EXPECT_EQ(log[2].record.kind, vlwmidi::kReset);
    // The driver stamps records with the same performance counter, so the values compare directly.
    // Equal times are allowed, as two quick calls may get the same count.
    EXPECT_GE(log[0].record.time, before.QuadPart);
    EXPECT_LE(log[1].record.time, after.QuadPart);
    EXPECT_LE(log[0].record.time, log[1].record.time);
}

// Takes one header through its whole cycle: refused while unprepared, then prepared, sent, and
// unprepared again. The single record expected at the end also shows that the refused send left
// nothing in the log.
TEST(MidiPortDriver, LongMessagesNeedPreparedHeadersAndArriveWhole)
{
    CaptureReader reader("VLW Capture 1");
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, FindOutPort("VLW Capture 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // The casts are needed where char is signed: 0xF0 and 0xF7 do not fit it, and a braced list
    // refuses a narrowing conversion.
    char bytes[] = {char(0xF0), 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, char(0xF7)};
    MIDIHDR header{};
    header.lpData = bytes;
    header.dwBufferLength = sizeof(bytes);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof(header)), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof(header)), MMSYSERR_NOERROR);
    EXPECT_TRUE(header.dwFlags & MHDR_PREPARED);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof(header)), MMSYSERR_NOERROR);
    // Checked straight after the call with no wait, so the driver has to finish with the buffer
    // before midiOutLongMsg returns. Unpreparing the header next relies on that too.
    EXPECT_TRUE(header.dwFlags & MHDR_DONE);
    ASSERT_EQ(midiOutUnprepareHeader(out, &header, sizeof(header)), MMSYSERR_NOERROR);
    EXPECT_FALSE(header.dwFlags & MHDR_PREPARED);
    midiOutClose(out);

    std::vector<Captured> log = reader.Read();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].record.kind, vlwmidi::kSysex);
    // The size has to match before the comparison below, which reads sizeof(bytes) bytes from the
    // record.
    ASSERT_EQ(log[0].data.size(), sizeof(bytes));
    EXPECT_EQ(std::memcmp(log[0].data.data(), bytes, sizeof(bytes)), 0);
}

// Asks for 41 patches, 40 on a melodic channel and one on the percussion channel, and expects the
// driver to clear the words of those it does not hold. The same request to a port without a patch
// cache must be refused.
TEST(MidiPortDriver, PatchCacheKeepsWhatFitsWithoutThePercussionChannel)
{
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, FindOutPort("VLW Capture 2"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // One word for each patch, in which bit n asks for the patch on channel n. The value 0x0001
    // therefore means channel 0.
    WORD patches[128] = {};
    for (int i = 0; i < 40; ++i)
        patches[i] = 0x0001;
    // Bit 9 is the percussion channel, counted from 0. This request has to be dropped whatever
    // room is left.
    patches[50] = 1 << 9;
    // Wine's midiOutCachePatches answers "not supported" without asking the
    // driver; the driver message itself reaches the port.
    ASSERT_EQ(midiOutMessage(out, MODM_CACHEPATCHES, reinterpret_cast<DWORD_PTR>(patches),
                             MAKELONG(MIDI_CACHE_BESTFIT, 0)), MMSYSERR_NOERROR);
    // The driver answers in the caller's own array, so the words still nonzero are the patches
    // held. Of the 40 melodic requests 32 should remain; which ones is left open.
    int held = 0;
    for (WORD w : patches)
        held += w != 0;
    EXPECT_EQ(held, vlwmidi::kPatchCacheRoom);
    EXPECT_EQ(patches[50], 0);
    midiOutClose(out);

    HMIDIOUT plain;
    ASSERT_EQ(midiOutOpen(&plain, FindOutPort("VLW Capture 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutMessage(plain, MODM_CACHEPATCHES, reinterpret_cast<DWORD_PTR>(patches),
                             MAKELONG(MIDI_CACHE_BESTFIT, 0)), MMSYSERR_NOTSUPPORTED);
    midiOutClose(plain);
}

// Injects a short message and a system-exclusive one through the handle that also receives them,
// and checks that both come back through the callback unchanged.
TEST(MidiPortDriver, InjectedInputArrivesAtTheOpenPort)
{
    InputCollector got;
    HMIDIIN in;
    const UINT port = FindInPort("VLW Test In 1");
    ASSERT_EQ(midiInOpen(&in, port, reinterpret_cast<DWORD_PTR>(&InputCollector::Callback),
                         reinterpret_cast<DWORD_PTR>(&got), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    // Two small buffers: a message longer than one is spread over both.
    char buffers[2][8];
    MIDIHDR headers[2] = {};
    for (int i = 0; i < 2; ++i) {
        headers[i].lpData = buffers[i];
        headers[i].dwBufferLength = sizeof(buffers[i]);
        ASSERT_EQ(midiInPrepareHeader(in, &headers[i], sizeof(MIDIHDR)), MMSYSERR_NOERROR);
        // A buffer can be queued only once it is prepared. Both are queued before the port starts,
        // so they are ready when the long message comes.
        ASSERT_EQ(midiInAddBuffer(in, &headers[i], sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);

    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectShort, 0x00403C90, 0), MMSYSERR_NOERROR);
    // Eleven bytes against buffers of eight: the first takes 8 and the second the remaining 3,
    // hence the two buffers expected below.
    const uint8_t sysex[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(sysex), sizeof(sysex)),
              MMSYSERR_NOERROR);
    // Input is delivered by a reader thread, so the test has to wait for it. The long message was
    // injected last, and once it is complete the short one has arrived as well.
    ASSERT_TRUE(got.WaitFor([&](InputCollector& c) { return c.sysex.size() == sizeof(sysex); }));
    EXPECT_EQ(got.shortMessages, std::vector<DWORD>{0x00403C90});
    EXPECT_EQ(got.sysex, std::vector<uint8_t>(sysex, sysex + sizeof(sysex)));
    EXPECT_EQ(got.sysexBuffers, 2);

    midiInStop(in);
    // The reset hands back buffers that are still queued, which has to happen before their headers
    // are unprepared and the port is closed.
    midiInReset(in);
    for (auto& header : headers)
        midiInUnprepareHeader(in, &header, sizeof(MIDIHDR));
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

// Injects two long messages with room for only part of the first, and checks what was delivered,
// how many errors were reported and the handle's lost count.
TEST(MidiPortDriver, SystemExclusiveInputThatRunsOutOfBuffersIsReportedAndCounted)
{
    InputCollector got;
    HMIDIIN in;
    ASSERT_EQ(OpenCollecting(&in, "VLW Test In 2", got), MMSYSERR_NOERROR);
    char buffer[8];
    MIDIHDR header = {};
    header.lpData = buffer;
    header.dwBufferLength = sizeof(buffer);
    ASSERT_EQ(midiInPrepareHeader(in, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInAddBuffer(in, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);

    // Longer than the one buffer, which the test never hands back: the
    // rest of the message and all of the next are lost.
    const uint8_t tooLong[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    // Finds no buffer at all, so none of its bytes reach the callback, yet it must raise an error
    // of its own.
    const uint8_t next[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(tooLong), sizeof(tooLong)),
              MMSYSERR_NOERROR);
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(next), sizeof(next)),
              MMSYSERR_NOERROR);
    // Serves as an end mark: when this short message arrives, the two long ones injected before it
    // have been dealt with, and the totals below can be checked.
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectShort, 0x00403C90, 0), MMSYSERR_NOERROR);
    ASSERT_TRUE(got.WaitFor([&](InputCollector& c) { return !c.shortMessages.empty(); }));
    // Only the first 8 of the 11 bytes fit the buffer.
    EXPECT_EQ(got.sysex, std::vector<uint8_t>(tooLong, tooLong + sizeof(buffer)));
    EXPECT_EQ(got.longErrors, 2);
    // The count is of messages, not bytes or buffers: the cut one and the one dropped whole make
    // 2.
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInputLostCount, 0, 0), 2u);

    midiInStop(in);
    midiInReset(in);
    midiInUnprepareHeader(in, &header, sizeof(MIDIHDR));
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

} // namespace
