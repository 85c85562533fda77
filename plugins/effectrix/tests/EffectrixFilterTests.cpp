// Effectrix.DLL as hosts use it: its class object through NXPlug, the
// filter in a filter graph of the system between a 16-bit PCM source and a
// renderer, its persisted stream and its automation interface through the
// filter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dshow/tests/DsTestFilters.h"
#include "plugins/effectrix/Effect/EffectState.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"

namespace {

// A buffer of 4096 bytes holds 2048 mono 16-bit samples, so the reverb test's 20 * 2048 samples go
// out in 20 whole pushes.
const long kBufferBytes = 4096;

typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);

// Each test gets its own filter, made from the DLL's class object without going through the
// registry. The graph members stay null unless a test calls BuildGraph, which is why TearDown
// checks each pointer before it releases it.
class EffectrixFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        // SUCCEEDED also accepts S_FALSE, the answer on a thread that is already initialised; that
        // call too must be balanced by CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        m_module = LoadLibraryA("Effectrix.DLL");
        ASSERT_NE(nullptr, m_module) << GetLastError();
        m_getClassObject = reinterpret_cast<GetClassObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "DllGetClassObject")));
        ASSERT_NE(nullptr, m_getClassObject);
        m_filter = NewFilter();
        ASSERT_NE(nullptr, m_filter);
    }

    // googletest runs this even after a failed assertion in SetUp. The graph is stopped first and
    // released before the fixture gives up its own references to the filters in it, and every COM
    // pointer has to be gone before CoUninitialize.
    void TearDown() override
    {
        if (m_control) {
            m_control->Stop();
            m_control->Release();
        }
        if (m_events)
            m_events->Release();
        if (m_graph)
            m_graph->Release();
        if (m_source)
            m_source->NonDelegatingRelease();
        if (m_renderer)
            m_renderer->NonDelegatingRelease();
        if (m_filter)
            m_filter->Release();
        CoUninitialize();
    }

    // The caller owns the returned reference. The factory serves for this one creation only and is
    // released whether or not it succeeded. A failure is recorded and does not end the test, so
    // callers check for null.
    IBaseFilter* NewFilter()
    {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(S_OK, m_getClassObject(CLSID_ReverbChorusFilter, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)));
        if (!factory)
            return nullptr;
        IBaseFilter* filter = nullptr;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)));
        factory->Release();
        return filter;
    }

    // QueryInterface adds a reference, so each caller must release what it gets here in addition
    // to the filter itself.
    IPlugInParams* Params(IBaseFilter* filter)
    {
        IPlugInParams* params = nullptr;
        EXPECT_EQ(S_OK, filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
        return params;
    }

    // The pin found keeps the reference that Next gave it, for the caller to release; pins of the
    // other direction are released on the way. Null means that the enumeration ended without a
    // match.
    static IPin* FindPin(IBaseFilter* filter, PIN_DIRECTION wanted)
    {
        IEnumPins* pins = nullptr;
        if (FAILED(filter->EnumPins(&pins)))
            return nullptr;
        IPin* pin = nullptr;
        IPin* found = nullptr;
        while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
            PIN_DIRECTION direction;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted)
                found = pin;
            else
                pin->Release();
        }
        pins->Release();
        return found;
    }

    // A graph: a source of channels, the filter and a renderer.
    HRESULT BuildGraph(int channels)
    {
        // The source and renderer go straight into the members, so that TearDown gives them up
        // even when a later step here fails.
        m_source = CTestSource::Create(channels, kBufferBytes);
        m_renderer = CTestRenderer::Create();
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         reinterpret_cast<void**>(&m_graph)));
        // The graph connects only pins of filters it already holds, so all three are added before
        // the first ConnectDirect.
        EXPECT_EQ(S_OK, m_graph->AddFilter(m_renderer, L"render"));
        EXPECT_EQ(S_OK, m_graph->AddFilter(m_filter, L"effect"));
        EXPECT_EQ(S_OK, m_graph->AddFilter(m_source, L"source"));
        IPin* in = FindPin(m_filter, PINDIR_INPUT);
        IPin* out = FindPin(m_filter, PINDIR_OUTPUT);
        EXPECT_TRUE(in && out);
        if (!in || !out)
            return E_FAIL;
        // Both connections name this exact type, and ConnectDirect puts no converter between two
        // pins. A format the filter does not take therefore comes back as a failure and is not
        // adapted silently.
        CDsMediaType type = TestPcmType(channels);
        HRESULT hr = m_graph->ConnectDirect(m_source->GetSourcePin(), in, &type);
        // The output is tried only once the input is connected, so hr keeps the first failure.
        if (SUCCEEDED(hr))
            hr = m_graph->ConnectDirect(out, m_renderer->GetInputPin(), &type);
        in->Release();
        out->Release();
        // Fetched even after a refused connection, so that TearDown has the same pointers to stop
        // and release in both cases.
        m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_control));
        m_graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&m_events));
        return hr;
    }

    HMODULE m_module = nullptr;
    GetClassObjectFn m_getClassObject = nullptr;
    IBaseFilter* m_filter = nullptr;
    CTestSource* m_source = nullptr;
    CTestRenderer* m_renderer = nullptr;
    IGraphBuilder* m_graph = nullptr;
    IMediaControl* m_control = nullptr;
    IMediaEvent* m_events = nullptr;
};

TEST_F(EffectrixFilter, ParamsAnswerThroughTheFilter)
{
    IPlugInParams* params = Params(m_filter);
    ASSERT_NE(nullptr, params);
    double decay = 0;
    EXPECT_EQ(S_OK, params->get_ReverbDecay(&decay));
    EXPECT_EQ(1.0, decay);
    EXPECT_EQ(S_OK, params->put_ReverbDecay(2.0));
    EXPECT_EQ(E_INVALIDARG, params->put_ReverbWetMix(4.0));
    // The decay is read again after the refused mix: the refusal must not have disturbed the value
    // put before it.
    params->get_ReverbDecay(&decay);
    EXPECT_EQ(2.0, decay);
    IDispatch* dispatch = nullptr;
    EXPECT_EQ(S_OK, m_filter->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    // The automation interface is the parameter interface itself and not a separate object. Each
    // of the two QueryInterface calls still added a reference, hence the two releases below.
    EXPECT_EQ(static_cast<IDispatch*>(params), dispatch);
    dispatch->Release();
    params->Release();
}

TEST_F(EffectrixFilter, AutomationReachesThePropertiesThroughTheTypeLibrary)
{
    // The type library embedded in the module, registered as the module's
    // registration registers it (its keys are the library's own: the same
    // content from every process).
    wchar_t path[MAX_PATH];
    // The path comes from the loaded module's handle, so the library read below is the one inside
    // the DLL under test.
    ASSERT_NE(0u, GetModuleFileNameW(m_module, path, MAX_PATH));
    ITypeLib* library = nullptr;
    // REGKIND_NONE loads without registering, which leaves the registration to the explicit call
    // below, with a result of its own to check.
    ASSERT_EQ(S_OK, LoadTypeLibEx(path, REGKIND_NONE, &library));
    ASSERT_EQ(S_OK, RegisterTypeLib(library, path, nullptr));
    library->Release();

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, m_filter->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    UINT count = 0;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    const struct { const wchar_t* name; DISPID id; } names[] = {
        {L"ReverbOrChorus", DISPID_ReverbOrChorus}, {L"ReverbDecay", DISPID_ReverbDecay},
        {L"ReverbWetMix", DISPID_ReverbWetMix}, {L"ChorusModulationRate", DISPID_ChorusModulationRate},
        {L"ChorusModulationDepth", DISPID_ChorusModulationDepth}, {L"ChorusWetMix", DISPID_ChorusWetMix}};
    for (const auto& n : names) {
        LPOLESTR name = const_cast<LPOLESTR>(n.name);
        DISPID id = 0;
        EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
        EXPECT_EQ(n.id, id);
    }
    // A put through Invoke, read back through Invoke and the typed get.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = 3.5;
    // A property put has to pass its new value as an argument named DISPID_PROPERTYPUT. The put
    // structure only points at value, so changing value.dblVal later is enough to send another
    // number through it.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &named, 1, 1};
    EXPECT_EQ(S_OK, dispatch->Invoke(DISPID_ReverbDecay, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                                     nullptr));
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(S_OK, dispatch->Invoke(DISPID_ReverbDecay, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                     nullptr));
    EXPECT_EQ(VT_R8, result.vt);
    EXPECT_EQ(3.5, result.dblVal);
    // A refused value comes back as automation reports a failed call, and
    // the property keeps its value.
    value.dblVal = -1;
    // Zeroed so that the three strings are null if Invoke leaves them unset; the caller owns them,
    // and SysFreeString accepts null.
    EXCEPINFO exception{};
    EXPECT_EQ(DISP_E_EXCEPTION, dispatch->Invoke(DISPID_ReverbDecay, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put,
                                                 nullptr, &exception, nullptr));
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    IPlugInParams* params = Params(m_filter);
    double decay = 0;
    params->get_ReverbDecay(&decay);
    EXPECT_EQ(3.5, decay);
    params->Release();
    // The interface id argument of Invoke is reserved and must be IID_NULL; another id is refused
    // before the property is reached.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, dispatch->Invoke(DISPID_ReverbDecay, IID_IUnknown, 0, DISPATCH_PROPERTYGET,
                                                        &none, &result, nullptr, nullptr));
    dispatch->Release();
}

TEST_F(EffectrixFilter, ItsPersistedStreamIs68BytesAndRoundTrips)
{
    IPlugInParams* params = Params(m_filter);
    ASSERT_NE(nullptr, params);
    // 2.5 and 0.75 are exact in binary, so the restored values can be compared with plain
    // equality.
    params->put_ReverbOrChorus(1);
    params->put_ChorusModulationRate(2.5);
    params->put_ChorusWetMix(0.75);
    params->Release();

    IPersistStream* persist = nullptr;
    ASSERT_EQ(S_OK, m_filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)));
    IStream* stream = nullptr;
    // The stream starts empty, so its size after Save is what the filter wrote. TRUE makes it free
    // its memory on the last release.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ASSERT_EQ(S_OK, persist->Save(stream, FALSE));
    persist->Release();
    STATSTG stat{};
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(68u, stat.cbSize.QuadPart);

    // A fresh filter does the loading, so the values checked below cannot be left over from the
    // puts above.
    IBaseFilter* second = NewFilter();
    ASSERT_NE(nullptr, second);
    LARGE_INTEGER start{};
    // Save left the position at the end of the data; without going back to the start, Load would
    // find nothing to read.
    ASSERT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
    IPersistStream* load = nullptr;
    ASSERT_EQ(S_OK, second->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&load)));
    EXPECT_EQ(S_OK, load->Load(stream));
    load->Release();
    stream->Release();
    IPlugInParams* restored = Params(second);
    long mode = 0;
    double rate = 0, mix = 0;
    restored->get_ReverbOrChorus(&mode);
    restored->get_ChorusModulationRate(&rate);
    restored->get_ChorusWetMix(&mix);
    EXPECT_EQ(1, mode);
    EXPECT_EQ(2.5, rate);
    EXPECT_EQ(0.75, mix);
    restored->Release();
    second->Release();
}

TEST_F(EffectrixFilter, AStereoSourceDoesNotConnect)
{
    // A missing pin would also make BuildGraph fail, but it records that as a failed expectation,
    // so the test passes only when both pins exist and a connection is refused.
    EXPECT_TRUE(FAILED(BuildGraph(2)));
}

TEST_F(EffectrixFilter, AMonoSourceRunsThroughTheReverbAndItsTail)
{
    ASSERT_EQ(S_OK, BuildGraph(1));
    // 40960 samples make 81920 bytes, a whole number of buffers, so the last push does not read
    // past the end of the vector.
    std::vector<int16_t> samples(20 * 2048);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(10000 * std::sin(i * 0.03));
    // Run may answer S_FALSE while the filters are still changing state, so any success code is
    // accepted. The graph must run before samples are pushed.
    ASSERT_TRUE(SUCCEEDED(m_control->Run()));
    for (size_t at = 0; at < samples.size(); at += kBufferBytes / 2)
        ASSERT_EQ(S_OK, m_source->GetSourcePin()->Push(&samples[at], kBufferBytes));
    // The end of the stream is what lets the graph complete; without it the wait below would run
    // into its limit of 10 seconds.
    ASSERT_EQ(S_OK, m_source->GetSourcePin()->DeliverEndOfStream());
    long code = 0;
    EXPECT_EQ(S_OK, m_events->WaitForCompletion(10000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    // The reverb's tail follows the input.
    EXPECT_GT(m_renderer->bytes.size(), samples.size() * 2);
    std::vector<int16_t> out(m_renderer->bytes.size() / 2);
    std::memcpy(out.data(), m_renderer->bytes.data(), out.size() * 2);
    // A longer output alone would not show that the audio was processed. The first 40960 samples,
    // those that line up with the input, must differ from it too.
    EXPECT_NE(std::vector<int16_t>(out.begin(), out.begin() + samples.size()), samples);
}

}
