// CFxInsert: a track's insert, a mono chain the track's voice passes
// through in place, and one value its host keeps with it.
#pragma once

#include "audio/mmdriver/effects/FxChain.h"
#include "audio/mmdriver/effects/FxComObject.h"

class VLWAUDMM_API CFxInsert final : public CFxComObject<CFxInsert, IFxInsert>
{
public:
  CFxInsert() : CFxComObject(IID_IFxInsert_Aud), m_chain(this, 1), m_nValue(0) {}

  IFxChain* STDMETHODCALLTYPE GetChain() override { return &m_chain; }
  int STDMETHODCALLTYPE SetValue(int value) override { return m_nValue = value; }
  int STDMETHODCALLTYPE GetValue() override { return m_nValue; }

  CFxChain* Chain() { return &m_chain; }

private:
  friend class CFxComObject<CFxInsert, IFxInsert>;
  ~CFxInsert() = default;
  CFxChain m_chain;
  int m_nValue;
};
