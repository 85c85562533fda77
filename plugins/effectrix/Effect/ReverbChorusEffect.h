// CReverbChorusEffect: the in-place plug-in object of the module, a reverb
// or a chorus over mono 16-bit audio, with its automation interface. One
// critical section orders parameter changes against processing: pages and
// automation put on the user-interface thread while DirectShow processes on
// its own.
#pragma once

#include "platform/dshow/AudioPlugIn.h"
#include "plugins/effectrix/Chorus/ChorusEngine.h"
#include "plugins/effectrix/Effect/EffectState.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Reverb/ReverbEngine.h"

// {851392E0-DB55-11D0-835E-00609779959B}: the filter.
inline const GUID CLSID_ReverbChorusFilter = {0x851392E0, 0xDB55, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};
// {85AC2960-DB55-11D0-835E-00609779959B}: the Reverb page.
inline const GUID CLSID_ReverbPage = {0x85AC2960, 0xDB55, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};
// {70DE0700-DC14-11D0-835E-00609779959B}: the Chorus page.
inline const GUID CLSID_ChorusPage = {0x70DE0700, 0xDC14, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};

class CReverbChorusEffect : public IInPlaceAudioPlugIn, public IPlugInParams
{
public:
    // A new effect with reference count 0 (its reverb on the path QFX.INI
    // selects); null without memory.
    static CReverbChorusEffect* Create();
    // The same on a given reverb path (nonzero: float).
    static CReverbChorusEffect* Create(int bFloatingPoint);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IAudioPlugIn, in-place layout
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;
    int STDMETHODCALLTYPE GetPassCount() override;
    BOOL STDMETHODCALLTYPE BeginPass(int pass, long start, long length) override;
    int STDMETHODCALLTYPE GetStateSize() override;
    int STDMETHODCALLTYPE GetState(void* buffer, int size) override;
    // A size other than 44, or a record with a decay of 0 or less, a mix
    // outside 0..1, a negative rate or depth, or a value that is not a
    // number, gives FALSE and changes nothing.
    BOOL STDMETHODCALLTYPE SetState(const void* buffer, int size) override;
    BOOL STDMETHODCALLTYPE IsInputFormatSupported(const WAVEFORMATEX* format) override;
    BOOL STDMETHODCALLTYPE SetInputFormat(const WAVEFORMATEX* format) override;
    BOOL STDMETHODCALLTYPE BeginStreaming() override;
    BOOL STDMETHODCALLTYPE GetTail(short* buffer, int capacity, int* written) override;
    BOOL STDMETHODCALLTYPE EndStreaming() override;
    BOOL STDMETHODCALLTYPE ProcessInPlace(short* buffer, int frames) override;

    virtual ~CReverbChorusEffect();

    // IDispatch, through the type library's description of IPlugInParams
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // IPlugInParams: gets copy the stored value (E_POINTER for a null
    // pointer); puts store it and update one engine. A decay of 0 or less,
    // a mix outside 0..1, a negative rate or depth, or a value that is not a
    // number, is refused with E_INVALIDARG and changes nothing.
    HRESULT STDMETHODCALLTYPE get_ReverbOrChorus(long* value) override;
    HRESULT STDMETHODCALLTYPE put_ReverbOrChorus(long value) override;
    HRESULT STDMETHODCALLTYPE get_ReverbDecay(double* value) override;
    HRESULT STDMETHODCALLTYPE put_ReverbDecay(double value) override;
    HRESULT STDMETHODCALLTYPE get_ReverbWetMix(double* value) override;
    HRESULT STDMETHODCALLTYPE put_ReverbWetMix(double value) override;
    HRESULT STDMETHODCALLTYPE get_ChorusModulationRate(double* value) override;
    HRESULT STDMETHODCALLTYPE put_ChorusModulationRate(double value) override;
    HRESULT STDMETHODCALLTYPE get_ChorusModulationDepth(double* value) override;
    HRESULT STDMETHODCALLTYPE put_ChorusModulationDepth(double value) override;
    HRESULT STDMETHODCALLTYPE get_ChorusWetMix(double* value) override;
    HRESULT STDMETHODCALLTYPE put_ChorusWetMix(double value) override;

    // For tests: the engines as they are now.
    const CReverbEngine& GetReverb() const { return *m_pReverb; }
    const CChorusEngine& GetChorus() const { return m_chorus; }

private:
    explicit CReverbChorusEffect(CReverbEngine* reverb);
    CReverbChorusEffect(const CReverbChorusEffect&) = delete;
    CReverbChorusEffect& operator=(const CReverbChorusEffect&) = delete;

    bool IsChorus() const { return m_state.reverbOrChorus != 0; }
    void ApplyReverbMix(double mix);
    void ApplyChorusMix(double mix);

    // Scoped hold of the effect's lock.
    class CLock
    {
    public:
        explicit CLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
        ~CLock() { LeaveCriticalSection(&m_section); }

    private:
        CRITICAL_SECTION& m_section;
    };

    LONG m_nRefs;
    CEffectState m_state;
    CReverbEngine* m_pReverb;
    CChorusEngine m_chorus;
    CRITICAL_SECTION m_lock;
};
