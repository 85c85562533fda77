// The plug-in contract shared by the plug-in host, the audio engine and the
// plug-in modules.
//
// IAudioPlugIn is the processing interface of an audio plug-in object. Its
// operations 3 to 13 are common to both layouts; an in-place plug-in adds
// ProcessInPlace (IInPlaceAudioPlugIn), a buffer-to-buffer plug-in adds the
// output-format and buffer operations (IBufToBufAudioPlugIn). Both answer
// the one interface id; the factory kind tells the host which layout an
// object has. Hosts that only run passes (the audio engine) use the common
// part. Plug-in objects report success as BOOL (nonzero = success).
//
// IPlugInPage and IPlugInPageV1 are the two forms of a plug-in's property
// page object; IPlugInPageSite is the host's callback for a V1 page.
#pragma once

#include <ocidl.h>

#include "platform/dshow/DsTypes.h"

// {F7FDEB83-B94C-11CF-BBF8-00AA00A8658E}
inline const GUID IID_IAudioPlugIn = {0xF7FDEB83, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};
// {F7FDEB7A-B94C-11CF-BBF8-00AA00A8658E}: a plug-in may answer it with its
// IAudioPlugIn.
inline const GUID IID_IAudioPlugInAlias = {0xF7FDEB7A, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};
// {F7FDEB7C-B94C-11CF-BBF8-00AA00A8658E}
inline const GUID IID_IPlugInPage = {0xF7FDEB7C, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};
// {B801CE21-67D7-11D0-953F-00AA00A76449}
inline const GUID IID_IPlugInPageV1 = {0xB801CE21, 0x67D7, 0x11D0, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};
// {D068A6A0-C178-11D0-9A6D-00A0C90DA1EF}: a change-notification interface
// that pages ask the edited object for (operation 4 registers a page,
// operation 5 removes it). No object of the system answers it.
inline const GUID IID_IPlugInChangeNotify = {0xD068A6A0, 0xC178, 0x11D0, {0x9A, 0x6D, 0x00, 0xA0, 0xC9, 0x0D, 0xA1, 0xEF}};

struct IAudioPlugIn : public IUnknown
{
  // The plug-in's property pages (as ISpecifyPropertyPages::GetPages).
  virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) = 0;
  // Passes the plug-in wants over the audio (at least 1).
  virtual int STDMETHODCALLTYPE GetPassCount() = 0;
  // Called before pass (from 0) streams length samples from start.
  virtual BOOL STDMETHODCALLTYPE BeginPass(int pass, long start, long length) = 0;
  // Bytes of the state blob (0: no state).
  virtual int STDMETHODCALLTYPE GetStateSize() = 0;
  // Copies the state into buffer; a negative result is an error.
  virtual int STDMETHODCALLTYPE GetState(void* buffer, int size) = 0;
  // Takes a state blob (null and 0 for a plug-in without state).
  virtual BOOL STDMETHODCALLTYPE SetState(const void* buffer, int size) = 0;
  virtual BOOL STDMETHODCALLTYPE IsInputFormatSupported(const WAVEFORMATEX* format) = 0;
  virtual BOOL STDMETHODCALLTYPE SetInputFormat(const WAVEFORMATEX* format) = 0;
  // Streaming starts (also at the end of a flush).
  virtual BOOL STDMETHODCALLTYPE BeginStreaming() = 0;
  // At the end of the stream: up to capacity frames of tail into buffer,
  // the count in *written; TRUE while tail samples were produced.
  virtual BOOL STDMETHODCALLTYPE GetTail(short* buffer, int capacity, int* written) = 0;
  // Streaming stops (also at the start of a flush).
  virtual BOOL STDMETHODCALLTYPE EndStreaming() = 0;
};

// The in-place layout: the plug-in changes the samples in their buffer.
struct IInPlaceAudioPlugIn : public IAudioPlugIn
{
  virtual BOOL STDMETHODCALLTYPE ProcessInPlace(short* buffer, int frames) = 0;
};

// The buffer-to-buffer layout: the plug-in reads one buffer and writes
// another, possibly of another format and length.
struct IBufToBufAudioPlugIn : public IAudioPlugIn
{
  virtual BOOL STDMETHODCALLTYPE IsOutputFormatSupported(const WAVEFORMATEX* format) = 0;
  virtual BOOL STDMETHODCALLTYPE IsTransformSupported(const WAVEFORMATEX* input, const WAVEFORMATEX* output) = 0;
  virtual BOOL STDMETHODCALLTYPE SetOutputFormat(const WAVEFORMATEX* format) = 0;
  // *outputFrames holds inputFrames on entry.
  virtual BOOL STDMETHODCALLTYPE GetOutputFrames(int inputFrames, int* outputFrames) = 0;
  // *written holds capacity on entry.
  virtual BOOL STDMETHODCALLTYPE ProcessBuffer(const short* input, int inputFrames, short* output, int capacity,
                                               int* written) = 0;
};

// The host's callback for a page: the user changed something. No
// reference counting.
struct IPlugInPageSite
{
  virtual HRESULT STDMETHODCALLTYPE SetDirty() = 0;
};

struct IPlugInPage : public IUnknown
{
  // The edited object (the filter); the page asks it for what it needs.
  virtual BOOL STDMETHODCALLTYPE SetObjects(IUnknown* object) = 0;
  virtual BOOL STDMETHODCALLTYPE ReleaseObjects() = 0;
  // Every message of the page's dialog.
  virtual INT_PTR STDMETHODCALLTYPE DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // After the dialog was created: fill the controls.
  virtual BOOL STDMETHODCALLTYPE Activate() = 0;
  // Before the dialog is destroyed.
  virtual BOOL STDMETHODCALLTYPE Deactivate() = 0;
  // Writes the controls to the object.
  virtual BOOL STDMETHODCALLTYPE Apply() = 0;
  // Fills the controls again after SetObjects.
  virtual BOOL STDMETHODCALLTYPE Refresh() = 0;
};

struct IPlugInPageV1 : public IUnknown
{
  virtual BOOL STDMETHODCALLTYPE SetObjects(IUnknown* object) = 0;
  virtual BOOL STDMETHODCALLTYPE ReleaseObjects() = 0;
  virtual INT_PTR STDMETHODCALLTYPE DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL STDMETHODCALLTYPE Activate() = 0;
  virtual BOOL STDMETHODCALLTYPE Deactivate() = 0;
  // After the dialog was shown or hidden with command.
  virtual BOOL STDMETHODCALLTYPE Show(UINT command) = 0;
  virtual BOOL STDMETHODCALLTYPE Apply() = 0;
  virtual BOOL STDMETHODCALLTYPE Refresh() = 0;
  // The host's callback, or null before the dialog is destroyed.
  virtual BOOL STDMETHODCALLTYPE SetSite(IPlugInPageSite* site) = 0;
};
