// The wave-device driver interface: the wave device a driver library offers,
// the extension tables reached through it and the call-back classes handed
// to it. Positions, lengths and times are samples at the device's rate;
// operations return an HRESULT (negative = failure, also stored in theAudHR
// by the driver) unless a comment says otherwise.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <unknwn.h>

#include "audio/engine/driver/AudGuids.h"

class CAudTrack;
class CAudEvent;

// Implemented by the sequencing engine: the clock a device follows when it
// is not itself the master.
class CAudTimeMaster
{
public:
  virtual unsigned long GetClockCount() = 0;
  virtual unsigned long GetClockPeriod() = 0;
  virtual unsigned long GetClocksPerSec() = 0;
  virtual long GetSampleTime() = 0;

protected:
  ~CAudTimeMaster() = default;
};

// Implemented by the sequencing engine: told of start, sample time and stop.
// Called from the device's output-completion call-back (or its streaming
// thread), so implementations must not throw.
class CAudTimeAdvise
{
public:
  virtual void OnStart(long position) = 0;
  virtual void OnNewTime(long position, unsigned long milliseconds) = 0;
  virtual void OnStop() = 0;

protected:
  ~CAudTimeAdvise() = default;
};

// Implemented by the device, handed to the sequencer core: audio-track
// controllers and start requests reach the device through it.
class CAudCoreAdvise
{
public:
  virtual void SetChannelController(int channel, DWORD message) = 0;
  virtual void RequestStart() = 0;

protected:
  ~CAudCoreAdvise() = default;
};

// The driver's settings; Configure runs its settings dialog and returns 0
// when the changes need a restart of the program to take effect.
struct IConfig : public IUnknown
{
  virtual int STDMETHODCALLTYPE Configure(HWND parent) = 0;
};

// The wave device. Its IUnknown operations reach the driver object.
struct IWaveDev : public IUnknown
{
  // AUD_E_NODEVICE: the device is not of the kind required.
  virtual HRESULT STDMETHODCALLTYPE Open() = 0;
  // The device's class (CLSID_WaveWindowsMM for the multimedia device).
  virtual GUID STDMETHODCALLTYPE GetDeviceCLSID() = 0;
  // The extension table, or E_NOINTERFACE. Tables live as long as the device
  // and are not reference counted.
  virtual HRESULT STDMETHODCALLTYPE QueryExtension(REFIID iid, void** out) = 0;
  virtual int STDMETHODCALLTYPE GetOutputCount() = 0;
  virtual int STDMETHODCALLTYPE GetInputCount() = 0;
  // Buffers of 256 characters.
  virtual HRESULT STDMETHODCALLTYPE GetOutputDescription(int output, char* buffer, int size) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInputDescription(int input, char* buffer, int size) = 0;
  // Results: a bus value of the channels facade.
  virtual int STDMETHODCALLTYPE GetOutputBus(int output) = 0;
  virtual int STDMETHODCALLTYPE GetInputBus(int input) = 0;
  // 0 when the device plays and records the format, AUD_E_BADFORMAT when it
  // cannot, E_FAIL otherwise.
  virtual HRESULT STDMETHODCALLTYPE CheckFormat(const WAVEFORMATEX* format) = 0;
  // claim 1 claims, 0 releases; a negative result refuses a claim.
  virtual HRESULT STDMETHODCALLTYPE AssignOutputChannel(int channel, int claim) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) = 0;
  virtual long STDMETHODCALLTYPE GetSampleRate() = 0;
  virtual HRESULT STDMETHODCALLTYPE ArmRecord(int input, int track, int arm) = 0;
  virtual int STDMETHODCALLTYPE IsRecordArmed(int input) = 0;
  // Null track: E_INVALIDARG; an unarmed input: 1.
  virtual HRESULT STDMETHODCALLTYPE GetRecordEvents(int input, CAudTrack* track) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie) = 0;
  // Null: the device is the master.
  virtual HRESULT STDMETHODCALLTYPE SetTimeMaster(CAudTimeMaster* master, unsigned long cookie) = 0;
  virtual CAudCoreAdvise* STDMETHODCALLTYPE GetCoreAdvise() = 0;
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;
  // One streaming step; called under the audio I/O lock.
  virtual HRESULT STDMETHODCALLTYPE PumpData() = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
  virtual int STDMETHODCALLTYPE IsPlaying() = 0;
  virtual int STDMETHODCALLTYPE IsRecording() = 0;
  // origin 0 absolute, 1 relative (the engine always passes 0).
  virtual HRESULT STDMETHODCALLTYPE SetPosition(long position, int origin) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPosition(long* position) = 0;
  // Record only inside [from, to).
  virtual HRESULT STDMETHODCALLTYPE EnableAutoPunch(long from, long to) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisableAutoPunch() = 0;
  // Both called under the audio I/O lock.
  virtual HRESULT STDMETHODCALLTYPE StartRecord() = 0;
  virtual HRESULT STDMETHODCALLTYPE StopRecord() = 0;
  // Loop [from, to).
  virtual HRESULT STDMETHODCALLTYPE EnableLoopPlay(long from, long to) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisableLoopPlay() = 0;
  // Prepares streaming before Start.
  virtual HRESULT STDMETHODCALLTYPE PreRoll() = 0;
  // Completes a stop; called only after Stop succeeded.
  virtual HRESULT STDMETHODCALLTYPE FinishStop() = 0;
};

// Extension tables: plain tables of operations, no IUnknown.

struct IMidiController
{
  // message: status 0xB0 | channel, controller, value in bytes 0..2.
  virtual HRESULT STDMETHODCALLTYPE SetController(int output, int track, DWORD message) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetControllers() = 0;

protected:
  ~IMidiController() = default;
};

struct IScrub
{
  virtual HRESULT STDMETHODCALLTYPE EnableScrubbing(int on) = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrubTo(long position) = 0;

protected:
  ~IScrub() = default;
};

struct IVUMeter
{
  virtual int STDMETHODCALLTYPE GetOutputMeterCount() = 0;
  virtual int STDMETHODCALLTYPE GetInputMeterCount() = 0;
  // One level per meter.
  virtual HRESULT STDMETHODCALLTYPE GetOutputMeters(long* levels) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInputMeters(long* levels) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnableInputMonitor(int on) = 0;

protected:
  ~IVUMeter() = default;
};

struct ISmpte
{
  // The transport's SMPTE mode and frame rate values.
  virtual HRESULT STDMETHODCALLTYPE SetSmpteMode(int mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSmpteFormat(int frameRate) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSmpteOffset(int hours, int minutes, int seconds,
                                                   int frames, int subframes) = 0;

protected:
  ~ISmpte() = default;
};

struct IMixdown
{
  // output -1: all outputs.
  virtual HRESULT STDMETHODCALLTYPE EnableMixdown(int output, int on) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMixdownEvents(int output, CAudEvent** left,
                                                     CAudEvent** right) = 0;

protected:
  ~IMixdown() = default;
};

// The effect factory; its operations belong to the driver's effect
// framework, the engine only hands the pointer on.
struct IFxFactory;
