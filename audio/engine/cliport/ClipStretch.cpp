// Time stretching and pitch detection of clips through the outside server.
#include "audio/engine/cliport/ClipStretch.h"

#include <cstdint>
#include <new>
#include <utility>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/cliport/ClipImport.h"
#include "audio/engine/cliport/TimeStretchServer.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/files/IFile.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/memory/UtilHeap.h"

namespace {

const int NameSize = 260;
const int ReadMode = AUD_FILE_READ | AUD_FILE_UNBUFFERED;

// The batch shared by the stretches between the outermost Begin and End.
struct StretchBatch
{
  int depth = 0;
  CFileRef* file = nullptr;
  int formatSet = 0;   // something was (or is about to be) written
  long length = 0;     // samples written so far: the next region's offset
};
StretchBatch g_batch;
IUnknown* g_pServer = nullptr; // replaces the engine's server when set

int Modulo(int value, int divisor)
{
  const int m = value % divisor;
  return m < 0 ? m + divisor : m;
}

// material modulo 14, 0 standing for the clip's own type.
int EffectiveMaterial(const CAudEvent* clip, int material)
{
  const int m = Modulo(material, CAudEvent::MaterialTypeCount);
  return m != 0 ? m : clip->GetMaterialType();
}

// The server and its processing interface, both with a reference; false
// without the server or when it refuses the processing interface.
bool GetServer(IVariTimeStretch** server, IVariTimeStretchProcess** process)
{
  *server = nullptr;
  *process = nullptr;
  IUnknown* engine = g_pServer ? g_pServer : CAudEngine::GetTimeStretch();
  if (!engine || FAILED(engine->QueryInterface(IID_IVariTimeStretch, reinterpret_cast<void**>(server))))
    return false;
  if (FAILED((*server)->QueryInterface(IID_IVariTimeStretchProcess, reinterpret_cast<void**>(process)))) {
    (*server)->Release();
    *server = nullptr;
    *process = nullptr;
    return false;
  }
  return true;
}

// The clip's format; a clip of silence only counts as 16-bit mono PCM at
// the transport's rate.
WAVEFORMATEX ClipFormat(const CAudEvent* clip)
{
  WAVEFORMATEX format{};
  if (!clip->GetWaveFormat(&format, sizeof format) || format.wFormatTag == 0 || format.nBlockAlign == 0) {
    const long rate = CAudTransport::GetSampleRate();
    format = WAVEFORMATEX{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = static_cast<DWORD>(rate) * 2;
  }
  return format;
}

// The five format set-up calls and the output size for one input block.
HRESULT SetUpFormat(IVariTimeStretchProcess* process, const WAVEFORMATEX& format, long* outputSamples)
{
  if (FAILED(process->SetFormatTag(format.wFormatTag)) || FAILED(process->SetChannels(format.nChannels)) ||
      FAILED(process->SetSampleRate(static_cast<long>(format.nSamplesPerSec))) ||
      FAILED(process->SetBitsPerSample(format.wBitsPerSample)) ||
      FAILED(process->SetBlockAlign(format.nBlockAlign)))
    return E_FAIL;
  *outputSamples = 0;
  if (FAILED(process->GetOutputSize(CClipStretch::BlockSamples, outputSamples)) || *outputSamples <= 0)
    return E_FAIL;
  return S_OK;
}

// Appends produced samples to the batch file.
HRESULT AppendToBatch(void* samples, long produced)
{
  if (produced <= 0)
    return S_OK;
  IFile* file = g_batch.file->GetFile();
  if (!file || file->Write(static_cast<char*>(samples), produced) != produced)
    return AUD_E_WRITE;
  g_batch.length += produced;
  return S_OK;
}

} // namespace

void CClipStretch::SetServer(IUnknown* server) { g_pServer = server; }

int CClipStretch::GetBatchDepth() { return g_batch.depth; }
CFileRef* CClipStretch::GetBatchFile() { return g_batch.file; }

int CAudEvent::BeginPolyStretch()
{
  if (++g_batch.depth > 1)
    return 1;
  char name[NameSize];
  CFileRef* file = nullptr;
  if (SUCCEEDED(AudGetTempName(CClipImport::TargetFileSys(), name, NameSize, "FX", nullptr)))
    file = CFileRef::CreateNew(name, -1);
  if (!file) {
    --g_batch.depth;
    return 0; // the cause is in theAudHR
  }
  g_batch.file = file;
  g_batch.formatSet = 0;
  g_batch.length = 0;
  return 1;
}

int CAudEvent::EndPolyStretch()
{
  if (g_batch.depth <= 0)
    return AudFailWith(E_UNEXPECTED); // an End without its Begin
  if (--g_batch.depth >= 1)
    return 1;

  CFileRef* ref = g_batch.file;
  g_batch.file = nullptr;
  IFile* file = ref->GetFile();
  HRESULT hr = S_OK;
  if (file && file->IsOpen())
    hr = file->Close();
  if (SUCCEEDED(hr) && g_batch.formatSet && file)
    hr = file->Open(ref->GetFileName(), ReadMode, 0);
  // The batch's own hold goes in every case: the regions that took the file
  // keep theirs, and a file no region took goes with it.
  ref->Release();
  return SUCCEEDED(hr) ? 1 : AudFailWith(hr);
}

namespace {

// The buffers of one stretch, freed in any case.
struct StretchBuffers
{
  int16_t* input = nullptr;
  int16_t* output = nullptr;
  ~StretchBuffers()
  {
    UtilFree(output);
    UtilFree(input);
  }
};

// Stretches [from, to) of clip into the batch file and replaces the range
// with a region over the result. *finished tells whether the processing
// interface was finished.
HRESULT RunStretch(CAudEvent* clip, long from, long to, IVariTimeStretchProcess* process,
                          bool* finished)
{
  const WAVEFORMATEX format = ClipFormat(clip);
  long outputSamples = 0;
  if (FAILED(SetUpFormat(process, format, &outputSamples)))
    return E_FAIL;
  StretchBuffers buffers;
  buffers.input = static_cast<int16_t*>(UtilAlloc(static_cast<size_t>(CClipStretch::BlockSamples) * format.nBlockAlign));
  buffers.output = static_cast<int16_t*>(UtilAlloc(static_cast<size_t>(outputSamples) * format.nBlockAlign));
  if (!buffers.input || !buffers.output)
    return E_OUTOFMEMORY;
  CAudProgress progress(IDS_AUD_PROCESSING, 1);

  // The first stretch of a batch gives the batch file its format.
  if (!g_batch.formatSet) {
    IFile* file = g_batch.file->GetFile();
    if (!file || FAILED(file->SetWaveFormat(&format)))
      return AUD_E_WRITE;
    g_batch.formatSet = 1;
  }
  const long length = to - from;
  if (FAILED(process->Start(0, from, length)))
    return E_FAIL;
  const long offset = g_batch.length;
  long total = 0;
  long produced = 0;
  for (long at = from; at < to; at += CClipStretch::BlockSamples) {
    if (!progress.Update(at - from, length))
      return E_ABORT;
    const long count = to - at < CClipStretch::BlockSamples ? to - at : CClipStretch::BlockSamples;
    if (!clip->GetWaveData(at, at + count, buffers.input))
      return AUD_E_READ;
    produced = 0;
    if (FAILED(process->Process(buffers.input, count, buffers.output, outputSamples, &produced)))
      return E_FAIL; // the server refused the input
    const HRESULT hr = AppendToBatch(buffers.output, produced);
    if (FAILED(hr))
      return hr;
    total += produced;
  }
  // What the server held back comes after the last input.
  while (process->Drain(buffers.output, outputSamples, &(produced = 0)) == S_OK && produced > 0) {
    const HRESULT hr = AppendToBatch(buffers.output, produced);
    if (FAILED(hr))
      return hr;
    total += produced;
  }
  *finished = true;
  if (FAILED(process->Finish()))
    return E_FAIL;

  CRegion region;
  region.SetFileRef(g_batch.file);
  region.SetOffset(offset);
  region.SetLength(total);
  // A second handle on the clip's body keeps the audio as it was, so that
  // a replacement that fails half-way leaves the clip whole.
  CAudEvent* kept = clip->CreateClone();
  if (!kept)
    return E_OUTOFMEMORY;
  HRESULT hr = S_OK;
  if (!clip->Delete(from, to) || !CAudEventImp::AllocImp(clip->GetImpRef()) ||
      !(*clip->GetImpRef())->PasteRegion(region, from)) {
    hr = theAudHR ? static_cast<HRESULT>(theAudHR) : E_FAIL;
    std::swap(*clip->GetImpRef(), *kept->GetImpRef());
  }
  CAudEvent::Destroy(kept);
  return hr;
}

} // namespace

int CAudEvent::Stretch(long from, long to, double timeRatio, double pitchRatio, int material,
                       IVariTimeStretch* link)
{
  if (!IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  if (!BeginPolyStretch())
    return 0;

  IVariTimeStretch* server = nullptr;
  IVariTimeStretchProcess* process = nullptr;
  if (!GetServer(&server, &process)) {
    EndPolyStretch();
    return AudFailWith(E_FAIL);
  }

  HRESULT hr = E_FAIL;
  bool finished = false;
  material = EffectiveMaterial(this, material);
  if (material == CClipStretch::MaterialUnstretchable) {
    // Audio of this kind is left as it is.
    CAudProgress done(IDS_AUD_PROCESSING, 1);
    done.Update(0, to - from);
    done.Update(to - from, to - from);
    hr = S_OK;
  } else {
    server->SetMaterial(material);
    server->SetTimeRatio(timeRatio);
    server->SetPitchRatio(pitchRatio);
    server->SetLink(link);
    server->SetMode(timeRatio == 1.0 && !link && material == CClipStretch::MaterialVocal);
    hr = RunStretch(this, from, to, process, &finished);
  }

  if (!finished)
    process->Finish();
  process->Release();
  server->Release();
  AudSetHR(hr);
  EndPolyStretch();
  return SUCCEEDED(hr) ? 1 : 0;
}

int CAudEvent::PitchDetect(long from, long to, double a, double b, IPitchAdviseSink* sink,
                           int material) const
{
  if (!IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  IVariTimeStretch* server = nullptr;
  IVariTimeStretchProcess* process = nullptr;
  if (!GetServer(&server, &process))
    return AudFailWith(E_FAIL);

  server->SetMaterial(EffectiveMaterial(this, material));
  server->SetTimeRatio(1.0);
  server->SetPitchRatio(0.0);
  server->SetMode(TRUE);
  server->SetDetectParams(a, b);
  server->SetPitchAdviseSink(sink);

  HRESULT hr = E_FAIL;
  const long block = CClipStretch::BlockSamples;
  const WAVEFORMATEX format = ClipFormat(this);
  long outputSamples = 0;
  int16_t* buffer = nullptr;
  if (SUCCEEDED(SetUpFormat(process, format, &outputSamples))) {
    // One buffer serves for input and output.
    const long samples = outputSamples > block ? outputSamples : block;
    buffer = static_cast<int16_t*>(UtilAlloc(static_cast<size_t>(samples) * format.nBlockAlign));
    hr = buffer ? S_OK : E_OUTOFMEMORY;
    if (SUCCEEDED(hr) && FAILED(process->Start(0, from, to - from)))
      hr = E_FAIL;
    const long length = to - from;
    CAudProgress progress(IDS_AUD_PROCESSING, 1);
    for (long at = from; SUCCEEDED(hr) && at < to; at += block) {
      if (!progress.Update(at - from, length)) {
        hr = E_ABORT;
        break;
      }
      const long count = to - at < block ? to - at : block;
      long produced = 0;
      if (!GetWaveData(at, at + count, buffer))
        hr = AUD_E_READ;
      else if (FAILED(process->Process(buffer, count, buffer, samples, &produced)))
        hr = E_FAIL;
    }
    long produced = 0;
    while (SUCCEEDED(hr) && process->Drain(buffer, samples, &(produced = 0)) == S_OK && produced > 0) {
    }
  }
  const HRESULT finished = process->Finish();
  if (SUCCEEDED(hr) && FAILED(finished))
    hr = finished;
  process->Release();
  server->Release();
  UtilFree(buffer);
  if (FAILED(hr))
    return AudFailWith(hr);
  return 1;
}
