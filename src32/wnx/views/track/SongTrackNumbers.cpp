/*
 * Copies the keys of the current song's track dictionary into a list in the dictionary's own
 * order, giving an empty list when there is no song.
 */
#include "src32/wnx/views/track/SongTrackNumbers.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

std::vector<int> SongTrackNumbers()
{
    std::vector<int> numbers;
    if (!CurrentSeq)
        return numbers;
    const CIntToTrackPtrDict* all = CurrentSeq->GetTracks();
    for (int i = 0; i < all->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        all->GetAt(i, &number, &track);
        numbers.push_back(number);
    }
    return numbers;
}
