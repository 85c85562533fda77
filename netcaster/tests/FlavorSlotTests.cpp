#include "netcaster/FlavorSlots.h"
#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* name;
    int slot;
};

TEST(FlavorSlotNameTest, NamesMapToTheirSlots)
{
    const NameCase cases[] = {
        {"14.4 Voice", 0},
        {"2.0 - 14.4 Voice", 0},
        {"Music 28.8", 1},
        {"3.0 - Music 28.8", 1},
        {"28.8 Mono - narrow band", 2},
        {"28.8 Mono - Voice", 2},
        {"28.8 Mono - medium band", 3},
        {"3.0 - 28.8 Mono - Pop", 3},
        {"28.8 Mono - full band", 4},
        {"28.8 Mono - Instrumental", 4},
        {"28.8 Stereo - Music", 5},
        // The response words count only after "Mono".
        {"Voice 28.8 Stereo", 5},
        {"ISDN Mono - Music", 6},
        {"ISDN Stereo - Music", 7},
        {"Dual ISDN Mono - Music", 8},
        {"Dual ISDN Stereo - Music", 9},
        // "Mono" before "ISDN" does not follow it.
        {"Mono Dual ISDN", 9},
        // "28.8 ... Mono" without a response word: the ISDN tests look only
        // at the text after that "Mono".
        {"28.8 Mono - Music", netcast::kNoSlot},
        {"28.8 Mono ISDN Mono", 6},
        {"ISDN 28.8 Mono - Music", netcast::kNoSlot},
        // Case-sensitive, and a prefix only counts at the start.
        {"isdn mono", netcast::kNoSlot},
        {"Music 2.0 - ", netcast::kNoSlot},
        {"", netcast::kNoSlot},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(netcast::SlotOfFlavorName(c.name), c.slot) << c.name;
}

TEST(FlavorSlotTableTest, LaterFlavorOfASlotReplacesEarlierOne)
{
    netcast::SlotTable table;
    table.Assign("ISDN Mono - Music", 3);
    table.Assign("Dual ISDN Mono - Music", 4);
    table.Assign("2.0 - ISDN Mono - Speech", 7);
    table.Assign("Unknown", 8);

    EXPECT_EQ(table.At(6), 7u);
    EXPECT_EQ(table.At(8), 4u);
}

TEST(FlavorSlotTableTest, SlotsWithoutFlavorOrOutOfRangeAreEmpty)
{
    netcast::SlotTable table;
    table.Assign("14.4 Voice", 0);

    EXPECT_EQ(table.At(0), 0u);
    for (int32_t slot : {1, 9, -1, 10, 0x7FFFFFFF})
        EXPECT_EQ(table.At(slot), netcast::SlotTable::kEmpty) << slot;
}

} // namespace
