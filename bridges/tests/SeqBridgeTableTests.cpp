// Every slot of Bridge16.DLL's core object against the recorder stand-in of
// the 16-bit core: the routine it calls, the words each argument becomes
// and how the routine's DX:AX comes back.
#include "bridges/seq/SeqThunk.h"
#include "bridges/tests/BridgeTestSupport.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

#include <cstring>

using namespace bridge_test;

namespace {

// The n-th argument of an operation (from 1): a distinct value in each
// half, so that each conversion shows: 0x11110001, 0x22220002, ...
uint32_t A(unsigned n)
{
    return (n * 0x1111u) << 16 | n;
}

// The halves differ, so a swapped word order would show: it must arrive as 0x5678, then 0x1234.
const uint32_t kHandle = 0x12345678;
// DX 1, AX 0xFFFF.
const uint32_t kAnswer = 0x0001FFFF;

// How a slot turns DX:AX into its result. For kAnswer, None gives 0, Unsigned16 gives 0xFFFF,
// Signed16 gives -1 and Long32 gives all 32 bits, 0x0001FFFF, so the four cannot be confused.
enum Kind { None, Unsigned16, Signed16, Long32 };

// The memory that the pointer arguments of one call refer to: the blocks for P, the header for R
// and the value for O.
struct Args
{
    alignas(8) uint8_t block[8][32];
    seqthunk::MidiHeader16 header;
    unsigned long value;

    Args() : header(), value(0)
    {
        // The blocks start with different bytes, block 1 with 0x10 and block 2 with 0x20, so a
        // peek tells which one an address leads to.
        for (unsigned n = 0; n < 8; ++n)
            for (unsigned i = 0; i < 32; ++i)
                block[n][i] = static_cast<uint8_t>(n * 16 + i);
    }
    // The number is that of the argument, as in A, which lets the test find the block again from
    // the argument's position.
    template <class T = void>
    T* P(unsigned n) { return reinterpret_cast<T*>(block[n]); }
};

typedef unsigned long (*SlotCall)(SeqCoreObject&, Args&);

// One slot of the core object with what the recorder must see. The slot number only labels
// failures; the call itself is made through the member named in the lambda.
struct Row
{
    int slot;
    unsigned routine;
    // The routine's parameters in order: H the core handle, then one letter
    // per argument of the operation, in its order (W, D, F, P, R or O).
    const char* shape;
    Kind kind;
    SlotCall call;
};

// The lambda captures nothing, so it converts to a SlotCall. The cast brings the differing return
// types to one; a signed -1 keeps its bits as 0xFFFFFFFF.
#define SLOT(body) [](SeqCoreObject& c, Args& a) -> unsigned long { (void)a; return static_cast<unsigned long>(body); }

// Routine numbers mostly fall as slots rise, but not throughout: slots 56 to 59 use routines 10 to
// 7, and slots 60 to 72 use 23 to 11. Some shapes have no H, and there the first argument starts
// at word 0.
const Row kRows[] = {
    {1, 78, "H", Unsigned16, SLOT(c.Close())},
    {2, 77, "H", Long32, SLOT(c.GetPlayBuffers())},
    {3, 76, "H", Long32, SLOT(c.GetRecordBuffers())},
    {4, 75, "PW", Unsigned16, SLOT(c.OpenMidiOut(a.P<unsigned long>(1), A(2)))},
    {5, 74, "W", None, SLOT(c.CloseMidiOut(A(1)))},
    {6, 73, "WRW", Unsigned16, SLOT(c.ReservedSlot6(A(1), &a.header, A(3)))},
    {7, 72, "WRW", Unsigned16, SLOT(c.ReservedSlot7(A(1), &a.header, A(3)))},
    {8, 71, "WD", Unsigned16, SLOT(c.SendMidiOut(A(1), A(2)))},
    {9, 70, "WWW", None, SLOT(c.ReservedSlot9(A(1), A(2), A(3)))},
    {10, 69, "WWWW", None, SLOT(c.ReservedSlot10(A(1), A(2), A(3), A(4)))},
    {11, 68, "WRW", Unsigned16, SLOT(c.ReservedSlot11(A(1), &a.header, A(3)))},
    {12, 67, "W", Unsigned16, SLOT(c.ResetMidiOut(A(1)))},
    {13, 66, "WWPW", Unsigned16, SLOT(c.CacheMidiOutPatches(A(1), A(2), a.P<uint16_t>(3), A(4)))},
    {14, 65, "WWPW", Unsigned16, SLOT(c.CacheMidiOutDrumPatches(A(1), A(2), a.P<uint16_t>(3), A(4)))},
    {15, 64, "WO", Unsigned16, SLOT(c.ReservedSlot15(A(1), &a.value))},
    {16, 63, "HPW", Unsigned16, SLOT(c.OpenMidiIn(a.P<unsigned long>(1), A(2)))},
    {17, 62, "HW", None, SLOT(c.CloseMidiIn(A(1)))},
    {18, 61, "HW", Unsigned16, SLOT(c.StartMidiIn(A(1)))},
    {19, 60, "W", Unsigned16, SLOT(c.StopMidiIn(A(1)))},
    {20, 59, "WO", Unsigned16, SLOT(c.ReservedSlot20(A(1), &a.value))},
    {21, 58, "D", None, SLOT(c.GetMidiActivity(A(1)))},
    {22, 57, "HWP", Unsigned16, SLOT(c.StartClock(A(1), a.P(2)))},
    {23, 56, "HD", Unsigned16, SLOT(c.SeekClock(static_cast<long>(A(1))))},
    {24, 55, "HD", Unsigned16, SLOT(c.RunClock(static_cast<long>(A(1))))},
    {25, 54, "H", Unsigned16, SLOT(c.StopClock())},
    {26, 53, "H", None, SLOT(c.AckSyncPosition())},
    {27, 52, "HP", Unsigned16, SLOT(c.GetSyncPosition(a.P<long>(1)))},
    {28, 51, "H", Unsigned16, SLOT(c.IsSyncRunning())},
    {29, 50, "H", Unsigned16, SLOT(c.IsSyncStopped())},
    {30, 49, "H", Long32, SLOT(c.GetSyncQuarterFrames())},
    {31, 48, "H", Long32, SLOT(c.GetPosition())},
    {32, 47, "H", Unsigned16, SLOT(c.QueryPlayDone())},
    {33, 46, "HF", None, SLOT(c.SetPlayEnable(A(1)))},
    {34, 45, "HWFWW", None, SLOT(c.SetTrackProps(A(1), A(2), A(3), A(4)))},
    {35, 44, "HWFWW", None, SLOT(c.SetNoteMute(A(1), A(2), A(3), A(4)))},
    {36, 43, "HWFWW", None, SLOT(c.SetKeyAftMute(A(1), A(2), A(3), A(4)))},
    {37, 42, "HWFWW", None, SLOT(c.SetCtrlMute(A(1), A(2), A(3), A(4)))},
    {38, 41, "HWFWW", None, SLOT(c.SetRpnMute(A(1), A(2), A(3), A(4)))},
    {39, 40, "HWFWW", None, SLOT(c.SetNrpnMute(A(1), A(2), A(3), A(4)))},
    {40, 39, "HWFW", None, SLOT(c.SetWheelMute(A(1), A(2), A(3)))},
    {41, 38, "HWFW", None, SLOT(c.SetChanAftMute(A(1), A(2), A(3)))},
    {42, 37, "HW", None, SLOT(c.SetTempo(A(1)))},
    {43, 36, "HW", None, SLOT(c.SetTempoRatio(A(1)))},
    {44, 35, "HW", None, SLOT(c.SetTimebase(A(1)))},
    {45, 34, "HD", None, SLOT(c.SetTempoClock(A(1)))},
    {46, 33, "HW", None, SLOT(c.SetMeterBeats(A(1)))},
    {47, 32, "HW", None, SLOT(c.SetBeatClocks(A(1)))},
    {48, 31, "HWP", None, SLOT(c.StartMetronome(A(1), a.P(2)))},
    {49, 30, "H", None, SLOT(c.StopMetronome())},
    {50, 29, "HW", None, SLOT(c.SetCountIn(A(1)))},
    {51, 28, "H", Signed16, SLOT(c.GetCountInRemaining())},
    {52, 27, "H", Long32, SLOT(c.GetClockCount())},
    {53, 26, "H", Long32, SLOT(c.GetClockPeriod())},
    {54, 25, "H", Long32, SLOT(c.GetClockRate())},
    {55, 24, "HF", None, SLOT(c.SetTimerParam(A(1)))},
    {56, 10, "H", Long32, SLOT(c.GetTimeMasterCookie())},
    {57, 9, "H", Long32, SLOT(c.GetTimeAdviseCookie())},
    {58, 8, "HD", None, SLOT(c.SetAudioSampleRate(A(1)))},
    {59, 7, "HD", None, SLOT(c.SetCoreAdvise(reinterpret_cast<void*>(static_cast<uintptr_t>(A(1)))))},
    {60, 23, "H", None, SLOT(c.PrepareAudioClock())},
    {61, 22, "HD", None, SLOT(c.AdvanceAudioClock(A(1)))},
    {62, 21, "HD", None, SLOT(c.SetAudioClockOrigin(A(1)))},
    {63, 20, "HD", None, SLOT(c.ResetAudioClock(A(1)))},
    {64, 19, "HD", None, SLOT(c.SetAudioClockPosition(A(1)))},
    {65, 18, "H", None, SLOT(c.RunAudioClock())},
    {66, 17, "HFFW", None, SLOT(c.SetOutputProps(A(1), A(2), A(3)))},
    {67, 16, "HWW", None, SLOT(c.SetInputProps(A(1), A(2)))},
    {68, 15, "HWWWWWW", None, SLOT(c.SetMidiEcho(A(1), A(2), A(3), A(4), A(5), A(6)))},
    {69, 14, "HFDD", None, SLOT(c.SetLoop(A(1), static_cast<long>(A(2)), static_cast<long>(A(3))))},
    {70, 13, "HWWW", None, SLOT(c.EnableMidiMacro(A(1), A(2), A(3)))},
    {71, 12, "H", None, SLOT(c.DisableMidiMacro())},
    {72, 11, "HP", Unsigned16, SLOT(c.GetLastMidiKeyPressed(a.P<unsigned long>(1)))},
    {73, 6, "HW", Unsigned16, SLOT(c.AllocSysxBuffers(A(1)))},
    {74, 5, "HWWW", Signed16, SLOT(c.AddSysxBuffer(A(1), A(2), A(3)))},
    {75, 4, "HW", None, SLOT(c.RemoveSysxBuffer(A(1)))},
    {76, 3, "HPPF", Unsigned16, SLOT(c.GetSysxData(a.P<uint8_t>(1), a.P<unsigned long>(2), A(3)))},
    {77, 2, "H", Unsigned16, SLOT(c.ReservedSlot77())},
    {78, 1, "H", None, SLOT(c.FreeSysxBuffers())},
    {79, 0, "WPD", Unsigned16, SLOT(c.SendSysx(A(1), a.P(2), A(3)))},
};

class SeqBridge : public BridgeOverRecorder
{
protected:
    void SetUp() override
    {
        // A fatal failure inside Load returns only from Load. This wrapper ends SetUp as well,
        // before a null module is used.
        ASSERT_NO_FATAL_FAILURE(Load("VLWSEQ16", "RecordSeq16.DLL", "Bridge16.DLL"));
        auto get = Proc<SeqCoreGetObjectProc>(bridge_, "SeqCoreGetObject");
        ASSERT_NE(get, nullptr);
        core_ = get();
        ASSERT_NE(core_, nullptr);
    }
    // Opens the core with the handle kHandle.
    void OpenWithHandle(uint32_t handle = kHandle)
    {
        // The answer must be set before Open, which stores it in the bridge as the handle. Clear
        // then removes the logged open and the script, so a test sets its own answers, peeks and
        // pokes after this helper.
        recorder_->Answer(79, handle);
        core_->Open(nullptr);
        recorder_->Clear();
    }
    RecordedCall OnlyCall() const
    {
        const std::vector<RecordedCall> calls = recorder_->Calls();
        // A wrong number of calls is reported without ending the test; with no call at all the
        // caller gets a zeroed record.
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? RecordedCall() : calls.back();
    }

    SeqCoreObject* core_ = nullptr;
};

TEST_F(SeqBridge, EverySlotCallsItsRoutineWithItsParameterShapesAndConvertsItsResult)
{
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], 79u) << "every slot but Open and MapPointer";
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << "slot " << row.slot << ", routine " << row.routine);
        // Gives the bridge the known handle and leaves log and script empty for this row.
        OpenWithHandle();
        // The first pointer of a call is read through its 16:16 address.
        std::vector<uint16_t> expected;
        // Counts the arguments without the handle, so the first letter after H is argument 1, as
        // in the calls of kRows.
        unsigned argument = 0;
        int firstPointer = -1;
        std::vector<unsigned> pointerWords;
        for (const char* letter = row.shape; *letter; ++letter) {
            if (*letter == 'H') {
                // 32-bit values cross with the low word first.
                expected.push_back(kHandle & 0xFFFF);
                expected.push_back(kHandle >> 16);
                continue;
            }
            const uint32_t value = A(++argument);
            switch (*letter) {
            case 'W':
                // Only the low half is passed: A(2), 0x22220002, becomes 2.
                expected.push_back(static_cast<uint16_t>(value));
                break;
            case 'F':
                // Both halves are folded together, so that a flag set only in the upper half is
                // not lost: A(2), 0x22220002, becomes 0x2222.
                expected.push_back(static_cast<uint16_t>(value | value >> 16));
                break;
            case 'D':
                expected.push_back(static_cast<uint16_t>(value));
                expected.push_back(static_cast<uint16_t>(value >> 16));
                break;
            default:  // P, R, O: a 16:16 address, checked below
                if (firstPointer < 0)
                    firstPointer = static_cast<int>(argument);
                // Remembers where the low word of the address stands. The two zeros hold its
                // place, since its value is not known beforehand.
                pointerWords.push_back(static_cast<unsigned>(expected.size()));
                expected.push_back(0);
                expected.push_back(0);
                break;
            }
        }
        // The script is set after OpenWithHandle, whose clear would have wiped it.
        recorder_->Answer(row.routine, kAnswer);
        if (!pointerWords.empty())
            recorder_->Peek(row.routine, pointerWords[0], 8);
        Args args;
        const unsigned long result = row.call(*core_, args);

        const RecordedCall call = OnlyCall();
        EXPECT_EQ(call.routine, row.routine);
        std::vector<uint16_t> got = Words(call);
        // Fatal, because the loop below indexes the words by positions taken from the expected
        // list.
        ASSERT_EQ(got.size(), expected.size());
        for (unsigned word : pointerWords) {
            EXPECT_TRUE(LooksLikeSelector(AddressAt(call, word))) << "word " << word;
            // Once its form is checked the address is zeroed to match the placeholder, and the
            // remaining words can be compared as a whole.
            got[word] = got[word + 1] = 0;
        }
        EXPECT_EQ(got, expected);
        // Rows with an R are left out because a copy with changed pointers crosses there, which
        // has a test of its own. Of several pointers only the first is read.
        if (!pointerWords.empty() && strchr(row.shape, 'P') && !strchr(row.shape, 'R')) {
            // What the 16-bit side read through the address is the
            // argument's own memory.
            ASSERT_EQ(call.peekedBytes, 8u);
            // The number of the pointer argument is also the index of its block.
            EXPECT_EQ(std::memcmp(call.peeked, args.block[firstPointer], 8), 0);
        }
        switch (row.kind) {
        case None:
            EXPECT_EQ(result, 0ul);
            break;
        case Unsigned16:
            EXPECT_EQ(result, 0xFFFFul);
            break;
        case Signed16:
            // The cast makes the sign visible: long has 32 bits on Windows, so 0xFFFFFFFF reads as
            // -1.
            EXPECT_EQ(static_cast<long>(result), -1L);
            break;
        case Long32:
            EXPECT_EQ(result, 0x0001FFFFul);
            break;
        }
        recorder_->Clear();
    }
}

TEST_F(SeqBridge, OpenKeepsTheHandleTheRoutineReturnedAndPassesItsCallbackAsThirtyTwoBits)
{
    recorder_->Answer(79, kHandle);
    // Open answers 1 for success and does not return the handle itself; the handle shows only in
    // the words of the calls that follow.
    EXPECT_EQ(core_->Open(reinterpret_cast<SeqCoreCallback>(static_cast<uintptr_t>(0x00401234))), 1ul);
    RecordedCall call = OnlyCall();
    EXPECT_EQ(call.routine, 79u);
    // The callback is neither mapped nor changed: 0x00401234 arrives as 0x1234 and 0x0040.
    EXPECT_EQ(Words(call), (std::vector<uint16_t>{0x1234, 0x0040}));
    recorder_->Clear();
    core_->Close();
    call = OnlyCall();
    EXPECT_EQ(Words(call), (std::vector<uint16_t>{0x5678, 0x1234}));
    // Close leaves the handle in place.
    recorder_->Clear();
    core_->StopClock();
    EXPECT_EQ(Words(OnlyCall()), (std::vector<uint16_t>{0x5678, 0x1234}));
}

TEST_F(SeqBridge, AnOpenWhoseRoutineReturnsZeroGivesZeroAndLaterCallsPassHandleZero)
{
    recorder_->Answer(79, 0);
    EXPECT_EQ(core_->Open(nullptr), 0ul);
    recorder_->Clear();
    // The call still reaches the routine after the failed open, with two zero words where the
    // handle would be.
    core_->GetPosition();
    EXPECT_EQ(Words(OnlyCall()), (std::vector<uint16_t>{0, 0}));
}

TEST_F(SeqBridge, EdgeValuesOfArgumentsAndResults)
{
    OpenWithHandle();
    // W: 0x00010005 arrives as 5.
    core_->CloseMidiOut(0x00010005);
    EXPECT_EQ(Words(OnlyCall()), (std::vector<uint16_t>{5}));
    recorder_->Clear();
    // F: a value whose only set bit is bit 16 arrives as a nonzero flag.
    core_->SetPlayEnable(0x00010000);
    RecordedCall call = OnlyCall();
    // Two handle words come before the flag, so the flag is word 2. The count is checked first
    // because the next line depends on it.
    ASSERT_EQ(call.count, 3u);
    EXPECT_NE(call.words[2], 0);
    recorder_->Clear();
    // 0xFFFF: 65535 from a 16-bit unsigned slot, -1 from the signed ones.
    recorder_->Answer(78, 0xFFFF);
    recorder_->Answer(28, 0xFFFF);
    recorder_->Answer(5, 0xFFFF);
    // The three routines are scripted together and only results are compared from here on, so the
    // log needs no clearing between the calls.
    EXPECT_EQ(core_->Close(), 65535ul);
    EXPECT_EQ(static_cast<long>(core_->GetCountInRemaining()), -1L);
    EXPECT_EQ(static_cast<long>(core_->AddSysxBuffer(1, 2, 3)), -1L);
    // DX 1 and AX 2 give 65538.
    recorder_->Answer(48, 0x00010002);
    EXPECT_EQ(core_->GetPosition(), 65538L);
}

TEST_F(SeqBridge, AHeaderRecordCrossesAsACopyAndComesBackWithFlatPointers)
{
    OpenWithHandle();
    char data[16] = "sysex bytes";
    seqthunk::MidiHeader16 link = {};
    seqthunk::MidiHeader16 header = {};
    // The record stores its pointers as 32-bit flat values. The bridge has to replace both in what
    // it passes on.
    header.data = ThunkFlatToLong(data);
    header.values[0] = sizeof data;
    header.values[1] = 0x11111111;
    header.link = ThunkFlatToLong(&link);
    header.reserved = 0x77777777;
    // The shape is WRW without a handle: word 0 is the first argument and the record's address is
    // in words 1 and 2. The 28 bytes are the whole record.
    recorder_->Peek(73, 1, 28);
    // The 16-bit routine writes the value at offset 8.
    recorder_->Poke(73, 1, 8, 0xCAFEBABE);
    // The offset 8 is values[1], after data and values[0] of 4 bytes each. The recorder peeks
    // before it pokes, so the peeked bytes show the record as it was sent.
    core_->ReservedSlot6(1, &header, 2);

    const RecordedCall call = OnlyCall();
    ASSERT_EQ(call.peekedBytes, 28u);
    seqthunk::MidiHeader16 seen;
    std::memcpy(&seen, call.peeked, sizeof seen);
    // In the copy both pointers have become 16:16 addresses, while the plain values are unchanged.
    EXPECT_TRUE(LooksLikeSelector(seen.data));
    EXPECT_TRUE(LooksLikeSelector(seen.link));
    EXPECT_EQ(seen.values[0], sizeof data);
    EXPECT_EQ(seen.reserved, 0x77777777u);
    EXPECT_NE(AddressAt(call, 1), ThunkFlatToLong(&header)) << "a copy crosses, not the record";

    // What the routine wrote is copied back into the caller's record, but the two pointers must be
    // the flat ones again and not the addresses made for the call.
    EXPECT_EQ(header.data, ThunkFlatToLong(data));
    EXPECT_EQ(header.link, ThunkFlatToLong(&link));
    EXPECT_EQ(header.values[1], 0xCAFEBABEu);
    EXPECT_EQ(header.reserved, 0x77777777u);
    // The addresses made for the call are released after it.
    EXPECT_EQ(ThunkGetVDMPointer(AddressAt(call, 1), 0, TRUE), nullptr);
    // The buffer's own address is checked too, since it was made separately from that of the
    // record.
    EXPECT_EQ(ThunkGetVDMPointer(seen.data, 0, TRUE), nullptr);

    // A null record is passed as null.
    recorder_->Clear();
    core_->ReservedSlot7(1, nullptr, 2);
    EXPECT_EQ(Words(OnlyCall()), (std::vector<uint16_t>{1, 0, 0, 2}));
}

TEST_F(SeqBridge, AResultValueHasItsUpperHalfClearedAfterTheCall)
{
    OpenWithHandle();
    // With the shape WO the address is in words 1 and 2. The poke writes all 32 bits, of which
    // only 0x1234 may remain.
    recorder_->Poke(64, 1, 0, 0xABCD1234);
    unsigned long value = 0;
    core_->ReservedSlot15(3, &value);
    EXPECT_EQ(value, 0x1234ul);
    recorder_->Poke(59, 1, 0, 0xFFFFFFFF);
    // Reset to 0, so that the value expected next can only come from the second call.
    value = 0;
    core_->ReservedSlot20(3, &value);
    EXPECT_EQ(value, 0xFFFFul);
}

TEST_F(SeqBridge, MapPointerCallsNoRoutineAndMapsAsTheSelectorTableSays)
{
    int block[4] = {1, 2, 3, 4};
    const uint32_t address = ThunkMapFlat(block, sizeof block);
    ASSERT_NE(address, 0u);
    // The block has 16 bytes. From offset 4, a length of 12 ends exactly at the limit, and 13
    // would need a 17th byte.
    EXPECT_EQ(core_->MapPointer(address + 4, 12, 1), &block[1]);
    EXPECT_EQ(core_->MapPointer(address + 4, 13, 1), nullptr) << "beyond the selector's limit";
    EXPECT_EQ(core_->MapPointer(address, 4, 0), nullptr) << "a real-mode address";
    EXPECT_EQ(core_->MapPointer(0, 4, 1), nullptr);
    // Releasing the address must make the same lookup fail afterwards.
    ThunkUnmapFlat(address);
    EXPECT_EQ(core_->MapPointer(address, 4, 1), nullptr) << "a released selector";
    // The log was cleared when the fixture loaded, so an empty log shows that the bridge resolved
    // the addresses by itself.
    EXPECT_TRUE(recorder_->Calls().empty());
}

TEST_F(SeqBridge, SeqCoreGetObjectReturnsTheSameObjectEveryTime)
{
    auto get = Proc<SeqCoreGetObjectProc>(bridge_, "SeqCoreGetObject");
    // SetUp already fetched core_ through this export, so this call is the second one.
    EXPECT_EQ(get(), core_);
    EXPECT_EQ(get(), get());
    EXPECT_NE(GetProcAddress(bridge_, "thk_ThunkData32"), nullptr);
}

} // namespace
