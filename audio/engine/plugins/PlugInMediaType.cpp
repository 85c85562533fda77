/*
 * Checks and builds the PCM media type that the plug-in source and renderer share. InitMediaType
 * fills a wave format at the engine's rate and hands it to GetMediaType, which wraps it.
 * CheckMediaType looks only at the form, so a pin that needs a certain channel count must test
 * that itself.
 */
#include "audio/engine/plugins/PlugInMediaType.h"

#include "audio/engine/transport/AudTransport.h"

HRESULT CheckMediaType(const CDsMediaType* type)
{
  if (!type || !type->pbFormat || !IsEqualGUID(type->majortype, MEDIATYPE_Audio) || type->bTemporalCompression ||
      !type->bFixedSizeSamples)
    return E_INVALIDARG;
  const WAVEFORMATEX* format = type->GetWaveFormat();
  if (!format || format->wFormatTag != WAVE_FORMAT_PCM || format->wBitsPerSample != 16)
    return E_INVALIDARG;
  return S_OK;
}

HRESULT GetMediaType(CDsMediaType* type, const WAVEFORMATEX* format)
{
  type->majortype = MEDIATYPE_Audio;
  type->subtype = kAudPlugInPcmSubtype;
  type->formattype = FORMAT_WaveFormatEx;
  type->bTemporalCompression = FALSE;
  type->bFixedSizeSamples = TRUE;
  type->lSampleSize = format->nBlockAlign;
  // cbSize extends the block that is passed on, so it must be set before this point.
  return type->SetFormat(format, sizeof(WAVEFORMATEX) + format->cbSize);
}

HRESULT InitMediaType(int channels, CDsMediaType* type, WAVEFORMATEX* format)
{
  const long rate = CAudTransport::GetSampleRate();
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = static_cast<WORD>(channels);
  format->nSamplesPerSec = static_cast<DWORD>(rate);
  format->wBitsPerSample = 16;
  format->cbSize = 0;
  format->nBlockAlign = static_cast<WORD>(2 * channels);
  // Two channels at 44100 Hz give 4-byte blocks and 176400 bytes per second.
  format->nAvgBytesPerSec = format->nBlockAlign * static_cast<DWORD>(rate);
  return GetMediaType(type, format);
}
