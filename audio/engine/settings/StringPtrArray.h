// CStringPtrArray: an array of CString pointers handed between the engine
// and its callers. It never frees the strings it holds; their owner does.
#pragma once

#include "audio/engine/AudApi.h"
#include "util/containers/PtrArray.h"

class CString;

class VLWAUD_API CStringPtrArray : public CCollection
{
public:
  explicit CStringPtrArray(int growStep = 16, int initialCount = 0);
  ~CStringPtrArray() override;

  int GetCount() const { return m_array.GetCount(); }
  BOOL IsEmpty() const { return m_array.IsEmpty(); }
  // Meant for 0 <= index < count; outside it the pointer reads as null and
  // the slot is a spare one.
  CString*& ElementAt(int index) { return reinterpret_cast<CString*&>(m_array.ElementAt(index)); }
  CString*& operator[](int index) { return ElementAt(index); }
  CString* GetAt(int index) const { return static_cast<CString*>(m_array.GetAt(index)); }
  CString* operator[](int index) const { return GetAt(index); }

  // Found: 1 and *index is its position; otherwise 0 (see CPtrArray::Find).
  int Find(CString* string, int* index) const { return m_array.Find(string, index); }
  // -1 appends.
  int InsertAt(int index, CString* string) { return m_array.InsertAt(index, string); }
  int RemoveAt(int index) { return m_array.RemoveAt(index); }
  int Remove(CString* string) { return m_array.Remove(string); }
  // Empties the array; the strings are left to their owner.
  void RemoveAll() { m_array.RemoveAll(); }

  CStringPtrArray(const CStringPtrArray&) = delete;
  CStringPtrArray& operator=(const CStringPtrArray&) = delete;

private:
  CPtrArray m_array;
};
