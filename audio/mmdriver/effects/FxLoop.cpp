#include "audio/mmdriver/effects/FxLoop.h"

#include "audio/engine/mixer/AudMixer.h"

CFxLoop::CFxLoop(int channels, int mixVoices)
    : m_lRefs(1), m_pMixer(new CAudMixer(2, mixVoices, 1, 0, 1)), m_chain(this, channels),
      m_bPostFader(0), m_nReturnChannel(0), m_nFirstReturnVoice(-1), m_postFader()
{
}

CFxLoop::~CFxLoop()
{
  m_chain.RemoveAll();
  delete m_pMixer;
}

HRESULT CFxLoop::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFxLoop_Aud)) {
    *out = static_cast<IFxLoop*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CFxLoop::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_lRefs));
}

ULONG CFxLoop::Release()
{
  const LONG left = InterlockedDecrement(&m_lRefs);
  if (left == 0)
    delete this;
  return static_cast<ULONG>(left);
}
