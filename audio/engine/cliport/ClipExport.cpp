// Export of clips as wave files: the clip's ExportNative and ExportRiffWave.
// A clip that holds only silence has no format of its own and is written as
// 16-bit mono PCM at the transport's rate; a failure part way leaves the
// partly written file.
#include "audio/engine/clips/AudEvent.h"

#include <cstdint>
#include <new>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "util/memory/UtilHeap.h"

namespace {

const long BlockSamples = 32768;

// The clip's format, or 16-bit mono PCM at the transport's rate for a clip
// without one (silence only). AUD_E_BADFORMAT when it cannot be read.
HRESULT ExportFormat(const CAudEvent* clip, WAVEFORMATEX* format)
{
  if (!clip->GetWaveFormat(format, sizeof(WAVEFORMATEX)))
    return AUD_E_BADFORMAT;
  if (format->wFormatTag == 0) {
    const long rate = CAudTransport::GetSampleRate();
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = 1;
    format->nSamplesPerSec = static_cast<DWORD>(rate);
    format->wBitsPerSample = 16;
    format->nBlockAlign = 2;
    format->nAvgBytesPerSec = static_cast<DWORD>(rate) * 2;
    format->cbSize = 0;
  }
  return S_OK;
}

// Copies the clip's samples into file in blocks.
HRESULT WriteSamples(const CAudEvent* clip, IFile* file)
{
  int16_t* block = static_cast<int16_t*>(UtilAlloc(BlockSamples * sizeof(int16_t)));
  if (!block)
    return E_OUTOFMEMORY;
  HRESULT hr = S_OK;
  const long duration = clip->GetDuration();
  for (long at = 0; at < duration && SUCCEEDED(hr); at += BlockSamples) {
    const long count = duration - at < BlockSamples ? duration - at : BlockSamples;
    if (!clip->GetWaveData(at, at + count, block))
      hr = AUD_E_READ;
    else if (file->Write(reinterpret_cast<char*>(block), count) != count)
      hr = AUD_E_WRITE;
  }
  UtilFree(block);
  return hr;
}

} // namespace

int CAudEvent::ExportNative(const char* path) const
{
  if (!path)
    return AudFailWith(E_INVALIDARG);
  WAVEFORMATEX format{};
  HRESULT hr = ExportFormat(this, &format);
  if (FAILED(hr))
    return AudFailWith(hr);

  CRegion output;
  if (!output.OpenOutput(path, GetDuration(), &format))
    return AudFailWith(AUD_E_CREATE);
  output.GetFileRef()->SetExternal(TRUE);
  hr = WriteSamples(this, output.GetFileRef()->GetFile());
  if (FAILED(hr))
    return AudFailWith(hr);
  return output.CloseOutput();
}

int CAudEvent::ExportRiffWave(const char* path) const
{
  IFileSys* driverFs = CAudEngine::GetFileSys();
  if (driverFs && IsEqualGUID(driverFs->GetFileCLSID(), CLSID_FileRiffWave))
    return ExportNative(path);

  if (!path)
    return AudFailWith(E_INVALIDARG);
  WAVEFORMATEX format{};
  HRESULT hr = ExportFormat(this, &format);
  if (FAILED(hr))
    return AudFailWith(hr);

  CRiffWaveFile* file = new (std::nothrow) CRiffWaveFile();
  if (!file)
    return AudFailWith(E_OUTOFMEMORY);
  // The object starts without holders: this call is its one holder, so the
  // Release below destroys it (closing a file a failure left open).
  file->AddRef();
  if (FAILED(file->Open(path, AUD_FILE_CREATE, GetDuration())))
    hr = AUD_E_READ;
  else if (FAILED(file->SetWaveFormat(&format)))
    hr = AUD_E_WRITE;
  else
    hr = WriteSamples(this, file);
  if (SUCCEEDED(hr))
    hr = file->Close();
  file->Release();
  return SUCCEEDED(hr) ? 1 : AudFailWith(hr);
}
