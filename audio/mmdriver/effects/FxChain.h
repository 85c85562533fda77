// CFxChain: an ordered chain of plug-ins between the engine's push source
// and the effect renderer, in the process-wide filter graph. The chain is
// torn down before and rebuilt after every change of its plug-ins or
// channel counts; a block pushed into a built chain runs through all of it
// on the pushing thread and lands in the renderer's destination.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <strmif.h>

#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/mmdriver/MMDrvApi.h"

class CPlugInSrc;
class CFxRenderer;

// One plug-in of a chain: its filter and its two pins.
struct FxPlugInInstance
{
  CLSID clsid;
  IBaseFilter* filter;
  IPin* input;
  IPin* output;
};

class VLWAUDMM_API CFxChain final : public IFxChain
{
public:
  // owner: the insert or loop the chain belongs to; channels: in and out.
  CFxChain(const void* owner, int channels);
  ~CFxChain();
  CFxChain(const CFxChain&) = delete;
  CFxChain& operator=(const CFxChain&) = delete;

  int STDMETHODCALLTYPE GetCount() override;
  int STDMETHODCALLTYPE Insert(int index, const FxPlugInInfo* info) override;
  int STDMETHODCALLTYPE Remove(int index) override;
  int STDMETHODCALLTYPE GetPlugInInfo(int index, FxPlugInInfo* info) override;
  int STDMETHODCALLTYPE GetPlugInObject(int index, IUnknown** object) override;
  int STDMETHODCALLTYPE Move(int index, IFxChain* to, int toIndex) override;
  void STDMETHODCALLTYPE RemoveAll() override;
  int STDMETHODCALLTYPE InsertEntry(int index, FxPlugInInstance* instance) override;

  // Sets the input and output channel counts and rebuilds.
  HRESULT SetChannels(int in, int out);
  int IsBuilt() const { return m_bBuilt; }
  int GetSourceChannels() const { return m_nSourceChannels; }
  int GetOutputChannels() const { return m_nOutChannels; }
  int GetInputChannels() const { return m_nInChannels; }
  // Pushes bytes of data through the chain; the renderer writes into
  // destination (capacity bytes per channel plane). scratch must hold twice
  // the data for a source that widens mono to stereo.
  HRESULT Push(void* data, long bytes, void* destination, long capacity, short* scratch);
  // Begin and end flush down the chain; the next block is a discontinuity.
  void Flush();

  // A new instance of the plug-in class, null on failure (the last error).
  static FxPlugInInstance* CreateInstance(REFCLSID clsid);
  static void FreeInstance(FxPlugInInstance* instance);

private:
  HRESULT Build();
  void TearDown();
  HRESULT ConnectPlugIns();

  std::vector<FxPlugInInstance*> m_plugIns;
  CPlugInSrc* m_pSource;
  CFxRenderer* m_pRenderer;
  const void* m_pOwner;
  int m_nOutChannels;
  int m_nInChannels;
  int m_nSourceChannels;
  int m_bBuilt;
};
