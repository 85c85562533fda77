// The long score of the staff benches: tracks of notes of mixed lengths
// (quarters, eighths, sixteenths, halves and triplet eighths, some in
// two-note chords, two channels), one track a staff, laid out by a view
// state with fixed glyph metrics and text widths.
#pragma once

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"

class FixedWidths : public IStaffLayoutHost
{
public:
    int LyricTextWidth(const char*, int length) override { return 6 * length; }
    void ShowErrorId(int) override {}
    void CloseView() override {}
};

// lyricEvery: a lyric on every so many notes (0: none).
inline void FillLongScore(CSeq* song, int measures, int staves, int lyricEvery = 0)
{
    const int ppq = song->GetPPQ();
    const long lengths[] = {ppq, ppq / 2, ppq / 2, ppq / 4, ppq / 4, ppq / 2, ppq * 2, ppq / 3, ppq / 3, ppq / 3};
    for (int t = 0; t < staves; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        CStream* s = CStream::Create(track, measures * 8, CStream::RecordInTrack);
        long time = 0;
        int i = t;
        const long end = static_cast<long>(measures) * 4 * ppq;
        while (time < end)
        {
            const long len = lengths[i % 10];
            CEvent note(CEvent::Note);
            note.SetTime(time);
            note.SetKey(48 + (i * 7 + t) % 36);
            note.SetVel(80);
            note.SetDur(static_cast<uint16_t>(len));
            note.SetMidiChan(i % 3 == 0 ? 1 : 0);
            s->InsertAt(s->GetLength(), note);
            if (i % 5 == 0)
            {
                note.SetKey(note.GetKey() + 4);
                s->InsertAt(s->GetLength(), note);
            }
            if (lyricEvery && i % lyricEvery == 0)
            {
                CEvent lyric(CEvent::Lyric, "la");
                lyric.SetTime(time);
                s->InsertAt(s->GetLength(), lyric);
            }
            time += len;
            ++i;
        }
    }
}

// The view state over the song: one treble staff a track.
inline void SetUpLongScoreView(StaffLayoutView& view, CSeq* song, IStaffLayoutHost* host, int staves)
{
    view.song = song;
    view.ppq = song->GetPPQ();
    view.host = host;
    view.metrics.blackHead = {10, 8};
    view.metrics.halfHead = {11, 8};
    view.metrics.wholeHead = {14, 8};
    view.metrics.sharp = {7, 22};
    view.metrics.doubleFlat = {12, 20};
    view.metrics.bassClef = {24, 26};
    view.metrics.pedal = {30, 14};
    for (int t = 0; t < staves; ++t)
    {
        view.page.tracks[t] = {t, t, 0};
        view.page.staves[t].clef = ClefTreble;
        view.page.staves[t].topLineStep = 45;
    }
    view.page.trackCount = view.page.staffCount = staves;
}
