// IPlugInParams: the effect's automation interface, a dual interface over
// IDispatch described by the module's type library (Effectrix.idl, TYPELIB
// resource 1). Each property's get and put share one DISPID.
#pragma once

#include <oaidl.h>

// {689B25A0-DDBD-11D0-835E-00609779959B}
inline const GUID LIBID_PlugInTypeLibrary = {0x689B25A0, 0xDDBD, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};
// {689B25A1-DDBD-11D0-835E-00609779959B}
inline const GUID IID_IPlugInParams = {0x689B25A1, 0xDDBD, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};

// Identifiers for late-bound calls, which have to match the ones in the registered type library,
// because names are resolved there and not from this enum. They advance by 2 in the order in which
// the interface declares its properties.
enum PlugInParamsDispId
{
    DISPID_ReverbOrChorus = 0x60020000,
    DISPID_ReverbDecay = 0x60020002,
    DISPID_ReverbWetMix = 0x60020004,
    DISPID_ChorusModulationRate = 0x60020006,
    DISPID_ChorusModulationDepth = 0x60020008,
    DISPID_ChorusWetMix = 0x6002000A
};

// The order of these methods is the binary contract. ITypeInfo::Invoke and early-bound clients
// call through the vtable slots after those of IDispatch, so moving or inserting a method here
// without changing the type library would send calls to the wrong one.
struct IPlugInParams : public IDispatch
{
    // A long is 32 bits on Windows, so it holds the state's int32_t selector without loss.
    virtual HRESULT STDMETHODCALLTYPE get_ReverbOrChorus(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReverbOrChorus(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReverbDecay(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReverbDecay(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReverbWetMix(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReverbWetMix(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ChorusModulationRate(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ChorusModulationRate(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ChorusModulationDepth(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ChorusModulationDepth(double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ChorusWetMix(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ChorusWetMix(double value) = 0;
};
