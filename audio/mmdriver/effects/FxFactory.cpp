/*
 * Answers plug-in queries from the process-wide plug-in list and makes inserts and loops, each
 * handed out with the single reference its constructor sets.
 */
#include "audio/mmdriver/effects/FxFactory.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/effects/FxInsert.h"
#include "audio/mmdriver/effects/FxLoop.h"
#include "audio/mmdriver/effects/FxPlugInList.h"

int CFxFactory::GetCount()
{
  return CFxPlugInList::Instance().GetCount();
}

int CFxFactory::GetInfo(int index, FxPlugInInfo* info)
{
  return CFxPlugInList::Instance().GetInfo(index, info);
}

int CFxFactory::CreateInsert(IFxInsert** insert)
{
  // Returns 1 on success, 0 on failure; a null pointer fails without setting an error.
  if (!insert)
    return 0;
  // The chain joins the process's dictionary, which may fail to grow.
  try {
    *insert = new (std::nothrow) CFxInsert();
  } catch (...) {
    *insert = nullptr;
  }
  if (!*insert) {
    AudSetHR(E_OUTOFMEMORY);
    return 0;
  }
  return 1;
}

int CFxFactory::CreateLoop(IFxLoop** loop)
{
  if (!loop)
    return 0;
  *loop = nullptr;
  const int channels = m_pDevice->IsMono() ? 1 : 2;
  CFxLoop* made = nullptr;
  try {
    made = new (std::nothrow) CFxLoop(channels, m_pDevice->GetMultiMix());
  } catch (...) {
    made = nullptr;
  }
  // Release drops the loop's only reference and so deletes it, because its destructor is private.
  if (!made || !made->Mixer()) {
    if (made)
      made->Release();
    AudSetHR(E_OUTOFMEMORY);
    return 0;
  }
  *loop = made;
  return 1;
}
