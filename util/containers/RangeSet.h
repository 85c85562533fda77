// Set of long values held as a sorted list of disjoint half-open ranges. It
// answers membership with a bisection, adds and removes whole ranges, and
// follows insertions into and deletions from the sequence the values stand
// for by sliding the ranges behind the point of change (a selection of event
// indexes stays on the same events).
#pragma once

#include "util/UtilApi.h"
#include "util/containers/GrowBuf.h"
#include "util/containers/Range.h"

class VLWUTIL_API CRangeSet : public CGrowBuf
{
public:
    typedef ::Range Range;

    CRangeSet();
    ~CRangeSet() override;

    int GetCount() const { return GetLength(); }
    // The range at index, read only; null outside 0..count-1.
    const Range* GetAt(int index) const
    {
        return index < GetLength() ? static_cast<const Range*>(GetElement(index)) : nullptr;
    }
    const Range* operator[](int index) const { return GetAt(index); }

    // Index of the first range whose to >= x; the count when none; -1 when empty.
    int IndexWithUpToGE(long x) const;
    // Index of the last range whose from <= x; -1 when none.
    int IndexWithFromLE(long x) const;
    // Index of the range holding x, or -1.
    int IndexContaining(long x) const;
    BOOL Contains(long x) const { return IndexContaining(x) >= 0; }

    // Adds from <= x < to, merging every range it overlaps or touches. An
    // empty range gives 1 and changes nothing; from > to gives 0.
    BOOL Include(long from, long to);
    BOOL Include(const Range& range) { return Include(range.from, range.to); }
    // Removes from <= x < to, splitting a range where needed; from >= to gives 0.
    BOOL Exclude(long from, long to);
    BOOL Exclude(const Range& range) { return Exclude(range.from, range.to); }
    // delta >= 0 opens a gap of delta values at at; delta < 0 closes the span
    // of -delta values that starts at at. 0 and nothing changed when a range
    // would move past the limits of long.
    BOOL Slide(long at, long delta);

private:
    BOOL slideIns(long at, long count);
    BOOL slideDel(long at, long delta);
    Range* getRange(int index) { return static_cast<Range*>(GetElement(index)); }
    // Index of the first range whose to > x (the count when none).
    int indexEndingAfter(long x) const;
    // Moves every range from index on by delta.
    void shiftFrom(int index, long delta);
};
