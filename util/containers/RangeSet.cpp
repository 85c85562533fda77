#include "util/containers/RangeSet.h"

#include <climits>

CRangeSet::CRangeSet()
    : CGrowBuf(sizeof(Range), 4, 1)
{
}

CRangeSet::~CRangeSet()
{
}

int CRangeSet::IndexWithUpToGE(long x) const
{
    const int count = GetCount();
    if (count == 0)
        return -1;
    // The to values rise strictly: find the first that is not below x.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (GetAt(middle)->to < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int CRangeSet::indexEndingAfter(long x) const
{
    const int count = GetCount();
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (GetAt(middle)->to <= x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int CRangeSet::IndexWithFromLE(long x) const
{
    // The from values rise strictly: find the first above x, step back one.
    int low = 0;
    int high = GetCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (GetAt(middle)->from <= x)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

int CRangeSet::IndexContaining(long x) const
{
    const int index = IndexWithFromLE(x);
    return index >= 0 && x < GetAt(index)->to ? index : -1;
}

BOOL CRangeSet::Include(long from, long to)
{
    if (from == to)
        return 1;
    if (from > to)
        return 0;

    const int count = GetCount();
    // Ranges c..d overlap or touch the new one.
    const int c = IndexWithUpToGE(from);
    const int d = IndexWithFromLE(to);
    if (count == 0 || c >= count || d < 0 || d < c) {
        const int at = (count == 0 || d < 0) ? 0 : d + 1;
        if (!Insert(at, 1))
            return 0;
        Range* range = getRange(at);
        range->from = from;
        range->to = to;
        return 1;
    }

    Range* first = getRange(c);
    const long mergedFrom = first->from < from ? first->from : from;
    const long lastTo = getRange(d)->to;
    first->from = mergedFrom;
    first->to = lastTo > to ? lastTo : to;
    if (c != d) {
        if (d + 1 < count && !Copy(c + 1, this, d + 1, count))
            return 0;
        if (!SetLength(count - (d - c)))
            return 0;
    }
    return 1;
}

BOOL CRangeSet::Exclude(long from, long to)
{
    if (from >= to)
        return 0;
    const int count = GetCount();
    if (count == 0)
        return 1;

    int c = IndexWithUpToGE(from);
    int d = IndexWithFromLE(to);
    if (c >= count || d < 0 || d < c)
        return 1;

    if (c == d) {
        Range* range = getRange(c);
        if (range->from < from && range->to > to) {
            // Split: the copy inserted after the range keeps the part past to.
            const Range whole = *range;
            if (!Insert(c + 1, 1))
                return 0;
            getRange(c)->to = from;
            Range* rest = getRange(c + 1);
            rest->from = to;
            rest->to = whole.to;
        } else if (range->from < from) {
            range->to = from;
        } else if (range->to > to) {
            range->from = to;
        } else {
            return Delete(c, 1);
        }
        return 1;
    }

    Range* first = getRange(c);
    if (first->from < from) {
        first->to = from;
        ++c;
    }
    Range* last = getRange(d);
    if (last->to > to)
        last->from = to;
    else
        ++d;
    return d > c ? Delete(c, d - c) : 1;
}

BOOL CRangeSet::Slide(long at, long delta)
{
    return delta >= 0 ? slideIns(at, delta) : slideDel(at, delta);
}

void CRangeSet::shiftFrom(int index, long delta)
{
    const int count = GetCount();
    for (int i = index; i < count; ++i) {
        Range* range = getRange(i);
        range->from += delta;
        range->to += delta;
    }
}

BOOL CRangeSet::slideIns(long at, long count)
{
    const int ranges = GetCount();
    if (ranges == 0 || count == 0)
        return 1;
    int i = indexEndingAfter(at);
    if (i >= ranges)
        return 1;
    if (GetAt(ranges - 1)->to > LONG_MAX - count)
        return 0;

    if (getRange(i)->from < at) {
        // Split at at: a copy goes in before the range; the first piece ends
        // at at, the second starts there and moves with the rest.
        if (!Insert(i, 1))
            return 0;
        const long wholeFrom = getRange(i + 1)->from;
        Range* head = getRange(i);
        head->from = wholeFrom;
        head->to = at;
        getRange(i + 1)->from = at;
        ++i;
    }
    shiftFrom(i, count);
    return 1;
}

BOOL CRangeSet::slideDel(long at, long delta)
{
    if (GetCount() == 0 || delta == 0)
        return 1;
    if (delta == LONG_MIN || at > LONG_MAX + delta)
        return 0;
    const long span = -delta;
    const long end = at + span;

    int c = indexEndingAfter(at);       // the first range ending after at
    int d = IndexWithUpToGE(end);       // the first range ending at or after end
    const int count = GetCount();
    const bool startInside = c < count && getRange(c)->from <= at;
    const bool endInside = d < count && getRange(d)->from <= end;

    if (startInside && endInside && c == d) {
        // The span lies inside one range: it just gets shorter.
        Range* range = getRange(c);
        range->to -= span;
        if (range->from < range->to)
            ++c;
        ++d;
    } else {
        // A range that starts exactly at at lies wholly inside the span and
        // goes with it; cutting it to end at at would leave it empty.
        if (startInside && getRange(c)->from < at) {
            getRange(c)->to = at;
            ++c;
        }
        if (endInside) {
            Range* range = getRange(d);
            range->from = end;
            if (range->from >= range->to)
                ++d;
        }
    }

    shiftFrom(d, delta);

    // Closing the span may bring the range before c up against range d:
    // they become one.
    int removeFrom = c;
    if (c > 0 && d < count && getRange(c - 1)->to == getRange(d)->from) {
        getRange(d)->from = getRange(c - 1)->from;
        removeFrom = c - 1;
    }
    return d > removeFrom ? Delete(removeFrom, d - removeFrom) : 1;
}
