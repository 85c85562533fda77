// Bisection shared by the sorted set and the sorted dictionary: the index of
// the first element whose key is not less than the one sought, keys compared
// as signed integers. Internal to the library.
#pragma once

#include <cstdint>

template <class KeyAt>
int OrderedLowerBound(int count, intptr_t sought, KeyAt keyAt)
{
    if (count <= 0)
        return 0;
    int low = 0;
    int high = count - 1;
    // Appending in order is the common case: answer it without a search.
    if (keyAt(high) < sought)
        return count;
    // keyAt(high) >= sought holds throughout; keyAt(low) < sought once low > 0.
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        const intptr_t key = keyAt(middle);
        if (key > sought)
            high = middle;
        else if (key < sought)
            low = middle;
        else
            return middle;
    }
    while (low < count && keyAt(low) < sought)
        ++low;
    return low;
}
