/*
 * Presents a reverb and a chorus engine as one reference-counted COM object, both audio plug-in
 * and automation server. The state record holds the parameters of both, and IsChorus decides at
 * each call which engine receives formats, resets, samples and tail requests. Streaming calls,
 * SetState and the puts take the same lock, so an engine is not reconfigured in the middle of a
 * block. BeginPass has to precede BeginStreaming if the chorus phase is to follow the pass,
 * because the reset applies the stored position.
 */
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"

#include <cstring>
#include <new>

#include "plugins/effectrix/Effect/EffectTypeInfo.h"

CReverbChorusEffect* CReverbChorusEffect::Create()
{
    // A negative value leaves the choice of arithmetic to the reverb engine's own parameterless
    // Create.
    return Create(-1);
}

CReverbChorusEffect* CReverbChorusEffect::Create(int bFloatingPoint)
{
    CReverbEngine* reverb = bFloatingPoint < 0 ? CReverbEngine::Create() : CReverbEngine::Create(bFloatingPoint);
    if (!reverb)
        return nullptr;
    // From here the effect owns the reverb and destroys it in its destructor; only if this
    // allocation fails must it be destroyed by hand. The new object starts with a count of 0, so
    // the caller has to take the first reference.
    CReverbChorusEffect* effect = new (std::nothrow) CReverbChorusEffect(reverb);
    if (!effect)
        CReverbEngine::Destroy(reverb);
    return effect;
}

CReverbChorusEffect::CReverbChorusEffect(CReverbEngine* reverb)
    : m_nRefs(0), m_state(DefaultEffectState()), m_pReverb(reverb)
{
    InitializeCriticalSection(&m_lock);
}

CReverbChorusEffect::~CReverbChorusEffect()
{
    CReverbEngine::Destroy(m_pReverb);
    DeleteCriticalSection(&m_lock);
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The object has two interface bases with separate vtables, so the cast decides which one the
    // client gets. IUnknown must give the same pointer on each query, as COM compares identity by
    // it.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAudioPlugIn) || IsEqualIID(iid, IID_IAudioPlugInAlias) ||
        IsEqualIID(iid, IID_ISpecifyPropertyPages)) {
        // GetPages sits where ISpecifyPropertyPages has it.
        *out = static_cast<IInPlaceAudioPlugIn*>(this);
    } else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IPlugInParams)) {
        *out = static_cast<IPlugInParams*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CReverbChorusEffect::AddRef()
{
    return static_cast<ULONG>(++m_nRefs);
}

ULONG STDMETHODCALLTYPE CReverbChorusEffect::Release()
{
    // The count is kept in a local because the member no longer exists after the delete.
    const LONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    // Set to 0 first, so a failed allocation leaves an empty list. On success the caller frees the
    // array with CoTaskMemFree.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = CLSID_ReverbPage;
    pages->pElems[1] = CLSID_ChorusPage;
    pages->cElems = 2;
    return S_OK;
}

int STDMETHODCALLTYPE CReverbChorusEffect::GetPassCount()
{
    return 1;
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::BeginPass(int pass, long start, long length)
{
    CLock lock(m_lock);
    if (m_state.reverbOrChorus == 1)
        m_chorus.SetLfoPosition(pass, start, length);
    return TRUE;
}

int STDMETHODCALLTYPE CReverbChorusEffect::GetStateSize()
{
    return sizeof(CEffectState);
}

int STDMETHODCALLTYPE CReverbChorusEffect::GetState(void* buffer, int size)
{
    // The size must match exactly; a larger buffer is refused too.
    if (size != static_cast<int>(sizeof(CEffectState)) || !buffer)
        return FALSE;
    std::memcpy(buffer, &m_state, sizeof m_state);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::SetState(const void* buffer, int size)
{
    CLock lock(m_lock);
    if (size != static_cast<int>(sizeof(CEffectState)) || !buffer)
        return FALSE;
    CEffectState state;
    // The check runs on a local copy, so a refused blob leaves the current state untouched.
    std::memcpy(&state, buffer, sizeof state);
    if (!IsValidState(state))
        return FALSE;
    // A decay the reverb cannot build (no memory, a rate beyond its delay
    // memory) refuses the whole state: the reverb keeps its decay, and so
    // does the stored state.
    if (state.reverbOrChorus == 0 && FAILED(m_pReverb->SetDecay(state.reverbDecay)))
        return FALSE;
    m_state = state;
    // IsChorus takes no argument, so it can be asked only once the new state is stored.
    if (!IsChorus()) {
        ApplyReverbMix(m_state.reverbWetMix);
    } else {
        m_chorus.SetRate(m_state.chorusModulationRate);
        m_chorus.SetDepth(m_state.chorusModulationDepth);
        ApplyChorusMix(m_state.chorusWetMix);
    }
    return TRUE;
}

void CReverbChorusEffect::ApplyReverbMix(double mix)
{
    // Expects a mix already checked to lie within 0 .. 1, as do the gain functions.
    m_pReverb->SetDryGain(DryGainOfMix(mix));
    m_pReverb->SetWetGain(WetGainOfMix(mix));
}

void CReverbChorusEffect::ApplyChorusMix(double mix)
{
    // A mix of 0 gives dry 1 and wet 0, the pair for which the chorus leaves the buffer alone.
    // SetWetGain also recomputes the length of the tail.
    m_chorus.SetDryGain(DryGainOfMix(mix));
    m_chorus.SetWetGain(WetGainOfMix(mix));
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::IsInputFormatSupported(const WAVEFORMATEX* format)
{
    // A null format counts as unsupported. With one channel, a frame is one sample, which is why
    // ProcessInPlace can pass its frame count on as a sample count.
    return format && format->nChannels == 1;
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::SetInputFormat(const WAVEFORMATEX* format)
{
    CLock lock(m_lock);
    return IsChorus() ? m_chorus.SetSampleRate(format) : m_pReverb->SetSampleRate(format);
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::BeginStreaming()
{
    CLock lock(m_lock);
    // For the chorus this clears the old echoes, reloads the tail counter and sets the LFO to the
    // position BeginPass stored.
    return IsChorus() ? m_chorus.Reset() : m_pReverb->Reset();
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::GetTail(short* buffer, int capacity, int* written)
{
    CLock lock(m_lock);
    // Meant to be called repeatedly: the chorus counts its tail down across calls and returns
    // FALSE once it is used up.
    return IsChorus() ? m_chorus.GetTail(buffer, capacity, written) : m_pReverb->GetTail(buffer, capacity, written);
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::EndStreaming()
{
    return TRUE;
}

BOOL STDMETHODCALLTYPE CReverbChorusEffect::ProcessInPlace(short* buffer, int frames)
{
    CLock lock(m_lock);
    return IsChorus() ? m_chorus.Process(buffer, frames) : m_pReverb->Process(buffer, frames);
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = GetPlugInParamsTypeInfo() ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return E_INVALIDARG;
    ITypeInfo* typeInfo = GetPlugInParamsTypeInfo();
    if (!typeInfo)
        return E_NOTIMPL;
    // GetPlugInParamsTypeInfo lends its pointer, while COM callers release what they receive, so a
    // reference is added for them.
    typeInfo->AddRef();
    *info = typeInfo;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                                             DISPID* ids)
{
    ITypeInfo* typeInfo = GetPlugInParamsTypeInfo();
    if (!typeInfo)
        return E_NOTIMPL;
    // The type library resolves the names, so no table of names is kept here.
    return typeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    // IDispatch reserves this parameter, which must be IID_NULL.
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* typeInfo = GetPlugInParamsTypeInfo();
    if (!typeInfo)
        return E_NOTIMPL;
    // The type info calls the get or put through the vtable, so it needs the IPlugInParams pointer
    // and not that of the other base. Late-bound puts thus pass the same range checks and lock as
    // direct calls.
    return typeInfo->Invoke(static_cast<IPlugInParams*>(this), id, flags, params, result, exception, argumentError);
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ReverbOrChorus(long* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.reverbOrChorus;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ReverbOrChorus(long value)
{
    CLock lock(m_lock);
    // Only selects the engine that serves the next call.
    m_state.reverbOrChorus = value;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ReverbDecay(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.reverbDecay;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ReverbDecay(double value)
{
    // Checked before the lock is taken, so a bad value never holds up the audio calls.
    if (!IsValidDecay(value))
        return E_INVALIDARG;
    CLock lock(m_lock);
    // A decay the reverb could not build (no memory) is not kept.
    const HRESULT hr = m_pReverb->SetDecay(value);
    if (FAILED(hr))
        return hr;
    // Stored only after the engine has accepted it, so a saved state does not name a decay the
    // reverb refused.
    m_state.reverbDecay = value;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ReverbWetMix(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.reverbWetMix;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ReverbWetMix(double value)
{
    if (!IsValidMix(value))
        return E_INVALIDARG;
    // Storing the mix and setting both gains under one lock keeps a block from being processed
    // with the new dry gain and the old wet gain.
    CLock lock(m_lock);
    m_state.reverbWetMix = value;
    ApplyReverbMix(value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ChorusModulationRate(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.chorusModulationRate;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ChorusModulationRate(double value)
{
    if (!IsValidRate(value))
        return E_INVALIDARG;
    CLock lock(m_lock);
    m_state.chorusModulationRate = value;
    // The LFO is resynced to the stored position, so its phase restarts from there and not from
    // the current sample.
    m_chorus.SetRate(value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ChorusModulationDepth(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.chorusModulationDepth;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ChorusModulationDepth(double value)
{
    if (!IsValidDepth(value))
        return E_INVALIDARG;
    CLock lock(m_lock);
    m_state.chorusModulationDepth = value;
    // Like a rate change, a depth the engine accepts rebuilds the sine table and resyncs the
    // phase; it may also enlarge the delay line, all under the lock.
    m_chorus.SetDepth(value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::get_ChorusWetMix(double* value)
{
    if (!value)
        return E_POINTER;
    *value = m_state.chorusWetMix;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CReverbChorusEffect::put_ChorusWetMix(double value)
{
    if (!IsValidMix(value))
        return E_INVALIDARG;
    CLock lock(m_lock);
    m_state.chorusWetMix = value;
    // Acts on the chorus even while the reverb is selected, so the mix is ready when the selector
    // changes.
    ApplyChorusMix(value);
    return S_OK;
}
