// The multimedia services the engine calls beyond the clock: a system with
// no media devices and no compression drivers beyond the built-in PCM
// conversion.
#include <mmsystem.h>
#include <msacm.h>

#include <cstdint>
#include <cstring>
#include <new>

// Every command gets the same refusal. The answer is emptied first so that a caller who ignores
// the error does not read stale text.
MMRESULT mciSendStringA(LPCSTR, LPSTR answer, UINT answerSize, HWND)
{
    if (answer && answerSize > 0)
        answer[0] = '\0';
    return MCIERR_DEVICE_NOT_INSTALLED;
}

// The PCM conversion: 8-bit (unsigned) or 16-bit samples, one or two
// channels, at one rate. Stereo to mono takes the mean of the two sides.
namespace {

// The state behind an HACMSTREAM: only the two sample layouts, fixed at acmStreamOpen. A frame is
// one sample for each channel, so 16-bit stereo takes 16 / 8 * 2 = 4 bytes. No audio is carried
// over between conversions.
struct PcmStream
{
    WORD sourceBits, sourceChannels, destBits, destChannels;
    DWORD SourceFrameBytes() const { return sourceBits / 8u * sourceChannels; }
    DWORD DestFrameBytes() const { return destBits / 8u * destChannels; }
};

// Accepting only 8 or 16 bits and one or two channels keeps the frame sizes between 1 and 4, so
// later divisions by them cannot hit zero. The block alignment must agree because the conversion
// steps by the computed frame size. Null is refused.
bool IsPlainPcm(const WAVEFORMATEX* format)
{
    return format && format->wFormatTag == WAVE_FORMAT_PCM &&
           (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
           (format->nChannels == 1 || format->nChannels == 2) && format->nSamplesPerSec > 0 &&
           format->nBlockAlign == format->wBitsPerSample / 8 * format->nChannels;
}

PcmStream* StreamOf(HACMSTREAM stream)
{
    return reinterpret_cast<PcmStream*>(stream);
}

int ReadSample(const BYTE* frame, WORD bits, int channel)
{
    // 8-bit samples are centred on 128 and scaled to the 16-bit range: 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512.
    if (bits == 8)
        return (frame[channel] - 128) * 256;
    int16_t value;
    // Copied bytewise because the caller's buffer need not be aligned for 16-bit access.
    std::memcpy(&value, frame + 2 * channel, sizeof value);
    return value;
}

void WriteSample(BYTE* frame, WORD bits, int channel, int value)
{
    if (bits == 8) {
        // The reverse of the scaling in ReadSample, dropping the low eight bits: -32768 gives 0, 0
        // gives 128 and 32767 gives 255.
        frame[channel] = static_cast<BYTE>((value >> 8) + 128);
        return;
    }
    const int16_t sample = static_cast<int16_t>(value);
    std::memcpy(frame + 2 * channel, &sample, sizeof sample);
}

} // namespace

MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER, LPWAVEFORMATEX source, LPWAVEFORMATEX dest,
                       LPVOID filter, DWORD_PTR, DWORD_PTR, DWORD)
{
    if (!stream)
        return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    // Nothing here resamples, so the two rates must be equal; filters are refused too. The stream
    // was already set to null, so a failed open leaves no stale handle.
    if (filter || !IsPlainPcm(source) || !IsPlainPcm(dest) || source->nSamplesPerSec != dest->nSamplesPerSec)
        return ACMERR_NOTPOSSIBLE;
    // The non-throwing form lets a failed allocation come back as MMSYSERR_NOMEM. The stream
    // belongs to the caller until acmStreamClose deletes it.
    PcmStream* pcm = new (std::nothrow)
        PcmStream{source->wBitsPerSample, source->nChannels, dest->wBitsPerSample, dest->nChannels};
    if (!pcm)
        return MMSYSERR_NOMEM;
    *stream = reinterpret_cast<HACMSTREAM>(pcm);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    delete StreamOf(stream);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags)
{
    const PcmStream* pcm = StreamOf(stream);
    if (!pcm)
        return MMSYSERR_INVALHANDLE;
    if (!output)
        return MMSYSERR_INVALPARAM;
    // By default the input counts source bytes and the answer destination bytes; the flag swaps
    // the two.
    const bool fromDest = (flags & ACM_STREAMSIZEF_DESTINATION) != 0;
    const DWORD inFrame = fromDest ? pcm->DestFrameBytes() : pcm->SourceFrameBytes();
    const DWORD outFrame = fromDest ? pcm->SourceFrameBytes() : pcm->DestFrameBytes();
    // Partial frames are dropped: 4003 bytes of 16-bit stereo are 1000 frames, or 1000 bytes as
    // 8-bit mono. The product is 64-bit because the size can grow fourfold, from 8-bit mono to
    // 16-bit stereo, and exceed a DWORD.
    const unsigned long long bytes = static_cast<unsigned long long>(input / inFrame) * outFrame;
    if (bytes > 0xFFFFFFFFull)
        return MMSYSERR_INVALPARAM;
    *output = static_cast<DWORD>(bytes);
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    // Preparing only checks the header and records nothing in it; acmStreamConvert checks the
    // pointers again itself.
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER) || !header->pbSrc || !header->pbDst)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    return header ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD)
{
    const PcmStream* pcm = StreamOf(stream);
    if (!pcm)
        return MMSYSERR_INVALHANDLE;
    if (!header || !header->pbSrc || !header->pbDst)
        return MMSYSERR_INVALPARAM;
    // Whole frames only, as many as both buffers hold.
    const DWORD sourceFrame = pcm->SourceFrameBytes();
    const DWORD destFrame = pcm->DestFrameBytes();
    DWORD frames = header->cbSrcLength / sourceFrame;
    if (header->cbDstLength / destFrame < frames)
        frames = header->cbDstLength / destFrame;
    for (DWORD i = 0; i < frames; ++i) {
        const BYTE* in = header->pbSrc + i * sourceFrame;
        BYTE* out = header->pbDst + i * destFrame;
        const int left = ReadSample(in, pcm->sourceBits, 0);
        // Mono input is used for both sides, so stereo output gets two equal channels and the mean
        // for mono output is the sample itself.
        const int right = pcm->sourceChannels == 2 ? ReadSample(in, pcm->sourceBits, 1) : left;
        if (pcm->destChannels == 1) {
            // The sum is an int, so two 16-bit samples cannot overflow it, and the mean is back
            // within 16 bits.
            WriteSample(out, pcm->destBits, 0, (left + right) / 2);
        } else {
            WriteSample(out, pcm->destBits, 0, left);
            WriteSample(out, pcm->destBits, 1, right);
        }
    }
    // The used lengths tell the caller where to resume: 10 source bytes of 16-bit stereo, with
    // enough room in the destination, convert 2 frames and report 8 used.
    header->cbSrcLengthUsed = frames * sourceFrame;
    header->cbDstLengthUsed = frames * destFrame;
    return MMSYSERR_NOERROR;
}
