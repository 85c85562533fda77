// The real-time effect interfaces of the sound-card driver, as the audio
// engine hands them on (AudGetFxFactory, CAudTransport's insert and loop
// collections) and the song keeps them: the effect factory, the chains of
// plug-ins, and the COM objects of a track's insert and of an effect loop.
//
// The factory and the chains are plain tables of operations (no
// QueryInterface, AddRef or Release) that live as long as the wave device or
// their owner; inserts and loops are reference-counted COM objects.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

#include <cstdint>

struct IFxChain;
struct IFxInsert;
struct IFxLoop;
// A plug-in instance of a chain; its layout is the driver's own.
struct FxPlugInInstance;

// {5C8DC9C2-4D21-11D0-953F-00AA00A76449}
static const GUID IID_IFxInsert_Aud = {
  0x5C8DC9C2, 0x4D21, 0x11D0, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};
// {5C8DC9C3-4D21-11D0-953F-00AA00A76449}
static const GUID IID_IFxLoop_Aud = {
  0x5C8DC9C3, 0x4D21, 0x11D0, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};

#pragma pack(push, 1)
// One plug-in as the factory lists it; songs store it as it is.
struct FxPlugInInfo
{
  GUID clsid;          // class of the plug-in filter
  char szName[128];    // NUL-terminated
  int32_t bInsert;     // may be a track insert
  int32_t bLoop;       // may sit in an effect loop
};
#pragma pack(pop)
static_assert(sizeof(FxPlugInInfo) == 152, "the stored plug-in record is 152 bytes");

// The effect factory: the installed plug-ins, and new inserts and loops.
struct IFxFactory
{
  virtual int STDMETHODCALLTYPE GetCount() = 0;
  // Non-zero when the record was filled.
  virtual int STDMETHODCALLTYPE GetInfo(int index, FxPlugInInfo* info) = 0;
  // A new object with one reference; 0 when memory is short.
  virtual int STDMETHODCALLTYPE CreateInsert(IFxInsert** insert) = 0;
  virtual int STDMETHODCALLTYPE CreateLoop(IFxLoop** loop) = 0;
  virtual int STDMETHODCALLTYPE GetMaxLoops() = 0;

protected:
  ~IFxFactory() = default;
};

// An ordered chain of plug-in instances (0 is the top).
struct IFxChain
{
  virtual int STDMETHODCALLTYPE GetCount() = 0;
  // 0 when the plug-in cannot be created (not installed) or placed.
  virtual int STDMETHODCALLTYPE Insert(int index, const FxPlugInInfo* info) = 0;
  virtual int STDMETHODCALLTYPE Remove(int index) = 0;
  virtual int STDMETHODCALLTYPE GetPlugInInfo(int index, FxPlugInInfo* info) = 0;
  // The instance's plug-in object, without a reference.
  virtual int STDMETHODCALLTYPE GetPlugInObject(int index, IUnknown** object) = 0;
  virtual int STDMETHODCALLTYPE Move(int index, IFxChain* to, int toIndex) = 0;
  virtual void STDMETHODCALLTYPE RemoveAll() = 0;
  virtual int STDMETHODCALLTYPE InsertEntry(int index, FxPlugInInstance* instance) = 0;

protected:
  ~IFxChain() = default;
};

// A track's insert: its chain and one value the host keeps with it.
struct IFxInsert : public IUnknown
{
  virtual IFxChain* STDMETHODCALLTYPE GetChain() = 0;
  // Both setters return the value stored.
  virtual int STDMETHODCALLTYPE SetValue(int value) = 0;
  virtual int STDMETHODCALLTYPE GetValue() = 0;
};

// An effect loop (auxiliary bus): its chain, where it takes its send and
// the output it returns to.
struct IFxLoop : public IUnknown
{
  virtual IFxChain* STDMETHODCALLTYPE GetChain() = 0;
  virtual int STDMETHODCALLTYPE SetPostFader(int postFader) = 0;
  virtual int STDMETHODCALLTYPE GetPostFader() = 0;
  virtual int STDMETHODCALLTYPE SetReturnChannel(int output) = 0;
  virtual int STDMETHODCALLTYPE GetReturnChannel() = 0;
};
