/*
 * Rewrites sets of track numbers after tracks move, reading from a copy so that no number is
 * mapped twice.
 */
#include "src32/wnx/edit/selection/TrackNumberSets.h"

namespace
{
// Rebuilds the set through map(t, &to), which answers 0 to drop t.
template <class Map>
int remapTracks(CSet<int>& set, Map map)
{
    CSet<int> old;
    for (int i = 0; i < set.GetCount(); ++i)
        if (!old.Add(set.GetAt(i)))
            return 0;
    // Emptied only once the copy is complete; a failed copy leaves the set untouched.
    set.RemoveAll();
    int ok = 1;
    for (int i = 0; i < old.GetCount(); ++i)
    {
        int to;
        if (map(old.GetAt(i), &to) && !set.Include(to))
            ok = 0;
    }
    return ok;
}
} // namespace

int ShiftTrackNumberSet(CSet<int>& set, int first, int count)
{
    // With first 3 and count 2, the set {2, 3, 5} becomes {2, 5, 7}.
    return remapTracks(set, [=](int t, int* to) {
        *to = t >= first ? t + count : t;
        return 1;
    });
}

int RenumberTrackNumberSet(CSet<int>& set, const unsigned short table[256])
{
    return remapTracks(set, [=](int t, int* to) {
        if (t < 0 || t >= 256)
            return 0;
        *to = table[t];
        return 1;
    });
}
