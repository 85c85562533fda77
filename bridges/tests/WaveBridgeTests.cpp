// WaveBridge16.DLL against the recorder stand-in of the 16-bit wave core:
// every slot's routine, parameter words and result, the flat views of a
// buffer set and their release.
#include "audio/mmdriver/core/WaveCore.h"
#include "bridges/tests/BridgeTestSupport.h"

#include <cstddef>
#include <cstring>
#include <memory>

using namespace bridge_test;

namespace {

// These tests call the IWaveCore object exported by the bridge library and compare the calls that
// reach the recorder with the routine numbers and 16-bit parameter words expected. A table drives
// the plain slots, while blocks, buffer sets and their release have tests of their own. Each test
// sets the recorder's answer before it calls the core, since that answer decides what the bridge
// converts or maps. Set16 plays the memory a 16-bit core would hand out, and can be built with one
// part that fails to map.
typedef void(WINAPI* GetWaveCoreProc)(IWaveCore** out);

// The low half has its top bit set and the high half is not zero. A 16-bit result must therefore
// come back as 0xFFFF: 0x1FFFF would mean DX leaked in, 0xFFFFFFFF that AX was sign-extended.
const uint32_t kWaveAnswer = 0x0001FFFF;  // DX 1, AX 0xFFFF
// The halves differ, so swapped words show: the expected order is 0x0007, then 0xBEEF.
const DWORD kSet16 = 0xBEEF0007;      // what a set keeps at offset 8

// Selects how a row's result is checked: not at all, as AX zero-extended, as a 32-bit count stored
// through a pointer beside a success code, or as the whole of DX:AX.
enum WaveSlotKind { AnswerNone, AnswerUnsigned16, AnswerPosition, AnswerAdvise };

typedef unsigned long (*WaveSlotCall)(IWaveCore&, WaveBufferSet*, DWORD*);

struct WaveSlotRow
{
    int slot;
    unsigned routine;
    // S the set's 16:16 address from offset 8, then W2, D2, D3 as the
    // operation's second and third arguments; "WD" is (W1, D2).
    const char* shape;
    WaveSlotKind kind;
    WaveSlotCall call;
};

// Each half of the two arguments is different, so a lost, swapped or wrongly cut word is visible.
// As a W, kArg2 crosses as 0x0002 alone; as a D it crosses as 0x0002, 0x2222.
const uint32_t kArg2 = 0x22220002;
const uint32_t kArg3 = 0x33330003;

// The lambdas capture nothing, so they convert to the plain function pointer in WaveSlotCall. The
// void casts keep rows that ignore the set or the sample count free of unused-parameter warnings.
#define SLOT(body) [](IWaveCore& c, WaveBufferSet* s, DWORD* samples) -> unsigned long { (void)s; (void)samples; return static_cast<unsigned long>(body); }
#define VOID_SLOT(body) [](IWaveCore& c, WaveBufferSet* s, DWORD* samples) -> unsigned long { (void)s; (void)samples; body; return 0; }

// In each row slot and routine add up to 27, as the routines are numbered in the reverse order of
// the slots. Routines 21 to 25 are left out because they deal in mapped blocks and buffer sets,
// which need real memory behind their answers; the tests below cover them.
const WaveSlotRow kWaveSlotRows[] = {
    {0, 27, "", AnswerUnsigned16, SLOT(c.Init())},
    {1, 26, "", AnswerUnsigned16, SLOT(c.Term())},
    {7, 20, "", AnswerAdvise, SLOT(reinterpret_cast<uintptr_t>(c.GetCoreAdvise()))},
    {8, 19, "WD", AnswerNone, VOID_SLOT(c.SetController(0x11110001, kArg2))},
    {9, 18, "S", AnswerUnsigned16, SLOT(c.MeasureDmaFill(s))},
    {10, 17, "SDD", AnswerUnsigned16, SLOT(c.OutOpen(s, kArg2, kArg3))},
    {11, 16, "S", AnswerUnsigned16, SLOT(c.OutClose(s))},
    {12, 15, "SW", AnswerUnsigned16, SLOT(c.OutPrepare(s, kArg2))},
    {13, 14, "SW", AnswerUnsigned16, SLOT(c.OutUnprepare(s, kArg2))},
    {14, 13, "SW", AnswerUnsigned16, SLOT(c.OutWrite(s, kArg2))},
    {15, 12, "S", AnswerUnsigned16, SLOT(c.OutPause(s))},
    {16, 11, "S", AnswerUnsigned16, SLOT(c.OutRestart(s))},
    {17, 10, "S", AnswerUnsigned16, SLOT(c.OutReset(s))},
    {18, 9, "S", AnswerPosition, SLOT(c.OutGetPosition(s, samples))},
    {19, 8, "SDD", AnswerUnsigned16, SLOT(c.InOpen(s, kArg2, kArg3))},
    {20, 7, "S", AnswerUnsigned16, SLOT(c.InClose(s))},
    {21, 6, "SW", AnswerUnsigned16, SLOT(c.InPrepare(s, kArg2))},
    {22, 5, "SW", AnswerUnsigned16, SLOT(c.InUnprepare(s, kArg2))},
    {23, 4, "SW", AnswerUnsigned16, SLOT(c.InAddBuffer(s, kArg2))},
    {24, 3, "S", AnswerUnsigned16, SLOT(c.InStart(s))},
    {25, 2, "S", AnswerUnsigned16, SLOT(c.InStop(s))},
    {26, 1, "S", AnswerUnsigned16, SLOT(c.InReset(s))},
    {27, 0, "S", AnswerPosition, SLOT(c.InGetPosition(s, samples))},
};

// A buffer set as the 16-bit core hands it out: the block, its two tables
// and its buffers, each behind a 16:16 address of its own.
class Set16
{
public:
    // Each fault but Whole spoils one mapping, in the order the constructor makes them.
    // BadThirdBuffer has an effect only when the set has at least three buffers.
    enum Fault { Whole, SetTooShort, BadTableA, BadTableB, BadThirdBuffer };

    Set16(int count, long size, Fault fault = Whole)
        : block_(WaveBufferSetBytes(count)), tableA_(count), tableB_(count), data_(count, std::vector<char>(size))
    {
        // The vector zeroes the block, so the flat views and self16 start out null and whatever
        // they hold later was put there by the bridge.
        const uint32_t setBytes = static_cast<uint32_t>(block_.size());
        // One byte less than the block needs is enough for the bridge's mapping of the whole set
        // to fail.
        set16_ = Map(block_.data(), fault == SetTooShort ? setBytes - 1 : setBytes);
        WaveBufferSet* set = Flat();
        set->count = static_cast<int16_t>(count);
        // For four entries of a 4-byte long the limit is 16 bytes, or 15 when this table is the
        // faulty one.
        set->tableA16 = Map(tableA_.data(), static_cast<uint32_t>(count * sizeof(long)) - (fault == BadTableA ? 1 : 0));
        set->tableB16 = Map(tableB_.data(), static_cast<uint32_t>(count * sizeof(long)) - (fault == BadTableB ? 1 : 0));
        for (int i = 0; i < count; ++i) {
            const uint32_t data16 = Map(data_[i].data(), static_cast<uint32_t>(size));
            // A buffer that cannot be mapped: its selector is gone.
            if (fault == BadThirdBuffer && i == 2)
                ThunkUnmapFlat(data16);
            // Writes the raw 16:16 value over the first four bytes of the header, which is where
            // the bridge has to find the buffer's address. The copy works whatever the type of the
            // field there.
            std::memcpy(&set->headers[i], &data16, sizeof data16);
        }
    }
    // Runs before the vectors are destroyed, so no mapping made here outlives the memory under it.
    ~Set16()
    {
        for (uint32_t address : mapped_)
            ThunkUnmapFlat(address);
    }

    uint32_t Address() const { return set16_; }
    WaveBufferSet* Flat() { return reinterpret_cast<WaveBufferSet*>(block_.data()); }
    long* TableA() { return tableA_.data(); }
    long* TableB() { return tableB_.data(); }
    char* Data(int i) { return data_[i].data(); }

private:
    // Maps memory under a byte limit and remembers the address for the destructor. Mappings made
    // any other way are not released by this class.
    uint32_t Map(void* flat, uint32_t limit)
    {
        const uint32_t address = ThunkMapFlat(flat, limit);
        mapped_.push_back(address);
        return address;
    }

    // The constructor sizes this and the next three vectors once and they never grow afterwards,
    // so the mapped addresses and the flat pointers given to the tests stay valid for the object's
    // life.
    std::vector<char> block_;
    std::vector<long> tableA_;
    std::vector<long> tableB_;
    std::vector<std::vector<char>> data_;
    std::vector<uint32_t> mapped_;
    uint32_t set16_ = 0;
};

class WaveBridge : public BridgeOverRecorder
{
protected:
    void SetUp() override
    {
        // A fatal failure inside Load would only leave Load itself; the wrapper ends SetUp too,
        // before an export is looked up in a library that did not load.
        ASSERT_NO_FATAL_FAILURE(Load("WAVECORE16", "RecordWave16.DLL", "WaveBridge16.DLL"));
        // The decorated name is that of a 32-bit stdcall export with four bytes of parameters,
        // here the one out pointer.
        auto get = Proc<GetWaveCoreProc>(bridge_, "_GetWaveCore@4");
        ASSERT_NE(get, nullptr);
        get(&core_);
        ASSERT_NE(core_, nullptr);
    }
    // The routine numbers in call order without their words, for tests where only which routines
    // ran, and how often, matters.
    std::vector<unsigned> Routines() const
    {
        std::vector<unsigned> routines;
        for (const RecordedCall& call : recorder_->Calls())
            routines.push_back(call.routine);
        return routines;
    }

    IWaveCore* core_ = nullptr;
};

TEST_F(WaveBridge, EverySlotCallsItsRoutineWithItsParameterShapesAndConvertsItsResult)
{
    for (const WaveSlotRow& row : kWaveSlotRows) {
        SCOPED_TRACE(::testing::Message() << "slot " << row.slot << ", routine " << row.routine);
        recorder_->Clear();
        recorder_->Answer(row.routine, kWaveAnswer);
        // The set's flat address is of no use to the 16-bit core: only
        // offset 8 crosses.
        WaveBufferSet set = {};
        set.self16 = kSet16;
        DWORD samples = 0;
        const unsigned long result = row.call(*core_, &set, &samples);

        // Stays empty for rows with an empty shape, which then must push no words at all. Longs
        // are listed low word first: SDD gives 0x0007, 0xBEEF, 0x0002, 0x2222, 0x0003, 0x3333.
        std::vector<uint16_t> expected;
        const std::string shape = row.shape;
        if (shape == "WD")
            expected = {0x0001, kArg2 & 0xFFFF, kArg2 >> 16};
        if (shape[0] == 'S') {
            expected = {kSet16 & 0xFFFF, kSet16 >> 16};
            if (shape == "SW")
                expected.push_back(kArg2 & 0xFFFF);
            if (shape == "SDD")
                expected.insert(expected.end(), {kArg2 & 0xFFFF, kArg2 >> 16, kArg3 & 0xFFFF, kArg3 >> 16});
        }
        const std::vector<RecordedCall> calls = recorder_->Calls();
        // Exactly one call per slot, and the assertion also guards the indexing of calls[0] below.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].routine, row.routine);
        EXPECT_EQ(Words(calls[0]), expected);
        switch (row.kind) {
        case AnswerNone:
            break;
        case AnswerUnsigned16:
            EXPECT_EQ(result, 0xFFFFul);
            break;
        case AnswerPosition:
            // The return value is the bridge's own success code; the routine's answer arrives only
            // through samples.
            EXPECT_EQ(result, static_cast<unsigned long>(MMSYSERR_NOERROR));
            EXPECT_EQ(samples, 0x0001FFFFul) << "DX is the high half";
            break;
        case AnswerAdvise:
            EXPECT_EQ(result, 0x0001FFFFul) << "passed on unmapped";
            break;
        }
    }
}

TEST_F(WaveBridge, TheStateBlocksAreMappedOverTheirSizes)
{
    const struct
    {
        unsigned routine;
        uint32_t size;
        void* (*call)(IWaveCore&);
    } cases[] = {
        {23, 18, [](IWaveCore& c) -> void* { return c.GetFormat(); }},
        {22, static_cast<uint32_t>(sizeof(WaveSyncBlock)), [](IWaveCore& c) -> void* { return c.GetSyncBlock(); }},
        {21, static_cast<uint32_t>(sizeof(WaveControllerTable)), [](IWaveCore& c) -> void* { return c.GetControllers(); }},
    };
#if !defined(_WIN64)
    EXPECT_EQ(cases[1].size, 90u);
    EXPECT_EQ(cases[2].size, 5138u);
#endif
    // Larger than the biggest of the three blocks, so one buffer can stand behind every case and
    // the expected flat pointer is the same each time.
    std::vector<char> block(8192);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const uint32_t whole = ThunkMapFlat(block.data(), c.size);
        // One byte short of the block's size, so a bridge that mapped fewer bytes than the whole
        // block would wrongly accept it.
        const uint32_t shorter = ThunkMapFlat(block.data(), c.size - 1);
        recorder_->Clear();
        recorder_->Answer(c.routine, whole);
        EXPECT_EQ(c.call(*core_), block.data());
        recorder_->Answer(c.routine, shorter);
        EXPECT_EQ(c.call(*core_), nullptr) << "a block the platform cannot map";
        recorder_->Answer(c.routine, 0);
        EXPECT_EQ(c.call(*core_), nullptr);
        // Three requests make three calls: the bridge asks the 16-bit side each time and keeps no
        // earlier pointer, or the changed answers above would not show.
        EXPECT_EQ(Routines(), std::vector<unsigned>(3, c.routine));
        EXPECT_TRUE(Words(recorder_->Calls()[0]).empty());
        ThunkUnmapFlat(whole);
        ThunkUnmapFlat(shorter);
    }
}

TEST_F(WaveBridge, AnAllocatedSetGetsItsFlatViewsAndKeepsItsAddressAtOffsetEight)
{
#if !defined(_WIN64)
    EXPECT_EQ(offsetof(WaveBufferSet, self16), 8u);
#endif
    Set16 made(4, 1000);
    recorder_->Answer(25, made.Address());
    WaveBufferSet* set = core_->AllocBufferSet(4, 1000);
    // The caller gets the 16-bit core's own block seen through a flat pointer, not a copy.
    ASSERT_EQ(set, made.Flat());
    const RecordedCall call = recorder_->Calls().at(0);
    EXPECT_EQ(call.routine, 25u);
    // The count crosses as one word and the size as a long, low word first: 1000, then 0.
    EXPECT_EQ(Words(call), (std::vector<uint16_t>{4, 1000, 0}));
    EXPECT_EQ(set->self16, made.Address());
    EXPECT_EQ(set->tableA, made.TableA());
    EXPECT_EQ(set->tableB, made.TableB());
    ASSERT_NE(set->data, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set->data[i], made.Data(i)) << i;
    EXPECT_EQ(Routines(), std::vector<unsigned>{25});

    // Freeing: routine 24 gets the set's 16:16 address, which offset 8 no
    // longer holds by then (the 16-bit core frees the set in that call).
    recorder_->Clear();
    // Covers the block from its start to the end of self16, 12 bytes where that field lies at
    // offset 8.
    const unsigned through = static_cast<unsigned>(offsetof(WaveBufferSet, self16) + sizeof(DWORD));
    // Has the recorder copy the bytes behind the address at word 0 while routine 24 is being
    // called. Looking at the set afterwards could not tell whether the field was cleared before or
    // after the call.
    recorder_->Peek(24, 0, through);
    core_->FreeBufferSet(set);
    const std::vector<RecordedCall> freed = recorder_->Calls();
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].routine, 24u);
    // The bridge must read the address before it clears the field, or the routine would be given
    // 0.
    EXPECT_EQ(AddressAt(freed[0], 0), made.Address());
    ASSERT_EQ(freed[0].peekedBytes, through);
    DWORD atEight;
    std::memcpy(&atEight, freed[0].peeked + offsetof(WaveBufferSet, self16), sizeof atEight);
    EXPECT_EQ(atEight, 0u) << "offset 8 is cleared before routine 24 frees the set";
    // The set can still be read here because its memory belongs to made and the recorder frees
    // nothing.
    EXPECT_EQ(set->data, nullptr);
    EXPECT_EQ(set->self16, 0u);
}

TEST_F(WaveBridge, ASetThatFailsAtAnyStepReleasesEverythingThroughRoutine24)
{
    const Set16::Fault faults[] = {Set16::SetTooShort, Set16::BadTableA, Set16::BadTableB, Set16::BadThirdBuffer};
    for (Set16::Fault fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        // A fresh set for each fault, so no views or addresses carry over from the previous round.
        Set16 made(4, 512, fault);
        recorder_->Clear();
        recorder_->Answer(25, made.Address());
        EXPECT_EQ(core_->AllocBufferSet(4, 512), nullptr);
        const std::vector<RecordedCall> calls = recorder_->Calls();
        // Routine 25 made the set, and the failure must add exactly one release, with the address
        // that routine 25 returned.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].routine, 24u);
        EXPECT_EQ(AddressAt(calls[1], 0), made.Address());
        EXPECT_EQ(made.Flat()->data, nullptr) << "the data-pointer table is gone";
        EXPECT_EQ(made.Flat()->self16, 0u);
    }
    // A failed allocation on the 16-bit side has nothing to release.
    recorder_->Clear();
    recorder_->Answer(25, 0);
    EXPECT_EQ(core_->AllocBufferSet(4, 512), nullptr);
    EXPECT_EQ(Routines(), std::vector<unsigned>{25});
}

TEST_F(WaveBridge, ACountBeyondSixteenBitsIsRefusedBeforeItCrosses)
{
    recorder_->Answer(25, 0);
    // 65540 is 0x10004, whose low word is 4.
    EXPECT_EQ(core_->AllocBufferSet(65536 + 4, 512), nullptr);
    EXPECT_EQ(core_->AllocBufferSet(-1, 512), nullptr);
    EXPECT_TRUE(recorder_->Calls().empty()) << "cut to 16 bits it would ask for 4 buffers";
    // The largest count that fits in a word still crosses, as 0xFFFF. The answer of 0 set above
    // ends the allocation there, so no set of that size is needed.
    EXPECT_EQ(core_->AllocBufferSet(65535, 512), nullptr);
    const std::vector<RecordedCall> calls = recorder_->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].words[0], 0xFFFF);
}

TEST_F(WaveBridge, FreeingANullSetOrASetWithoutItsAddressCallsNoRoutine)
{
    core_->FreeBufferSet(nullptr);
    Set16 made(2, 64);
    recorder_->Answer(25, made.Address());
    WaveBufferSet* set = core_->AllocBufferSet(2, 64);
    ASSERT_NE(set, nullptr);
    recorder_->Clear();
    // With no 16:16 address left there is nothing to pass to routine 24, but the flat table of
    // data pointers belongs to the bridge's side and must still go.
    set->self16 = 0;
    core_->FreeBufferSet(set);
    EXPECT_TRUE(recorder_->Calls().empty());
    EXPECT_EQ(set->data, nullptr) << "the data-pointer table is freed all the same";
}

TEST_F(WaveBridge, TheOperationsOutsideTheRoutineTableUseTheControllerRoutineAndTheSyncBlock)
{
    WaveSyncBlock sync = {};
    const uint32_t sync16 = ThunkMapFlat(&sync, sizeof sync);
    // RequestStart has no routine of its own: it asks routine 22 for the sync block and sets the
    // flag through the mapped pointer, so the answer must be a real mapping.
    recorder_->Answer(22, sync16);
    core_->RequestStart();
    EXPECT_EQ(sync.startRequest, 1);
    core_->SetChannelController(0x10003, 0x004002B0);
    const std::vector<RecordedCall> calls = recorder_->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].routine, 19u);
    // The first argument is cut to its low word, 0x10003 to 3, and the second crosses whole as
    // 0x02B0, 0x0040.
    EXPECT_EQ(Words(calls[1]), (std::vector<uint16_t>{3, 0x02B0, 0x0040}));
    ThunkUnmapFlat(sync16);
}

TEST_F(WaveBridge, GetWaveCoreStoresTheSameObjectEveryTime)
{
    auto get = Proc<GetWaveCoreProc>(bridge_, "_GetWaveCore@4");
    IWaveCore* again = nullptr;
    get(&again);
    EXPECT_EQ(again, core_);
    // This name is looked up undecorated, so it must be exported exactly as written.
    EXPECT_NE(GetProcAddress(bridge_, "thk_ThunkData32"), nullptr);
}

} // namespace
