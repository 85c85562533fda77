// CSeqBagPtrArray: an array of bags (never frees them). CSeqBagSet: a song's
// bags, which it owns, at most one of each name (names compared exactly).
#pragma once

#include "util/containers/TypedArray.h"
#include "seqeng/SeqApi.h"
#include "seqeng/model/song/SeqBag.h"

class CFile;

class CSeqBagPtrArray : public CArray<CSeqBag*>
{
public:
    explicit CSeqBagPtrArray(int growStep = 16, int initialCount = 0) : CArray<CSeqBag*>(growStep, initialCount) {}
};

class SEQENG_API CSeqBagSet : public CSeqBagPtrArray
{
public:
    // The bag that goes out as its own work-file record.
    static const char FaderBagName[];
    enum { FaderRecordId = 25 };

    CSeqBagSet() : CSeqBagPtrArray(16, 0) {}
    // Destroys every bag.
    ~CSeqBagSet() override;

    // Takes the bag in at the front; 0 (the caller keeps it) when a bag of
    // that name is already in the set or memory is short.
    int Add(CSeqBag* bag);
    // Takes out the first bag named like the given one (which only supplies
    // the name), destroying it when destroy is set; 0 when there is none.
    int Remove(CSeqBag* bag, int destroy);
    void RemoveAll(int destroy);
    // The bag of exactly that name: 1 and *pBag (when not null), or 0.
    int Find(const char* name, CSeqBag** pBag) const;
    // Adds a copy of each bag of other in order (so they end up in reverse
    // order); 0 at the first failed copy, keeping the copies made so far.
    int CopyFrom(const CSeqBagSet& other);
    // Every bag in order: the fader bag as its own record (when it holds
    // data), every other bag through CSeqBag::WriteToFile. 0 at the first bag
    // that fails to write.
    int WriteAllToFile(CFile& file) const;

private:
    CSeqBagSet(const CSeqBagSet&) = delete;
    CSeqBagSet& operator=(const CSeqBagSet&) = delete;
};
