// CFxInsert: a track's insert, a mono chain the track's voice passes
// through in place, and one value its host keeps with it.
#pragma once

#include "audio/mmdriver/effects/FxChain.h"

class VLWAUDMM_API CFxInsert final : public IFxInsert
{
public:
  CFxInsert() : m_lRefs(1), m_chain(this, 1), m_nValue(0) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  IFxChain* STDMETHODCALLTYPE GetChain() override { return &m_chain; }
  int STDMETHODCALLTYPE SetValue(int value) override { return m_nValue = value; }
  int STDMETHODCALLTYPE GetValue() override { return m_nValue; }

  CFxChain* Chain() { return &m_chain; }

private:
  ~CFxInsert() = default;
  volatile LONG m_lRefs;
  CFxChain m_chain;
  int m_nValue;
};
