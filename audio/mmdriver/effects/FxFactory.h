// CFxFactory: the wave device's effect factory: the installed plug-ins, and
// new inserts and loops shaped by the device's output (mono or stereo) and
// its voice count.
#pragma once

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/mmdriver/MMDrvApi.h"

class CMMWaveDev;

class VLWAUDMM_API CFxFactory final : public IFxFactory
{
public:
  explicit CFxFactory(const CMMWaveDev* device) : m_pDevice(device) {}

  int STDMETHODCALLTYPE GetCount() override;
  int STDMETHODCALLTYPE GetInfo(int index, FxPlugInInfo* info) override;
  int STDMETHODCALLTYPE CreateInsert(IFxInsert** insert) override;
  int STDMETHODCALLTYPE CreateLoop(IFxLoop** loop) override;
  int STDMETHODCALLTYPE GetMaxLoops() override { return 4; }

private:
  const CMMWaveDev* m_pDevice;
};
