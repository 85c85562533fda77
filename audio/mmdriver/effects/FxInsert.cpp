/*
 * Answers COM queries for an insert and counts its references, so that the release which brings
 * the count to zero deletes the object together with its chain.
 */
#include "audio/mmdriver/effects/FxInsert.h"

HRESULT CFxInsert::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFxInsert_Aud)) {
    *out = static_cast<IFxInsert*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CFxInsert::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_lRefs));
}

ULONG CFxInsert::Release()
{
  const LONG left = InterlockedDecrement(&m_lRefs);
  if (left == 0)
    delete this;
  return static_cast<ULONG>(left);
}
