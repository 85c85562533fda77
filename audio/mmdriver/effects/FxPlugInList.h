// CFxPlugInList: the audio plug-ins installed on the system, as the filter
// mapper lists them (16-bit PCM audio in and out, not render-only), sorted
// by name without regard to case; one list per process, built when the
// wave device opens and freed with it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/mmdriver/MMDrvApi.h"

class VLWAUDMM_API CFxPlugInList
{
public:
  struct Entry
  {
    char name[128];
    CLSID clsid;
  };

  static CFxPlugInList& Instance();

  // Lists the mapper's audio plug-ins anew. Without a filter mapper the
  // list stays empty and the result is S_OK; a plug-in whose name does not
  // fit 127 characters is left out and the result is E_OUTOFMEMORY.
  HRESULT Build();
  void Clear() { m_entries.clear(); }

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Fills info from entry index; 0 out of range.
  int GetInfo(int index, FxPlugInInfo* info) const;
  // The index of the class, -1 when not listed.
  int Find(REFCLSID clsid) const;
  // Inserts at the sorted place, before existing equal names.
  void AddSorted(const char* name, REFCLSID clsid);
  // The mapper's own audio filters, which are no plug-ins.
  static bool IsSkipped(REFCLSID clsid);

private:
  std::vector<Entry> m_entries;
};
