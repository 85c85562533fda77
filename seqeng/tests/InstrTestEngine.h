// The engine's share of instruments for the instrument tests: each test
// opens it (the assignment map, the name-list sets, the instrument set with
// its default instrument) and leaves it as the first open made it, so tests
// never see each other's lists, instruments or assignments.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "InstrTestState.h"

namespace InstrTest
{
class InstrFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
        ASSERT_TRUE(InstrumentsOnSeqOpen());
        SeqSetIDiatonicString(nullptr);
    }
    void TearDown() override { CloseInstruments(); }

    // An editable list added to the set of its kind (0 patch, 1 note,
    // 2 controller, 3 RPN, 4 NRPN); the tests delete it.
    static CRealNameList* AddList(int kind, const char* title, std::vector<std::pair<int, const char*>> names = {})
    {
        CRealNameList* list = new CRealNameList(kind >= 3 ? 16384 : 128, title, nullptr);
        for (const auto& name : names)
            list->Set(name.first, name.second);
        EXPECT_TRUE(SetOfKind(kind)->Add(list)) << title;
        return list;
    }

    static CInstrument* AddInstrument(const char* name)
    {
        CInstrument* instrument = new CInstrument(name);
        EXPECT_TRUE(SeqGetTheInstruments()->Add(instrument)) << name;
        return instrument;
    }
};
} // namespace InstrTest
