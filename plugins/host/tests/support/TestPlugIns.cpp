/*
 * Plug-ins and a page whose answers come from a record the test owns, and which count calls they
 * get in the same record. The factories pass on the record's address, not a copy, so a test can
 * change a setting between two calls and must keep the record alive longer than the objects. Both
 * plug-ins share one base for state, streaming and tail, and add their own format checks and
 * sample processing. BeginStreaming loads the counter that GetTail then uses up, so a tail needs
 * that call first.
 */
#include "plugins/host/tests/support/TestPlugIns.h"

#include <cstring>
#include <new>

namespace {

// The reference count of the test objects: they start at 0 and go with
// their last release, as plug-in objects do.
class CTestRefCount
{
public:
  // The interlocked calls return the new value, so just one releaser sees 0 and deletes the
  // object. A new object stands at 0, so a first AddRef and Release pair already destroys it.
  ULONG Up() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }
  LONG Down() { return InterlockedDecrement(&m_cRef); }

private:
  volatile LONG m_cRef = 0;
};

// Shared by both test plug-ins: format checks, state, streaming and tail.
template <class TInterface>
class CTestPlugInBase : public TInterface
{
public:
  explicit CTestPlugInBase(STestBehaviour* behaviour) : m_b(behaviour)
  {
    // Zeros fill all 16 bytes before the marker goes in. With the default stateSize of 8, GetState
    // gives the four letters and four zero bytes.
    std::memset(m_state, 0, sizeof m_state);
    std::memcpy(m_state, "GAIN", 4);
  }
  // Release deletes through this base type, so the destructor must be virtual for the derived
  // plug-in to be destroyed properly.
  virtual ~CTestPlugInBase() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAudioPlugIn) || IsEqualIID(iid, IID_ITestPlugInOwn)) {
      *out = static_cast<IAudioPlugIn*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_ref.Up(); }
  ULONG STDMETHODCALLTYPE Release() override
  {
    // The count is kept in a local because m_ref is gone once the object has deleted itself.
    const LONG n = m_ref.Down();
    if (n == 0)
      delete this;
    return static_cast<ULONG>(n);
  }

  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override
  {
    pages->cElems = 1;
    // The array comes from the COM task allocator because the caller frees it with CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems)
      return E_OUTOFMEMORY;
    pages->pElems[0] = IID_ITestPlugInOwn;
    return S_OK;
  }
  int STDMETHODCALLTYPE GetPassCount() override { return 1; }
  BOOL STDMETHODCALLTYPE BeginPass(int, long, long) override { return TRUE; }
  int STDMETHODCALLTYPE GetStateSize() override { return m_b->stateSize; }
  int STDMETHODCALLTYPE GetState(void* buffer, int size) override
  {
    // The size must match stateSize exactly and fit m_state. A test that sets stateSize to 17
    // therefore gets -1 even for a matching request.
    if (size != m_b->stateSize || size > static_cast<int>(sizeof m_state))
      return -1;
    if (size)
      std::memcpy(buffer, m_state, static_cast<size_t>(size));
    return size;
  }
  BOOL STDMETHODCALLTYPE SetState(const void* buffer, int size) override
  {
    // Call and size are recorded before the answer is chosen, so a refused SetState shows in the
    // record too. The bytes are taken only for an accepting answer and a size of 1 to 16; a
    // shorter state leaves the later bytes as they were.
    ++m_b->setStateCalls;
    m_b->lastSetStateSize = size;
    if (m_b->setStateResult && buffer && size > 0 && size <= static_cast<int>(sizeof m_state))
      std::memcpy(m_state, buffer, static_cast<size_t>(size));
    return m_b->setStateResult;
  }
  BOOL STDMETHODCALLTYPE IsInputFormatSupported(const WAVEFORMATEX* format) override
  {
    ++m_b->inputFormatQueries;
    return m_b->acceptChannels == 0 || format->nChannels == m_b->acceptChannels;
  }
  BOOL STDMETHODCALLTYPE SetInputFormat(const WAVEFORMATEX*) override { return TRUE; }
  BOOL STDMETHODCALLTYPE BeginStreaming() override
  {
    ++m_b->beginStreaming;
    m_tailLeft = m_b->tailFrames;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE EndStreaming() override
  {
    ++m_b->endStreaming;
    return TRUE;
  }
  // The tail: a ramp 1, 2, 3... in every channel.
  BOOL STDMETHODCALLTYPE GetTail(short* buffer, int capacity, int* written) override
  {
    ++m_b->tailCalls;
    // The host is told that there is more tail but gets no frames, and m_tailLeft stays as it is,
    // so each further call answers the same while the flag is set.
    if (m_b->tailWritesNothing) {
      *written = 0;
      return TRUE;
    }
    // With 5 tail frames, capacity 4 and two channels, the first call writes 1 1 2 2 3 3 4 4, the
    // second 5 5, and the third writes nothing and answers FALSE. overReport is added only when
    // the buffer is filled: at 1, the first call claims 5 frames and the second still 1.
    const int frames = m_tailLeft < capacity ? m_tailLeft : capacity;
    const int channels = TailChannels();
    for (int i = 0; i < frames * channels; ++i)
      buffer[i] = static_cast<short>(m_tailDone + i / channels + 1);
    m_tailLeft -= frames;
    m_tailDone += frames;
    *written = frames == capacity ? frames + m_b->overReport : frames;
    return frames > 0;
  }

protected:
  // The base keeps no channel count. The in-place plug-in answers with its input channels, the
  // other with its output channels, and GetTail lays out its frames by that.
  virtual int TailChannels() = 0;

  STestBehaviour* m_b;
  unsigned char m_state[16];
  int m_tailLeft = 0;
  int m_tailDone = 0;

private:
  CTestRefCount m_ref;
};

class CTestInPlacePlugIn final : public CTestPlugInBase<IInPlaceAudioPlugIn>
{
public:
  using CTestPlugInBase::CTestPlugInBase;

  BOOL STDMETHODCALLTYPE SetInputFormat(const WAVEFORMATEX* format) override
  {
    // ProcessInPlace gets a number of frames but no format, so the channel count is kept here;
    // until then it counts as mono.
    m_channels = format->nChannels;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE ProcessInPlace(short* buffer, int frames) override
  {
    if (m_b->failProcess)
      return FALSE;
    // The product is unsigned and cut to 16 bits, so loud samples wrap instead of clipping: 16384
    // becomes -32768, while -3 becomes -6.
    for (int i = 0; i < frames * m_channels; ++i)
      buffer[i] = static_cast<short>(static_cast<unsigned short>(buffer[i]) * 2u);
    return TRUE;
  }

private:
  int TailChannels() override { return m_channels; }
  int m_channels = 1;
};

class CTestBufToBufPlugIn final : public CTestPlugInBase<IBufToBufAudioPlugIn>
{
public:
  using CTestPlugInBase::CTestPlugInBase;

  BOOL STDMETHODCALLTYPE IsOutputFormatSupported(const WAVEFORMATEX* format) override
  {
    return format->nChannels == m_b->outputChannels;
  }
  BOOL STDMETHODCALLTYPE IsTransformSupported(const WAVEFORMATEX* input, const WAVEFORMATEX* output) override
  {
    // Only the channel count may change, not the rate: with outputChannels at 2, mono to stereo at
    // 44100 is taken, and mono 44100 to stereo 48000 is refused.
    return input->nChannels == 1 && output->nChannels == m_b->outputChannels &&
           input->nSamplesPerSec == output->nSamplesPerSec;
  }
  BOOL STDMETHODCALLTYPE SetOutputFormat(const WAVEFORMATEX*) override
  {
    ++m_b->setOutputFormats;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE GetOutputFrames(int, int*) override { return TRUE; }
  // Each mono sample goes to every output channel.
  BOOL STDMETHODCALLTYPE ProcessBuffer(const short* input, int inputFrames, short* output, int capacity,
                                       int* written) override
  {
    if (m_b->failProcess)
      return FALSE;
    // Input beyond the capacity is left out: samples 5, 6, 7 with room for 2 stereo frames give 5
    // 5 6 6, and the count written is 2 plus overReport.
    const int frames = inputFrames < capacity ? inputFrames : capacity;
    for (int f = 0; f < frames; ++f) {
      for (int c = 0; c < m_b->outputChannels; ++c)
        output[f * m_b->outputChannels + c] = input[f];
    }
    *written = frames == capacity ? frames + m_b->overReport : frames;
    return TRUE;
  }

private:
  int TailChannels() override { return m_b->outputChannels; }
};

// A page that logs its calls and answers both page interfaces (or one).
class CTestPage final : public IPlugInPage, public IPlugInPageV1
{
public:
  // Construction and destruction keep alive in step, so a test finds 0 there once its pages are
  // gone.
  explicit CTestPage(SPageLog* log) : m_log(log) { ++m_log->alive; }
  ~CTestPage() { --m_log->alive; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    *out = nullptr;
    // Clearing offerPage makes the object look like a page of the older interface only. IUnknown
    // is answered whatever the flags say, and by the same pointer each time, as COM identity
    // requires.
    if (IsEqualIID(iid, IID_IUnknown) || (IsEqualIID(iid, IID_IPlugInPage) && m_log->offerPage))
      *out = static_cast<IPlugInPage*>(this);
    else if (IsEqualIID(iid, IID_IPlugInPageV1) && m_log->offerPageV1)
      *out = static_cast<IPlugInPageV1*>(this);
    if (!*out)
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_ref.Up(); }
  ULONG STDMETHODCALLTYPE Release() override
  {
    const LONG n = m_ref.Down();
    if (n == 0)
      delete this;
    return static_cast<ULONG>(n);
  }

  BOOL STDMETHODCALLTYPE SetObjects(IUnknown*) override
  {
    ++m_log->setObjects;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE ReleaseObjects() override
  {
    ++m_log->releaseObjects;
    return TRUE;
  }
  INT_PTR STDMETHODCALLTYPE DialogProc(HWND, UINT, WPARAM, LPARAM) override
  {
    ++m_log->messages;
    return FALSE;
  }
  BOOL STDMETHODCALLTYPE Activate() override
  {
    ++m_log->activates;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE Deactivate() override { return m_log->deactivateResult; }
  BOOL STDMETHODCALLTYPE Show(UINT) override
  {
    ++m_log->shows;
    return m_log->showResult;
  }
  BOOL STDMETHODCALLTYPE Apply() override
  {
    ++m_log->applies;
    return TRUE;
  }
  BOOL STDMETHODCALLTYPE Refresh() override { return TRUE; }
  BOOL STDMETHODCALLTYPE SetSite(IPlugInPageSite* site) override
  {
    // The site is stored without a reference, so the logged pointer is good only while the site
    // itself lives.
    ++m_log->setSites;
    m_log->site = site;
    return TRUE;
  }

private:
  SPageLog* m_log;
  CTestRefCount m_ref;
};

}  // namespace

CLSID TestClassId(DWORD process, int slot)
{
  // The slot is cut to 16 bits, so slots that differ by 65536 would share an id.
  CLSID id = {process, static_cast<WORD>(slot), 0x4E58, {0x8A, 0x11, 0x4E, 0x58, 0x50, 0x6C, 0x75, 0x67}};
  return id;
}

// Name, description and help file are kept as pointers, so the texts must outlive the factory.
CTestInPlaceFactory::CTestInPlaceFactory(int slot, const wchar_t* name, STestBehaviour* behaviour,
                                         const char* description, const char* helpFile, DWORD topic)
    : m_clsid(TestClassId(GetCurrentProcessId(), slot)), m_name(name), m_behaviour(behaviour),
      m_description(description), m_helpFile(helpFile), m_topic(topic)
{
}

IUnknown* CTestInPlaceFactory::CreatePlugIn()
{
  // When memory runs out, new gives null and the cast keeps it null. A new plug-in is returned
  // with a count of 0, so the caller must take the first reference.
  return static_cast<IAudioPlugIn*>(new (std::nothrow) CTestInPlacePlugIn(m_behaviour));
}

CTestBufToBufFactory::CTestBufToBufFactory(int slot, const wchar_t* name, STestBehaviour* behaviour)
    : m_clsid(TestClassId(GetCurrentProcessId(), slot)), m_name(name), m_behaviour(behaviour)
{
}

IUnknown* CTestBufToBufFactory::CreatePlugIn()
{
  return static_cast<IAudioPlugIn*>(new (std::nothrow) CTestBufToBufPlugIn(m_behaviour));
}

CTestPageFactory::CTestPageFactory(int slot, const wchar_t* name, SPageLog* log, HMODULE module, UINT dialogId)
    : m_clsid(TestClassId(GetCurrentProcessId(), slot)), m_name(name), m_log(log), m_module(module),
      m_dialogId(dialogId)
{
}

IUnknown* CTestPageFactory::CreatePage()
{
  // The page reaches IUnknown through two bases, so the cast is needed to pick one; it is the one
  // QueryInterface gives for IUnknown.
  return static_cast<IPlugInPage*>(new (std::nothrow) CTestPage(m_log));
}
