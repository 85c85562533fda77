/*
 * Builds the process's sorted list of plug-ins from the filters registered on the system. Build
 * empties the list, queries the filter mapper, drops the classes in kSkipped and passes the rest
 * to AddSorted. GetInfo takes, and Find returns, a position in that list, so an index holds only
 * until the list next changes.
 */
#include "audio/mmdriver/effects/FxPlugInList.h"

#include <cstring>

#include <strmif.h>
#include <uuids.h>

#include "audio/engine/plugins/PlugInMediaType.h"

namespace {

const CLSID kSkipped[] = {
  {0x52B63860, 0xDC93, 0x11CE, {0xA0, 0x99, 0x00, 0xAA, 0x00, 0x47, 0x9A, 0x58}},
  {0x08AF6540, 0x4F21, 0x11CF, {0xAA, 0xCB, 0x00, 0x20, 0xAF, 0x0B, 0x99, 0xA3}},
  {0x022B8142, 0x0946, 0x11CF, {0xBC, 0xB1, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
  {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},
};

// {73647561-0000-0010-8000-00AA00389B71}
const GUID kAudioMajorType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Next is called once, so this bounds how many filters are considered, skipped ones included.
const ULONG kFetchAtOnce = 128;

}  // namespace

CFxPlugInList& CFxPlugInList::Instance()
{
  static CFxPlugInList list;
  return list;
}

bool CFxPlugInList::IsSkipped(REFCLSID clsid)
{
  for (const CLSID& skipped : kSkipped)
    if (IsEqualCLSID(clsid, skipped))
      return true;
  return false;
}

void CFxPlugInList::AddSorted(const char* name, REFCLSID clsid)
{
  Entry entry = {};
  lstrcpynA(entry.name, name, sizeof entry.name);
  entry.clsid = clsid;
  size_t at = 0;
  // Stops at the first name not below the new one: with Chorus and Reverb listed, chorus goes to
  // index 0.
  while (at < m_entries.size() && lstrcmpiA(m_entries[at].name, entry.name) < 0)
    ++at;
  m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

HRESULT CFxPlugInList::Build()
{
  Clear();
  IFilterMapper* mapper = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                              reinterpret_cast<void**>(&mapper))))
    return S_OK;
  IEnumRegFilters* filters = nullptr;
  // Merit 0 rules out no filter by its rank; the two TRUE values require an input and an output
  // pin.
  HRESULT hr = mapper->EnumMatchingFilters(&filters, 0, TRUE, kAudioMajorType, kAudPlugInPcmSubtype,
                                           FALSE, TRUE, kAudioMajorType, kAudPlugInPcmSubtype);
  mapper->Release();
  if (FAILED(hr) || !filters)
    return S_OK;
  REGFILTER* found[kFetchAtOnce] = {};
  ULONG fetched = 0;
  // The loop relies on fetched, which starts at 0, so a failed call adds nothing.
  hr = filters->Next(kFetchAtOnce, found, &fetched);
  filters->Release();
  HRESULT result = S_OK;
  for (ULONG i = 0; i < fetched && i < kFetchAtOnce; ++i) {
    REGFILTER* filter = found[i];
    // A name that does not fit leaves out that plug-in alone.
    if (!IsSkipped(filter->Clsid)) {
      char name[128];
      // The length -1 converts the terminator too, so a name may take 127 bytes at most, and a
      // missing name gives an empty string rather than a failure.
      if (WideCharToMultiByte(CP_ACP, 0, filter->Name ? filter->Name : L"", -1, name, sizeof name,
                              nullptr, nullptr) == 0) {
        result = E_OUTOFMEMORY;
      } else {
        // Catching here keeps the loop going, so the remaining filters are still listed and freed.
        try {
          AddSorted(name, filter->Clsid);
        } catch (...) {
          result = E_OUTOFMEMORY;
        }
      }
    }
    CoTaskMemFree(filter);
  }
  return result;
}

int CFxPlugInList::GetInfo(int index, FxPlugInInfo* info) const
{
  if (!info || index < 0 || index >= GetCount())
    return 0;
  std::memset(info, 0, sizeof *info);
  info->clsid = m_entries[index].clsid;
  lstrcpynA(info->szName, m_entries[index].name, sizeof info->szName);
  info->bInsert = 1;
  info->bLoop = 1;
  return 1;
}

int CFxPlugInList::Find(REFCLSID clsid) const
{
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (IsEqualCLSID(m_entries[i].clsid, clsid))
      return static_cast<int>(i);
  return -1;
}
