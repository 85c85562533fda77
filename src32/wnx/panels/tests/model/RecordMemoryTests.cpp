// Memory that runs out while a panel record is read: each allocation of the
// read fails in turn (the test program's operator new allocates through the
// utility library's heap, UtilHeapNew.cpp), and every one refuses the record
// as a damaged record is refused, with nothing thrown out of the reader, its
// tables emptied and no picture left behind.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/records/RecordTables.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "src32/wnx/panels/tests/model/PanelTestHost.h"
#include "util/memory/UtilHeap.h"

namespace {

using namespace panelsamples;

class RecordMemory : public PanelTestHost
{
protected:
    void SetUp() override
    {
        PanelTestHost::SetUp();
        Track(0, 3);
        Track(1);
    }
};

TEST_F(RecordMemory, MemoryRunningOutAnywhereInARecordRefusesItAndKeepsNothing)
{
#ifdef _WIN64
    // The 64-bit fallback links with ld.lld, whose link of the runtime
    // library loses an exception thrown inside it (from a string's or a
    // vector's allocation): it is never caught. The 32-bit product, linked
    // by GNU ld, runs this test, under the emulator where the kernel runs
    // no 32-bit programs.
    GTEST_SKIP() << "exceptions thrown inside the runtime library do not unwind in the 64-bit lld link";
#endif
    std::vector<uint8_t> data;
    int children = 0;
    {
        CPanelModel source;
        BuildSample(source);
        source.PanelTracks()[0] = Existing(0);
        data = SaveRecord(source, "Mixer");
        children = source.GetRootCluster()->GetChildCount();
    }
    const int imagesBefore = CSharedBitmap::LiveImageCount();
    int refused = 0;
    for (long successes = 0; successes < 100000; ++successes)
    {
        SCOPED_TRACE("allocation " + std::to_string(successes) + " failed");
        int result = -1;
        bool threw = false;
        bool reached = false;
        {
            CPanelModel copy;
            ByteFile file(data);
            PanelRecordInfo info;
            UtilFailAllocationAfter(successes);
            try
            {
                result = LoadPanelRecord(copy, file, PanelRecordGuid(), static_cast<long>(data.size()), 0, info);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            reached = !UtilAllocationFailurePending();
            UtilFailAllocationAfter(-1);
            ASSERT_FALSE(threw) << "the reader let the failure out";
            EXPECT_EQ(1, copy.IsLive());
            const PanelRecordTables& tables = GetPanelRecordTables();
            EXPECT_TRUE(tables.readTable.empty() && tables.widgetIds.empty() && tables.nesting == 0);
            if (!reached)
            {
                EXPECT_EQ(1, result) << "without a failure the record reads";
                EXPECT_EQ(children, copy.GetRootCluster()->GetChildCount());
            }
            else if (result == 0)
                ++refused;
        }
        EXPECT_EQ(0, GetDirtyCount());
        EXPECT_EQ(imagesBefore, CSharedBitmap::LiveImageCount()) << "a picture outlived its panel";
        if (!reached)
            break;
    }
    EXPECT_GT(refused, 0);
}

} // namespace
