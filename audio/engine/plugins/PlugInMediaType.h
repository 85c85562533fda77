// The one media type the engine's plug-in filters speak: 16-bit PCM audio,
// 1 or 2 interleaved channels, described by a WAVEFORMATEX block.
#pragma once

#include "audio/engine/AudApi.h"
#include "platform/dshow/DsMediaType.h"

// The PCM audio subtype the engine's filters offer.
// {E436EB8A-524F-11CE-9F53-0020AF0BA770}
inline const GUID kAudPlugInPcmSubtype = {0xE436EB8A, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

// S_OK for audio with a format block, no temporal compression, fixed-size
// samples, format tag 1 and 16 bits per sample; E_INVALIDARG otherwise.
// Channel count and rate play no part.
VLWAUD_API HRESULT CheckMediaType(const CDsMediaType* type);
// Makes type the audio type of format (its extra bytes included).
VLWAUD_API HRESULT GetMediaType(CDsMediaType* type, const WAVEFORMATEX* format);
// Fills format for channels at the engine's rate and type from it.
VLWAUD_API HRESULT InitMediaType(int channels, CDsMediaType* type, WAVEFORMATEX* format);
