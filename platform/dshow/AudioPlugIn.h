// IAudioPlugIn: the processing interface an audio plug-in filter may offer
// beside its filter interfaces. Hosts use the operations declared here: the
// number of passes a plug-in wants over the same audio, and the start of
// each pass. Plug-ins implement the rest of the interface after these.
#pragma once

#include "platform/dshow/DsTypes.h"

// {F7FDEB83-B94C-11CF-BBF8-00AA00A8658E}
inline const GUID IID_IAudioPlugIn = {0xF7FDEB83, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

struct IAudioPlugIn : public IUnknown
{
  // The plug-in's property pages (as ISpecifyPropertyPages::GetPages).
  virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) = 0;
  // Passes the plug-in wants over the audio (at least 1).
  virtual int STDMETHODCALLTYPE GetPassCount() = 0;
  // Called before pass (from 0) streams length samples from start.
  virtual BOOL STDMETHODCALLTYPE BeginPass(int pass, long start, long length) = 0;
};
