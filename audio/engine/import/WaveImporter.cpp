// Import of PCM wave files into the engine's form through the Audio
// Compression Manager.
#include "audio/engine/import/WaveImporter.h"

#include <cstdint>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/files/IFileSys.h"
#include "audio/engine/import/GlobalMemory.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// The format record as stored in the files: the 18 bytes of WAVEFORMATEX.
const int FormatBytes = 18;
// GetWaveFormat is asked for FormatBytes and CanUseInPlace compares as many, so a padded struct
// would bring stray bytes into the comparison.
static_assert(sizeof(WAVEFORMATEX) == FormatBytes, "WAVEFORMATEX must be packed");

// Converted output per piece of the conversion loop.
const DWORD OutputChunkBytes = 32768;

WAVEFORMATEX PcmFormat16(WORD channels, long rate)
{
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  // Two bytes per sample: stereo at 44100 gives a block of 4 bytes and 176400 bytes per second.
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = static_cast<DWORD>(rate) * format.nBlockAlign;
  format.cbSize = 0;
  return format;
}

// The source and destination piece sizes of the loop, fixed from a
// destination of OutputChunkBytes; the source piece is whole frames.
bool QueryChunkSizes(HACMSTREAM stream, WORD sourceBlockAlign, DWORD& sourceChunk, DWORD& destChunk)
{
  sourceChunk = destChunk = 0;
  // Asks in turn for the source size that fills OutputChunkBytes, the output that this source can
  // yield, and the source for that output. The casts to long refuse 0 as well as sizes above
  // 0x7FFFFFFF.
  if (acmStreamSize(stream, OutputChunkBytes, &sourceChunk, ACM_STREAMSIZEF_DESTINATION) ||
      static_cast<long>(sourceChunk) <= 0)
    return false;
  if (acmStreamSize(stream, sourceChunk, &destChunk, ACM_STREAMSIZEF_SOURCE) ||
      static_cast<long>(destChunk) <= 0)
    return false;
  if (acmStreamSize(stream, destChunk, &sourceChunk, ACM_STREAMSIZEF_DESTINATION) ||
      static_cast<long>(sourceChunk) <= 0)
    return false;
  // With 6-byte frames a piece of 10000 bytes is cut to 9996. A piece smaller than one frame
  // becomes 0 and is refused, because the loop in Transcode would never advance with it.
  sourceChunk -= sourceChunk % sourceBlockAlign;
  return sourceChunk > 0;
}

// Writes count samples; AUD_E_WRITE on a short write.
HRESULT WriteWhole(IFile* file, void* samples, long count)
{
  // A piece of source may yield no output, which is not an error.
  if (count <= 0)
    return S_OK;
  return file->Write(static_cast<char*>(samples), count) == count ? S_OK : AUD_E_WRITE;
}

// The loop's movable buffers, freed in any case.
struct CTranscodeBuffers
{
  ACMSTREAMHEADER* header = nullptr;
  BYTE* source = nullptr;
  BYTE* dest = nullptr;
  BYTE* split = nullptr;

  bool Allocate(DWORD sourceBytes, DWORD destBytes)
  {
    // All four are tried before the test; after a partial failure the destructor frees what was
    // made, as GlobalUnlockFree ignores null. split is as large as dest because splitting only
    // reorders the same samples.
    header = static_cast<ACMSTREAMHEADER*>(GlobalAllocLock(GMEM_ZEROINIT, sizeof(ACMSTREAMHEADER)));
    source = static_cast<BYTE*>(GlobalAllocLock(0, sourceBytes));
    dest = static_cast<BYTE*>(GlobalAllocLock(0, destBytes));
    split = static_cast<BYTE*>(GlobalAllocLock(0, destBytes));
    return header && source && dest && split;
  }
  ~CTranscodeBuffers()
  {
    GlobalUnlockFree(split);
    GlobalUnlockFree(dest);
    GlobalUnlockFree(source);
    GlobalUnlockFree(header);
  }
};

} // namespace

CWaveImporter::CWaveImporter()
    : m_pSourceFileSys(nullptr), m_pszSourcePath(nullptr), m_lSourceOffset(0),
      m_pTargetFileSys(nullptr), m_lSampleRate(-1), m_bMono(0), m_bAlwaysCopy(0)
{
  m_szResult[0][0] = '\0';
  m_szResult[1][0] = '\0';
}

HRESULT CWaveImporter::Convert()
{
  // Cleared first, so that every failure leaves them empty.
  m_szResult[0][0] = '\0';
  m_szResult[1][0] = '\0';
  if (!m_pSourceFileSys || !m_pszSourcePath || !m_pTargetFileSys)
    return AudSetHR(E_INVALIDARG);
  const long rate = m_lSampleRate > 0 ? m_lSampleRate : CAudTransport::GetSampleRate();

  IFile* source = nullptr;
  HRESULT hr = m_pSourceFileSys->Open(m_pszSourcePath, AUD_FILE_READ | AUD_FILE_UNBUFFERED,
                                      m_lSourceOffset, &source);
  if (FAILED(hr) || !source)
    return AudSetHR(FAILED(hr) ? hr : E_FAIL);

  // A 16-byte "fmt " leaves cbSize 0.
  WAVEFORMATEX sourceFormat{};
  hr = source->GetWaveFormat(&sourceFormat, FormatBytes);
  if (SUCCEEDED(hr) && sourceFormat.wFormatTag != WAVE_FORMAT_PCM)
    hr = AUD_E_BADFORMAT;

  // ConvertOpened leaves here whatever it opened, even when it fails, so closing, releasing and
  // deleting happen in this one place.
  IFile* outputs[2] = {nullptr, nullptr};
  if (SUCCEEDED(hr))
    hr = ConvertOpened(source, sourceFormat, rate, outputs);
  source->Release();

  for (IFile*& output : outputs) {
    if (!output)
      continue;
    // Closing completes the file's headers; a failure there fails the import.
    const HRESULT closed = output->Close();
    // The first error is kept; a failing Close counts only when all went well before it.
    if (SUCCEEDED(hr) && FAILED(closed))
      hr = closed;
    output->Release();
  }
  if (FAILED(hr)) {
    for (int i = 0; i < 2; ++i) {
      // By now the files are closed, which Windows normally requires before a delete takes effect.
      // A path whose file was never opened is just cleared.
      if (outputs[i])
        m_pTargetFileSys->Delete(m_szResult[i]);
      m_szResult[i][0] = '\0';
    }
    return AudSetHR(hr);
  }
  return hr;
}

bool CWaveImporter::CanUseInPlace(const WAVEFORMATEX& sourceFormat,
                                  const WAVEFORMATEX& targetFormat) const
{
  // The target format copies the source's channel count, so a stereo source can pass the byte
  // comparison and needs the separate mono test. The offset must be 0 because a path alone cannot
  // name a wave inside a larger file.
  return !m_bAlwaysCopy && std::memcmp(&sourceFormat, &targetFormat, FormatBytes) == 0 &&
         sourceFormat.nChannels == 1 && m_lSourceOffset == 0 &&
         m_pTargetFileSys->Exists(m_pszSourcePath);
}

HRESULT CWaveImporter::ConvertOpened(IFile* source, const WAVEFORMATEX& sourceFormat, long rate,
                                     IFile* (&outputs)[2])
{
  // Only mono and stereo can be split or mixed into the engine's form.
  const WORD channels = sourceFormat.nChannels;
  if ((channels != 1 && channels != 2) || sourceFormat.nBlockAlign == 0)
    return AUD_E_BADFORMAT;

  // The target keeps the source's channel count: the conversion stream changes just rate and
  // sample size, and Transcode splits or mixes afterwards.
  WAVEFORMATEX targetFormat = PcmFormat16(channels, rate);
  if (CanUseInPlace(sourceFormat, targetFormat)) {
    std::strncpy(m_szResult[0], m_pszSourcePath, MaxPath - 1);
    m_szResult[0][MaxPath - 1] = '\0';
    return S_OK;
  }

  HACMSTREAM stream = nullptr;
  // The non-realtime flag also admits converters too slow for live use, which is no matter for a
  // file.
  const MMRESULT opened =
      acmStreamOpen(&stream, nullptr, const_cast<WAVEFORMATEX*>(&sourceFormat), &targetFormat,
                    nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME);
  // ACMERR_NOTPOSSIBLE means that no installed converter handles this pair of formats; other
  // failures are reported as a bad format.
  if (opened != MMSYSERR_NOERROR)
    return opened == ACMERR_NOTPOSSIBLE ? E_NOTIMPL : AUD_E_BADFORMAT;

  // From here on the stream is open, so errors are collected in hr instead of returned, and the
  // close at the end is always reached.
  HRESULT hr = S_OK;
  const int outputCount = channels == 2 && !m_bMono ? 2 : 1;
  const WAVEFORMATEX outputFormat = PcmFormat16(1, rate);

  // The reserved length: the whole converted source in 16-bit samples, per
  // channel (a stereo source mixed to mono needs one channel's worth).
  const long duration = source->GetDuration();
  DWORD destBytes = 0;
  if (duration < 0)
    hr = AUD_E_READ;
  else if (duration > 0 &&
           acmStreamSize(stream, static_cast<DWORD>(duration) * sourceFormat.nBlockAlign,
                         &destBytes, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
    hr = E_FAIL;
  // 88200 converted bytes of stereo are 44100 samples, so 22050 are reserved per output. An empty
  // source leaves destBytes 0 and reserves nothing.
  const long outputLength = static_cast<long>((destBytes + 1) / 2 / channels);

  // Stops at the first failure. With one output, outputs[1] stays null, which tells Transcode to
  // mix a stereo source.
  for (int i = 0; i < outputCount && SUCCEEDED(hr); ++i) {
    hr = AudGetTempName(m_pTargetFileSys, m_szResult[i], MaxPath, "CV", nullptr);
    if (SUCCEEDED(hr))
      hr = m_pTargetFileSys->Open(m_szResult[i], AUD_FILE_CREATE, outputLength, &outputs[i]);
    if (SUCCEEDED(hr) && !outputs[i])
      hr = E_FAIL;
    if (SUCCEEDED(hr))
      hr = outputs[i]->SetWaveFormat(&outputFormat);
  }
  if (SUCCEEDED(hr))
    hr = Transcode(stream, source, &sourceFormat, outputs[0], outputs[1]);

  // Transcode has unprepared its header by now, as the stream requires before it is closed.
  acmStreamClose(stream, 0);
  return hr;
}

HRESULT CWaveImporter::Transcode(HACMSTREAM stream, IFile* source, const WAVEFORMATEX* sourceFormat,
                                 IFile* left, IFile* right)
{
  if (!stream || !source || !sourceFormat || !left || sourceFormat->nBlockAlign == 0)
    return AudSetHR(E_INVALIDARG);
  const WORD blockAlign = sourceFormat->nBlockAlign;
  const bool stereo = sourceFormat->nChannels == 2;
  const long duration = source->GetDuration();
  if (duration < 0)
    return AudSetHR(AUD_E_READ);
  // In bytes, as are done and the piece sizes; source->Read and the writes count frames instead.
  const DWORD total = static_cast<DWORD>(duration) * blockAlign;

  DWORD sourceChunk = 0;
  DWORD destChunk = 0;
  if (!QueryChunkSizes(stream, blockAlign, sourceChunk, destChunk))
    return AudSetHR(E_FAIL);

  CTranscodeBuffers buffers;
  if (!buffers.Allocate(sourceChunk, destChunk))
    return AudSetHR(E_OUTOFMEMORY);
  ACMSTREAMHEADER* header = buffers.header;
  header->cbStruct = sizeof(ACMSTREAMHEADER);
  header->pbSrc = buffers.source;
  header->cbSrcLength = sourceChunk;
  header->pbDst = buffers.dest;
  header->cbDstLength = destChunk;
  if (acmStreamPrepareHeader(stream, header, 0) != MMSYSERR_NOERROR)
    return AudSetHR(E_FAIL);

  // Once the header is prepared, errors leave the loop by break and not by return, so it is
  // unprepared before the buffers are freed.
  HRESULT hr = S_OK;
  {
    CAudProgress progress(IDS_AUD_LOADING, 1);
    DWORD done = 0;
    while (done < total) {
      // Asked once before each piece, so a cancel takes effect between pieces.
      if (!progress.Update(static_cast<long>(done), static_cast<long>(total))) {
        hr = E_ABORT;
        break;
      }
      // total and sourceChunk are both whole frames, so each piece is too. With 4-byte frames,
      // 100000 bytes in pieces of 32768 leave a last piece of 1696 bytes, or 424 frames.
      const DWORD piece = total - done < sourceChunk ? total - done : sourceChunk;
      const long frames = static_cast<long>(piece / blockAlign);
      if (source->Read(reinterpret_cast<char*>(buffers.source), frames) != frames) {
        hr = AUD_E_READ;
        break;
      }
      header->cbSrcLength = piece;
      // START resets the converter's state for the first piece, and END lets it give out samples
      // it still holds back. A source that fits in one piece gets both.
      DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN;
      if (done == 0)
        flags |= ACM_STREAMCONVERTF_START;
      if (done + piece >= total)
        flags |= ACM_STREAMCONVERTF_END;
      if (acmStreamConvert(stream, header, flags) != MMSYSERR_NOERROR) {
        hr = E_FAIL;
        break;
      }
      // The bytes actually produced, in 16-bit frames: 8192 bytes are 2048 stereo frames or 4096
      // mono ones. One uint32_t of frameData is one stereo frame.
      const long converted = static_cast<long>(header->cbDstLengthUsed / (sourceFormat->nChannels * 2u));
      const uint32_t* frameData = reinterpret_cast<const uint32_t*>(buffers.dest);
      if (stereo && right) {
        int16_t* halves = reinterpret_cast<int16_t*>(buffers.split);
        // The left samples fill the first converted entries of halves and the right samples the
        // next, which is where the second write starts.
        WaveMix_Deinterleave(frameData, halves, converted, converted);
        hr = WriteWhole(left, halves, converted);
        if (SUCCEEDED(hr))
          hr = WriteWhole(right, halves + converted, converted);
      } else if (stereo) {
        // The mix is written over its own input, as mono takes half the room of the stereo frames.
        int16_t* mono = reinterpret_cast<int16_t*>(buffers.dest);
        WaveMix_Stereo2Mono(frameData, mono, converted);
        hr = WriteWhole(left, mono, converted);
      } else {
        hr = WriteWhole(left, buffers.dest, converted);
      }
      if (FAILED(hr))
        break;
      done += piece;
    }
  }

  // The header is unprepared with the lengths it was prepared with.
  header->cbSrcLength = sourceChunk;
  header->cbDstLength = destChunk;
  acmStreamUnprepareHeader(stream, header, 0);
  return FAILED(hr) ? AudSetHR(hr) : hr;
}
