// Stand-ins for the track and song that hold streams in the stream tests:
// a fake track owns a stream list and names its fake song; the stream code
// reaches them through the stream host table, which the fixture installs in
// place of the song model's own while its fake tracks live.
#pragma once

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamHost.h"
#include "EventTestValues.h"

namespace StreamTest
{
using namespace TestEvents;

struct FakeSeq
{
    int audioRebuilds = 0;
};

struct FakeTrack
{
    explicit FakeTrack(FakeSeq* s = nullptr) : seq(s) {}
    ~FakeTrack()
    {
        // A track destroys its streams.
        while (!streams.IsEmpty())
        {
            CStream* last = streams.GetAt(streams.GetCount() - 1);
            streams.RemoveAt(streams.GetCount() - 1);
            CStream::Destroy(last);
        }
    }
    CStreamPtrArray streams{128, 0};
    FakeSeq* seq;
    int lengthInvalidations = 0;
};

inline CTrack* AsTrack(FakeTrack* t)
{
    return reinterpret_cast<CTrack*>(t);
}
inline FakeTrack* FromTrack(CTrack* t)
{
    return reinterpret_cast<FakeTrack*>(t);
}

struct ClipCalls
{
    int added = 0;
    int removed = 0;
};
inline ClipCalls& Clips()
{
    static ClipCalls calls;
    return calls;
}

inline void InstallFakeHost()
{
    StreamHostServices host = {};
    host.GetParentSeq = [](CTrack* t) { return reinterpret_cast<CSeq*>(FromTrack(t)->seq); };
    host.GetStreams = [](CTrack* t) { return &FromTrack(t)->streams; };
    host.InvalidateLength = [](CTrack* t) { ++FromTrack(t)->lengthInvalidations; };
    host.AddClip = [](CStream*, CEvent*, int) { ++Clips().added; };
    host.RemoveClip = [](CStream*, CEvent*) { ++Clips().removed; };
    host.RebuildAudio = [](CSeq* s) { ++reinterpret_cast<FakeSeq*>(s)->audioRebuilds; };
    SetStreamHostServices(&host);
    Clips() = ClipCalls();
}

// Holds the fake host installed for its lifetime. A fixture declares it
// before its fake tracks, so the tracks destroy their streams while the fake
// host is still in force; afterwards the song model's own table is back.
struct FakeHostScope
{
    FakeHostScope() { InstallFakeHost(); }
    ~FakeHostScope() { SetStreamHostServices(nullptr); }
    FakeHostScope(const FakeHostScope&) = delete;
    FakeHostScope& operator=(const FakeHostScope&) = delete;
};

// The calls a stream's event observer gets: 'I'nsert, 'R'emove or 'S'wap
// with their two numbers.
struct RecordingSink : IStreamEventsAdviseSink
{
    void OnInsertAt(CStream*, int index, int n) override { calls.emplace_back('I', index, n); }
    void OnRemoveAt(CStream*, int index, int n) override { calls.emplace_back('R', index, n); }
    void OnEventsSwapped(CStream*, int a, int b) override { calls.emplace_back('S', a, b); }
    std::vector<std::tuple<char, int, int>> calls;
};

// One song with two tracks, installed host.
class StreamFixture : public ::testing::Test
{
protected:
    FakeHostScope hostScope;

    CStream* NewStream(FakeTrack& track, std::initializer_list<long> times)
    {
        CStream* s = CStream::Create(AsTrack(&track), 1, CStream::RecordInTrack);
        for (long t : times)
            s->InsertAt(s->IndexForTimeGE(t), NoteAt(t));
        return s;
    }

    FakeSeq song;
    FakeSeq otherSong;
    FakeTrack track{&song};
    FakeTrack track2{&song};
    FakeTrack otherTrack{&otherSong};
};
}
