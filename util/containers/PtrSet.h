// Set of untyped pointer-size values kept in ascending order of their value
// compared as signed integers (so pointers with the top bit set come first),
// without duplicates. It never owns what the values point to.
#pragma once

#include "util/UtilApi.h"
#include "util/containers/Collection.h"
#include "util/containers/PtrArray.h"

class VLWUTIL_API CPtrSet : public CCollection
{
public:
    explicit CPtrSet(int growStep = 16, int initialCount = 0);
    ~CPtrSet() override;

    int GetCount() const { return m_array.GetCount(); }
    BOOL IsEmpty() const { return m_array.IsEmpty(); }
    int GetCapacity() const { return m_array.GetCapacity(); }

    // Access by index in ascending order; outside 0..count-1 as CPtrArray.
    // Writing through a reference must keep the order: the set does not re-sort.
    void* GetAt(int index) const { return m_array.GetAt(index); }
    void*& ElementAt(int index) { return m_array.ElementAt(index); }
    void* operator[](int index) const { return m_array.GetAt(index); }
    void*& operator[](int index) { return m_array.ElementAt(index); }

    // 0 when p is already present (unchanged) or memory runs out.
    BOOL Add(void* p) { return addElt(p, 1); }
    // 1 also when p is already present; 0 only when memory runs out.
    BOOL Include(void* p) { return addElt(p, 0); }
    BOOL Contains(void* p) const;
    // Index of p, or -1 when absent.
    int IndexOf(void* p) const;
    BOOL Remove(void* p);
    BOOL RemoveAt(int index) { return m_array.RemoveAt(index); }
    void RemoveAll() { m_array.RemoveAll(); }

private:
    // Index of the first element not less than p (the count when all are less).
    int indexFor(void* p) const;
    BOOL addElt(void* p, int failIfPresent);

    CPtrArray m_array;
};
