// Helpers of the track, song and bridge tests: a real song made and freed
// around each test, streams filled with notes, and their times.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "EventTestValues.h"

namespace SongTest
{
using namespace TestEvents;

// A stream of the track holding notes at the times.
inline CStream* NewStream(CTrack* track, std::initializer_list<long> times)
{
    CStream* s = CStream::Create(track, 1, CStream::RecordInTrack);
    for (long t : times)
        s->InsertAt(s->IndexForTimeGE(t), NoteAt(t));
    return s;
}

class SongFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CSeq::Destroy(other);
        CSeq::Destroy(song);
    }
    CSeq* song = CSeq::Create();
    CSeq* other = CSeq::Create();
};
}
