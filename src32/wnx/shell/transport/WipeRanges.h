// The ranges an overwrite pass replaces: one per record-track segment, opened
// at punch-in and at each change of the record track, closed at the next
// change, at punch-out and at the end of playback, and wiped from the
// destination tracks when the take ends.
#pragma once

#include "util/containers/TypedArray.h"

class CStreamPtrList;

struct CWipeRecRange
{
    int track;
    long from;
    long thru; // 0x7FFFFFFF while the segment is open
};

class CWipeRecRangePtrArray : public CArray<CWipeRecRange*>
{
public:
    CWipeRecRangePtrArray() : CArray<CWipeRecRange*>(16) {}
};

// The ranges of the pass, in the order their segments began.
CWipeRecRangePtrArray& WipeRanges();
// Appends an open range; false when memory is short.
bool OpenWipeRange(int track, long from);
// Closes the last range at thru (nothing without ranges).
void CloseLastWipeRange(long thru);
// Frees every range.
void ClearWipeRanges();

// Wipes each range from its destination tracks' streams that are not in
// recorded, as one undo step "Overwrite" when anything changed, and frees
// the ranges.
void WipeRecordedRanges(CStreamPtrList& recorded);
