// A real song for the selection tests: numbered tracks with clips of notes
// and audio clips of silence, and selections over it that the fixture
// deletes before the song.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

class SelectionSong : public ::testing::Test
{
public:
    void SetUp() override
    {
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
    }
    void TearDown() override
    {
        selections.clear();
        CTrkEvtSelection::SetUseEventFilter(0);
        CTrkEvtSelection::SetEventFilterMatch(nullptr);
        CSeq::Destroy(song);
    }

    CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        if (song->GetTracks()->Lookup(number, &track))
            return track;
        track = CTrack::Create(song, number);
        EXPECT_NE(nullptr, track);
        return track;
    }
    // A clip of notes (key 60 unless given, 10 ticks long) at the times.
    CStream* Clip(int track, std::initializer_list<long> times, int key = 60)
    {
        CStream* s = CStream::Create(Track(track), 1, CStream::RecordInTrack);
        EXPECT_NE(nullptr, s);
        for (long t : times)
            AddNote(s, t, key);
        return s;
    }
    static int AddNote(CStream* s, long time, int key = 60)
    {
        CEvent note(CEvent::Note);
        note.SetTime(time);
        note.SetKey(key);
        note.SetDur(10);
        const int index = s->IndexForTimeGT(time);
        EXPECT_TRUE(s->InsertAt(index, note));
        return index;
    }
    // A clip holding one audio event of silence, samples long, at the tick.
    CStream* AudioClip(int track, long tick, long samples)
    {
        CStream* s = CStream::Create(Track(track), 1, CStream::RecordInTrack);
        CAudEvent* clip = CAudEvent::Create();
        EXPECT_EQ(1, clip->InsertSilence(0, samples));
        CEvent wave(clip);
        wave.SetTime(tick);
        EXPECT_TRUE(s->InsertAt(0, wave));
        return s;
    }
    long Sample(long tick) const { return song->GetTempoMap()->Tick2Sample(tick, CAudTransport::GetSampleRate()); }
    long Tick(long sample) const { return song->GetTempoMap()->Sample2Tick(sample, CAudTransport::GetSampleRate()); }

    // A selection over the tracks, deleted by the fixture.
    CTrkEvtSelection* Selection(std::initializer_list<int> scope)
    {
        selections.emplace_back(new CTrkEvtSelection(song, static_cast<CTrack*>(nullptr)));
        for (int t : scope)
            selections.back()->AddTrackToScope(t);
        return selections.back().get();
    }
    static long TimeOf(CStream* s, int index)
    {
        long t;
        s->GetRefAt(index, &t);
        return t;
    }

    CSeq* song = nullptr;
    std::vector<std::unique_ptr<CTrkEvtSelection>> selections;
};
