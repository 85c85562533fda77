// The one search of the maps: their entries are sorted by a key (tick,
// measure, running count), and a position belongs to the last entry at or
// before it.
#pragma once

// The index of the last of count items whose key is at most value; 0 when
// none is (every map keeps an entry at its origin).
template <class Item, class Value, class KeyOf>
int LastIndexAtOrBefore(const Item* items, int count, Value value, KeyOf keyOf)
{
    int lo = 0, hi = count;
    while (lo < hi)
    {
        int mid = lo + (hi - lo) / 2;
        if (keyOf(items[mid]) <= value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo > 0 ? lo - 1 : 0;
}
