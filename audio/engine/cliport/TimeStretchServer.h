// The interfaces of the outside time-stretch server, as this engine calls
// them. The server itself is not part of the system: AudOpen creates it when
// it is installed, and the clips reach it only through these calls. Sample
// counts are frames of the format the processing interface was given.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

#include "audio/engine/AudApi.h"

// Receives the results of a pitch analysis (the caller's object, handed to
// the server as it is).
struct IPitchAdviseSink : public IUnknown
{
  // A detected pitch at sample (relative to the analysed range).
  virtual HRESULT STDMETHODCALLTYPE OnPitch(long sample, double frequency, double confidence) = 0;
};

// The server's set-up: what the next processing run does.
struct IVariTimeStretch : public IUnknown
{
  virtual HRESULT STDMETHODCALLTYPE SetMaterial(int material) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTimeRatio(double ratio) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPitchRatio(double ratio) = 0;
  // Another stretcher the run is tied to, or null.
  virtual HRESULT STDMETHODCALLTYPE SetLink(IVariTimeStretch* link) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMode(BOOL on) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDetectParams(double a, double b) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPitchAdviseSink(IPitchAdviseSink* sink) = 0;
};

// The server's processing interface, obtained from IVariTimeStretch.
struct IVariTimeStretchProcess : public IUnknown
{
  // The five format set-up calls.
  virtual HRESULT STDMETHODCALLTYPE SetFormatTag(int tag) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetChannels(int channels) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBitsPerSample(int bits) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBlockAlign(int blockAlign) = 0;
  // The output room one call of Process needs for inputSamples.
  virtual HRESULT STDMETHODCALLTYPE GetOutputSize(long inputSamples, long* outputSamples) = 0;
  // Starts a run over length samples that begin at from (offset: where the
  // output is written, for the server's own bookkeeping).
  virtual HRESULT STDMETHODCALLTYPE Start(long offset, long from, long length) = 0;
  // Takes count input samples and puts up to capacity into output; a
  // failing result refuses the input.
  virtual HRESULT STDMETHODCALLTYPE Process(const void* input, long count, void* output, long capacity,
                                            long* produced) = 0;
  // The output still held back after the last input; S_OK while it gives
  // some, S_FALSE (or *produced 0) when none is left.
  virtual HRESULT STDMETHODCALLTYPE Drain(void* output, long capacity, long* produced) = 0;
  virtual HRESULT STDMETHODCALLTYPE Finish() = 0;
};

// {C08251A1-F036-11CF-BBFF-00AA00A8658E}
VLWAUD_API extern const GUID IID_IVariTimeStretch;
// {F7FDEB7B-B94C-11CF-BBF8-00AA00A8658E}
VLWAUD_API extern const GUID IID_IVariTimeStretchProcess;
