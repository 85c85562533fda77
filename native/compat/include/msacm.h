// The audio compression manager's stream calls the engine's wave import
// makes. The native program has no compression drivers, only the built-in
// PCM conversion between 8 and 16 bits and mono and stereo at one rate; any
// other stream does not open (ACMERR_NOTPOSSIBLE).
#pragma once

#include <windows.h>
#include <mmsystem.h>

typedef struct HACMSTREAM__* HACMSTREAM;
typedef struct HACMDRIVER__* HACMDRIVER;

#define ACMERR_BASE 512
#define ACMERR_NOTPOSSIBLE (ACMERR_BASE + 0)

#define ACM_STREAMOPENF_NONREALTIME 0x00000004UL
#define ACM_STREAMSIZEF_SOURCE 0x00000000UL
#define ACM_STREAMSIZEF_DESTINATION 0x00000001UL
#define ACM_STREAMCONVERTF_BLOCKALIGN 0x00000004UL
#define ACM_STREAMCONVERTF_START 0x00000010UL
#define ACM_STREAMCONVERTF_END 0x00000020UL

// One conversion's source and destination buffers.
typedef struct tACMSTREAMHEADER {
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    LPBYTE pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    LPBYTE pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
} ACMSTREAMHEADER, *LPACMSTREAMHEADER;

MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, LPWAVEFORMATEX source, LPWAVEFORMATEX dest,
                       LPVOID filter, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
