// Cut and Paste at scale, each beside the plain vector work that moves the
// same events:
// - Cut of half of a clip of 1,000,000 events, every other event (scattered)
//   and the first half (one block), and its Undo, beside removing the same
//   events from a std::vector of them;
// - Paste of a clipboard clip of 10,000 events 100 times, as new clips with
//   their own events, as new clips linked to the clipboard's events, and
//   into an existing clip, beside appending the same 1,000,000 events to a
//   std::vector;
// - Paste that replaces the first half of a clip of 1,000,000 events (its
//   wipe takes them out), beside erasing them from a vector.
// Each figure is the best of a few rounds, every round on a fresh song. A
// first argument sets the size of the cut clip (1,000,000 by default).
//
// Beside the cut stands the first write of as many bytes as the cut must
// fill in memory the process has not written yet: the clipboard's copy of
// the cut half and the clip's new array of the half that stays (the undo
// step keeps the old one). The vector erase fills none, so where a first
// write costs a page fault that is slow (a virtual machine whose host backs
// pages on demand), this share of the cut shows how much of the ratio is
// the machine's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

namespace {

// Cut takes a clip's selected events out together, in one pass over the
// clip (it once moved the rest of the clip at each event and took minutes
// here), so it runs as many rounds as the rest.
const int kCutRounds = 3;
const int kRounds = 3;
long kStreamEvents = 1000000; // a first argument sets another size
const long kSpacing = 10; // ticks between events
const int kClipEvents = 10000;
const int kRepetitions = 100;

CEvent Note(long time)
{
    CEvent note(CEvent::Note);
    note.SetKey(40 + static_cast<int>(time / kSpacing % 40));
    note.SetVel(100);
    note.SetTime(time);
    note.SetDur(5);
    return note;
}

CStream* FillClip(CSeq* song, int trackNumber, long events)
{
    CTrack* track = CTrack::Create(song, trackNumber);
    CStream* clip = track ? CStream::Create(track, events, CStream::RecordInTrack) : nullptr;
    for (long i = 0; clip && i < events; ++i)
        clip->BulkAppend(Note(i * kSpacing));
    if (clip)
        clip->EndBulkAppend();
    return clip;
}

std::vector<CEvent> EventVector(long events)
{
    std::vector<CEvent> all;
    all.reserve(static_cast<size_t>(events));
    for (long i = 0; i < events; ++i)
        all.push_back(Note(i * kSpacing));
    return all;
}

struct CutResult
{
    double cutMs = 1e30, undoMs = 1e30, vectorMs = 1e30, firstWriteMs = 1e30;
    bool ok = true;
};

// Milliseconds to write bytes of newly committed memory once.
double FirstWriteMs(size_t bytes)
{
    void* block = ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block)
        return 1e30;
    const double ms = TimeMs([&] { std::memset(block, 1, bytes); });
    ::VirtualFree(block, 0, MEM_RELEASE);
    return ms;
}

// scattered: every other event; else the first half as one block.
CutResult MeasureCut(bool scattered)
{
    CutResult result;
    for (int round = 0; round < kCutRounds && result.ok; ++round)
    {
        CEditTestFrame frame;
        CStream* clip = FillClip(frame.m_song, 1, kStreamEvents);
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
        if (scattered)
        {
            for (long i = 0; i < kStreamEvents; i += 2)
                selection.SelectEvent(clip, static_cast<int>(i));
        }
        else
        {
            selection.SetTickRange(0, kStreamEvents / 2 * kSpacing - 1);
            selection.SelectTrack(1, 1);
        }
        std::unique_ptr<CCmdCut> cut(new CCmdCut);
        cut->m_tempos = cut->m_meters = cut->m_markers = false;
        result.cutMs = std::min(result.cutMs, TimeMs([&] { result.ok = cut->Execute(&selection) && result.ok; }));
        result.ok = result.ok && clip->GetLength() == kStreamEvents / 2;
        result.undoMs = std::min(result.undoMs, TimeMs([&] { result.ok = cut->Undo() && result.ok; }));
        result.ok = result.ok && clip->GetLength() == kStreamEvents;
        cut.reset();
        ClearUndoHistory();
        ClearClipboardSong();

        std::vector<CEvent> events = EventVector(kStreamEvents);
        result.vectorMs = std::min(result.vectorMs, TimeMs([&] {
                                       if (scattered)
                                       {
                                           size_t kept = 0;
                                           for (size_t i = 1; i < events.size(); i += 2)
                                               events[kept++] = events[i];
                                           events.resize(kept);
                                       }
                                       else
                                           events.erase(events.begin(), events.begin() + kStreamEvents / 2);
                                   }));
        result.ok = result.ok && events.size() == static_cast<size_t>(kStreamEvents / 2);
        result.firstWriteMs =
            std::min(result.firstWriteMs, FirstWriteMs(static_cast<size_t>(kStreamEvents) * sizeof(CEvent)));
    }
    return result;
}

// A paste of events only, without its dialog, at time 0 of track 1.
std::unique_ptr<CCmdPaste> EventsPaste(int repetitions, long interval)
{
    std::unique_ptr<CCmdPaste> paste(new CCmdPaste);
    paste->m_prompt = false;
    paste->m_tempos = paste->m_meters = paste->m_markers = false;
    paste->m_startTrack = 1;
    paste->m_start = 0;
    paste->m_repetitions = repetitions;
    paste->m_interval = interval;
    return paste;
}

enum PasteMode
{
    NewClips,
    NewLinkedClips,
    IntoExistingClip
};

// The paste's milliseconds, or -1 when it failed.
double MeasurePaste(PasteMode mode)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        CEditTestFrame frame;
        // The destination: a track with one short clip, which the paste into
        // an existing clip fills.
        FillClip(frame.m_song, 1, 10);
        ClearClipboardSong();
        if (!CreateClipboardSong() || !FillClip(ClipboardSong.song, 1, kClipEvents))
            return -1;
        NoteClipboardSongEnd();
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());

        std::unique_ptr<CCmdPaste> paste = EventsPaste(kRepetitions, kClipEvents * kSpacing);
        paste->m_intoExisting = mode == IntoExistingClip;
        paste->m_linkRepetitions = mode == NewLinkedClips;
        bool ok = false;
        best = std::min(best, TimeMs([&] { ok = paste->ExecuteWithDestination(&selection); }));
        long pasted = 0;
        CTrack* track = nullptr;
        frame.m_song->GetTracks()->Lookup(1, &track);
        for (int s = 0; track && s < track->GetStreams()->GetCount(); ++s)
            pasted += track->GetStreams()->GetAt(s)->GetLength();
        paste.reset();
        ClearUndoHistory();
        ClearClipboardSong();
        if (!ok || pasted != 10 + static_cast<long>(kClipEvents) * kRepetitions)
            return -1;
    }
    return best;
}

// Paste of one event over the first half of a clip of kStreamEvents
// events, replacing what lies there; the milliseconds, or -1 when it failed.
double MeasureReplace()
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        CEditTestFrame frame;
        CStream* clip = FillClip(frame.m_song, 1, kStreamEvents);
        ClearClipboardSong();
        if (!clip || !CreateClipboardSong() || !FillClip(ClipboardSong.song, 1, 1))
            return -1;
        NoteClipboardSongEnd();
        CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());

        // The wipe's range is From..Thru inclusive: the first half ends a
        // tick before the next event.
        std::unique_ptr<CCmdPaste> paste = EventsPaste(1, kStreamEvents / 2 * kSpacing - 1);
        paste->m_existing = CCmdPaste::Replace;
        paste->m_intoExisting = true;
        bool ok = false;
        best = std::min(best, TimeMs([&] { ok = paste->ExecuteWithDestination(&selection); }));
        const long left = clip->GetLength();
        paste.reset();
        ClearUndoHistory();
        ClearClipboardSong();
        if (!ok || left != kStreamEvents / 2 + 1)
            return -1;
    }
    return best;
}

double MeasureErase()
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<CEvent> events = EventVector(kStreamEvents);
        best = std::min(best, TimeMs([&] { events.erase(events.begin(), events.begin() + kStreamEvents / 2); }));
    }
    return best;
}

double MeasureAppend()
{
    const std::vector<CEvent> clip = EventVector(kClipEvents);
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<CEvent> song;
        best = std::min(best, TimeMs([&] {
                            for (int r = 0; r < kRepetitions; ++r)
                                for (CEvent event : clip)
                                {
                                    event.SetTime(event.GetTime() + r * kClipEvents * kSpacing);
                                    song.push_back(event);
                                }
                        }));
    }
    return best;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        kStreamEvents = std::max(2L, std::atol(argv[1]));
    int failures = 0;
    std::printf("Cut of half of a clip of %ld events (ms, best of %d)\n", kStreamEvents, kCutRounds);
    std::printf("%-10s %10s %10s %10s %12s %12s %12s %14s\n", "selection", "cut", "undo", "vector", "cut/vector",
                "undo/vector", "first write", "written/vector");
    for (const bool scattered : {true, false})
    {
        const CutResult r = MeasureCut(scattered);
        if (!r.ok)
        {
            std::printf("%-10s the cut or its undo failed\n", scattered ? "scattered" : "block");
            ++failures;
            continue;
        }
        std::printf("%-10s %10.1f %10.1f %10.2f %12.1f %12.1f %12.1f %14.1f\n", scattered ? "scattered" : "block",
                    r.cutMs, r.undoMs, r.vectorMs, Ratio(r.cutMs, r.vectorMs), Ratio(r.undoMs, r.vectorMs),
                    r.firstWriteMs, Ratio(r.firstWriteMs, r.vectorMs));
    }

    const double append = MeasureAppend();
    std::printf("\nPaste of %d events x %d repetitions (ms, best of %d); vector append %.2f ms\n", kClipEvents,
                kRepetitions, kRounds, append);
    std::printf("%-14s %10s %14s\n", "clips", "paste", "paste/vector");
    const struct
    {
        PasteMode mode;
        const char* name;
    } modes[] = {{NewClips, "new"}, {NewLinkedClips, "new linked"}, {IntoExistingClip, "into existing"}};
    for (const auto& m : modes)
    {
        const double ms = MeasurePaste(m.mode);
        if (ms < 0)
        {
            std::printf("%-14s the paste failed\n", m.name);
            ++failures;
            continue;
        }
        std::printf("%-14s %10.1f %14.1f\n", m.name, ms, Ratio(ms, append));
    }

    const double replace = MeasureReplace();
    const double erase = MeasureErase();
    std::printf("\nPaste replacing half of a clip of %ld events (ms, best of %d); vector erase %.2f ms\n",
                kStreamEvents, kRounds, erase);
    if (replace < 0)
    {
        std::printf("the paste failed\n");
        ++failures;
    }
    else
    {
        // The clip's new array of the half that stays is the memory it fills.
        const double written = FirstWriteMs(static_cast<size_t>(kStreamEvents / 2) * sizeof(CEvent));
        std::printf("%-14s %10.1f %14.1f; first write of the kept half %.1f ms, %.1f x the erase\n", "replace",
                    replace, Ratio(replace, erase), written, Ratio(written, erase));
    }
    return failures ? 1 : 0;
}
