// Dictionary of untyped pointer-size keys and values, kept as pairs in
// ascending order of the key compared as a signed integer, keys unique. Index
// order is key order, so callers iterate a dictionary by index. It never owns
// what keys or values point to.
#pragma once

#include "util/UtilApi.h"
#include "util/containers/Collection.h"
#include "util/containers/HugeGrowBuf.h"

class VLWUTIL_API CPtrToPtrDict : public CCollection
{
public:
    struct Pair
    {
        void* key;
        void* value;
    };

    explicit CPtrToPtrDict(int growStep = 16, int initialCount = 0);
    ~CPtrToPtrDict() override;

    int GetCount() const { return m_buf.GetLength(); }
    BOOL IsEmpty() const { return m_buf.GetLength() == 0; }
    int GetCapacity() const { return m_buf.GetCapacity(); }

    // 1 and the value through pValue (which may be null to test presence
    // only) when the key is present; 0 otherwise, *pValue untouched.
    BOOL Lookup(void* key, void** pValue) const;
    // 0 when the key is present (its value unchanged) or memory runs out.
    BOOL Add(void* key, void* value);
    // Replaces the value of a present key; 0 and nothing added when absent.
    BOOL Set(void* key, void* value);
    BOOL Remove(void* key);
    BOOL RemoveAt(int index) { return m_buf.RemoveAt(index, 1); }
    // Removes every pair and frees the block.
    void RemoveAll() { m_buf.RemoveAll(); }

    // Access by index in key order, meant for 0 <= index < count. Outside it
    // the values read as null, ElementAt gives the process-wide spare slot and
    // the pair form stores null keys and values.
    void* GetAt(int index) const { return isIndex(index) ? ourPtrTo(index)->value : nullptr; }
    void*& ElementAt(int index) { return isIndex(index) ? ourPtrTo(index)->value : m_pSpareSlot; }
    void* operator[](int index) const { return GetAt(index); }
    void*& operator[](int index) { return ElementAt(index); }
    // Either out-pointer may be null.
    void GetAt(int index, void** pKey, void** pValue) const;

private:
    bool isIndex(int index) const
    {
        return static_cast<unsigned>(index) < static_cast<unsigned>(m_buf.GetLength());
    }
    Pair* ourPtrTo(int index) const { return reinterpret_cast<Pair*>(m_buf.PtrTo(index)); }
    // Index of the first pair whose key is not less than key.
    int indexFor(void* key) const;
    // Index of key, or -1 when absent.
    int indexOf(void* key) const;

    CHugeGrowBuf m_buf;
};
