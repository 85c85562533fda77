// Undo and Redo exchange contents instead of copying them, so their cost
// should not grow with the song. Measured on songs of 10,000, 100,000 and
// 1,000,000 events (16 tracks of one clip each; the edit transposes the
// whole first clip), beside a plain copy of the edited clip's events, which
// does grow. Then Execute of a command that changes nothing on the largest
// song while four views hold selections.
#include <cstdio>
#include <memory>

#include "bench/BenchTiming.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestCommands.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"

namespace {

const int kTracks = 16;

void FillSong(CSeq* song, int events)
{
    for (int number = 1; number <= kTracks; ++number)
    {
        CTrack* track = CTrack::Create(song, number);
        CStream* stream = CStream::Create(track, events / kTracks, CStream::RecordInTrack);
        for (int i = 0; i < events / kTracks; ++i)
        {
            CEvent note(CEvent::Note, 40 + i % 40, 100);
            note.SetTime(i * 10);
            note.SetDur(5);
            stream->BulkAppend(note);
        }
        stream->EndBulkAppend();
    }
}

struct Result
{
    double undoRedo;
    double copy;
};

Result Measure(int events)
{
    CEditTestFrame frame;
    FillSong(frame.m_song, events);
    CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
    CStream* clip = FirstStreamOf(frame.m_song, 1);
    selection.SelectStream(clip);
    CTestTransposeCommand command;
    if (!command.Execute(&selection))
    {
        std::printf("the edit failed\n");
        return {0, 0};
    }
    Result result;
    // One Undo and one Redo per call, so the song ends each call as it began.
    result.undoRedo = SecondsPerCall([&] {
        command.Undo();
        command.Redo();
    });
    CTrack* track = clip->GetParentTrack();
    result.copy = SecondsPerCall([&] {
        CStream* copy = clip->CreateCopy(track, CStream::CopyEventsCopy, CStream::CopyPropsAll);
        CStream::Destroy(copy);
    });
    return result;
}

} // namespace

int main()
{
    const int sizes[] = {10000, 100000, 1000000};
    double first = 0, last = 0;
    std::printf("%10s %16s %16s\n", "events", "undo+redo us", "copy clip us");
    for (int events : sizes)
    {
        const Result r = Measure(events);
        std::printf("%10d %16.2f %16.2f\n", events, r.undoRedo * 1e6, r.copy * 1e6);
        if (events == sizes[0])
            first = r.undoRedo;
        last = r.undoRedo;
    }
    std::printf("undo+redo 1M/10k ratio: %.2f (aim: about 1)\n", first > 0 ? last / first : 0.0);

    CEditTestFrame frame;
    FillSong(frame.m_song, 1000000);
    CLoggingView* views[4];
    for (CLoggingView*& view : views)
    {
        view = frame.OpenView();
        view->m_selection->SelectStream(FirstStreamOf(frame.m_song, 1));
    }
    const double ms = TimeMs([&] {
        CTestNothingCommand nothing;
        nothing.Execute(views[0]->m_selection.get());
    });
    std::printf("execute of a command that changes nothing, 1M events, 4 views: %.3f ms\n", ms);
    return 0;
}
