// Growable array of untyped pointer-size values. It never owns what the
// values point to.
#pragma once

#include "util/UtilApi.h"
#include "util/containers/Collection.h"
#include "util/containers/HugeGrowBuf.h"

class VLWUTIL_API CPtrArray : public CCollection
{
public:
    explicit CPtrArray(int growStep = 16, int initialCount = 0);
    ~CPtrArray() override;

    int GetCount() const { return m_buf.GetLength(); }
    BOOL IsEmpty() const { return m_buf.GetLength() == 0; }
    // Elements the block can hold before it is reallocated.
    int GetCapacity() const { return m_buf.GetCapacity(); }

    // Element access is meant for 0 <= index < count. Outside it GetAt gives
    // null and ElementAt the process-wide spare slot, never foreign memory.
    void* GetAt(int index) const
    {
        return isIndex(index) ? slot(index) : nullptr;
    }
    void*& ElementAt(int index)
    {
        return isIndex(index) ? slot(index) : m_pSpareSlot;
    }
    void* operator[](int index) const { return GetAt(index); }
    void*& operator[](int index) { return ElementAt(index); }

    // Inserts before index; -1 (or the count) appends. 0 for any other index
    // or when memory runs out, the array unchanged.
    BOOL InsertAt(int index, void* p);
    // Removes count elements from index (one by default); 0 and nothing
    // changed unless index..index+count-1 lies inside the array.
    BOOL RemoveAt(int index, int count = 1);
    // Scans forward from *pIndex for p. Found: 1 and *pIndex is its index.
    // Not found (or a start outside the array): 0 and *pIndex is the count.
    // A null pIndex searches from 0.
    BOOL Find(void* p, int* pIndex) const;
    // Removes the first occurrence of p.
    BOOL Remove(void* p);
    // Removes every element and frees the block.
    void RemoveAll();

private:
    bool isIndex(int index) const
    {
        return static_cast<unsigned>(index) < static_cast<unsigned>(m_buf.GetLength());
    }
    void*& slot(int index) const { return *reinterpret_cast<void**>(m_buf.PtrTo(index)); }

    CHugeGrowBuf m_buf;
};
