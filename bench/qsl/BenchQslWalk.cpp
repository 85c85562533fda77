// A script's event walk, (= Note.Vel (+ Note.Vel 1)) over 1,000,000
// selected notes, beside a plain C++ loop making the same change to the
// same stream: the ratio is what loading and storing the event variables
// and evaluating the body on every event cost. Then the Undo of that walk
// beside re-loading the song from a work file held in memory: the undo
// history keeps the walk's whole before-image, so undoing it should cost
// far less than reading the song again.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

const int kNotes = 1000000;

// Velocities 1..100, so that two walks never pass 127.
CStream* FillTrack(CSeq* song)
{
    CTrack* track = CTrack::Create(song, 1);
    CStream* stream = CStream::Create(track, kNotes, CStream::RecordInTrack);
    for (int i = 0; i < kNotes; ++i)
    {
        CEvent note(CEvent::Note, 36 + i % 48, 1 + i % 100);
        note.SetTime(i * 2L);
        note.SetDur(1);
        stream->BulkAppend(note);
    }
    stream->EndBulkAppend();
    return stream;
}

long VelocitySum(CStream* stream)
{
    long sum = 0;
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        long time;
        sum += stream->GetRefAt(i, &time).GetVel();
    }
    return sum;
}

} // namespace

int main()
{
    PrepareQslLanguage();
    CEditTestFrame frame;
    CStream* stream = FillTrack(frame.m_song);
    CLoggingView* view = frame.OpenView();
    if (!view)
    {
        std::printf("no view could be opened\n");
        return 1;
    }
    ActiveViewWindow = view->m_window;
    view->m_selection->SetTickRange(0, kNotes * 2L);
    view->m_selection->SelectTrack(1, 1);
    const long before = VelocitySum(stream);

    // The walk keeps its best of as many rounds as the plain loop below;
    // each round but the last is undone (untimed) before the next.
    const int kRounds = 3;
    double walkMs = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        char result[128] = "";
        walkMs = std::min(walkMs, TimeMs([&] {
            EvalQslText("0\n(= Note.Vel (+ Note.Vel 1))", result, sizeof result, 0, nullptr);
        }));
        const long after = VelocitySum(stream);
        if (after != before + kNotes || GetUndoActionCount() != 1)
        {
            std::printf("the walk changed %ld velocity steps (result \"%s\"), not %d\n", after - before, result,
                        kNotes);
            return 1;
        }
        if (round + 1 < kRounds)
            UndoOneStep();
    }

    double plainMs = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        plainMs = std::min(plainMs, TimeMs([&] {
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                CEvent event = stream->GetAt(i);
                event.SetVel(event.GetVel() + 1);
                stream->SetAt(i, event);
            }
        }));
        // Back to where the walk left it.
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            CEvent event = stream->GetAt(i);
            event.SetVel(event.GetVel() - 1);
            stream->SetAt(i, event);
        }
    }

    // The song as the walk left it, saved once, to be read back.
    ByteFile saved;
    frame.m_song->SetFileType(CSeq::WorkFile);
    if (frame.m_song->Save(saved) != CSeq::Ok)
    {
        std::printf("the song could not be saved\n");
        return 1;
    }
    const double undoMs = TimeMs([&] { UndoOneStep(); });
    if (VelocitySum(stream) != before)
    {
        std::printf("the undo did not restore the velocities\n");
        return 1;
    }
    double reloadMs = 1e30;
    for (int round = 0; round < 3; ++round)
    {
        CSeq* song = CSeq::Create();
        saved.Seek(0, CFile::FromStart);
        bool loaded = false;
        const double ms = TimeMs([&] { loaded = song->Load(saved, "bench.wrk") == CSeq::Ok; });
        CSeq::Destroy(song);
        if (!loaded)
        {
            std::printf("the saved song could not be read back\n");
            return 1;
        }
        reloadMs = std::min(reloadMs, ms);
    }

    std::printf("script walk over %d notes: %.1f ms\n", kNotes, walkMs);
    std::printf("plain C++ loop over the same notes: %.2f ms\n", plainMs);
    std::printf("ratio walk / plain: %.0f\n", plainMs > 0 ? walkMs / plainMs : 0.0);
    std::printf("undo of the walk: %.2f ms\n", undoMs);
    std::printf("re-loading the song from a work file in memory: %.1f ms\n", reloadMs);
    std::printf("ratio undo / re-load: %.3f\n", reloadMs > 0 ? undoMs / reloadMs : 0.0);
    return 0;
}
