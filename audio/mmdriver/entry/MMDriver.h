// CMMDriver: the sound-card driver object. It holds the settings (IConfig),
// the disk file system of the audio engine (IFileSys) and the wave device
// (IWaveDev); all three forward IUnknown here, where the one reference count
// lives. Without a usable wave core the object has only its settings.
#pragma once

#include "audio/engine/files/DosFileSys.h"
#include "audio/mmdriver/core/WaveCoreChoice.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/settings/MMConfig.h"

class CMMDriver final : public IUnknown
{
public:
  // Loads the settings from "AUDMM.INI" beside module and chooses the core.
  // E_OUTOFMEMORY when the settings cannot be made.
  static HRESULT Create(HINSTANCE module, CMMDriver** out);
  ~CMMDriver();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  WaveCoreKind GetCoreKind() const { return m_core.kind; }

  CMMDriver(const CMMDriver&) = delete;
  CMMDriver& operator=(const CMMDriver&) = delete;

private:
  CMMDriver();

  ULONG m_ulRefs;  // a plain count: one thread opens and closes the driver
  CMMConfig* m_pConfig;
  CDosFileSys* m_pFileSys;
  CMMWaveDev* m_pWaveDev;
  WaveCoreChoice m_core;
};

// The library's one driver object, null until made and after it is gone;
// and the settings every part of the driver reads.
CMMDriver*& MMDriverInstance();
CMMConfig* MMSettings();
