// A song at a chosen PPQ (4/4, 100 BPM, 30 fps) made the value song for one
// test, and the messages value parsing showed meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/values/ValueMessages.h"
#include "src32/wnx/shell/values/ValueSong.h"

class ValueTestSong : public ::testing::Test
{
protected:
    void UseSong(int ppq)
    {
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        song->SetPPQ(ppq);
        SetValueSong(song);
    }

    void SetUp() override
    {
        messages().clear();
        previous = SetValueMessageHandler([](int id) { messages().push_back(id); });
    }

    void TearDown() override
    {
        SetValueMessageHandler(previous);
        SetValueSong(nullptr);
        if (song)
            CSeq::Destroy(song);
    }

    static std::vector<int>& messages()
    {
        static std::vector<int> shown;
        return shown;
    }

    CSeq* song = nullptr;
    ValueMessageHandler previous = nullptr;
};
