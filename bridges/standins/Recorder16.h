// The recorder: a stand-in of a 16-bit core that logs every routine number
// and parameter word it is called with and answers scripted results. Tests
// reach it through these exports (GetProcAddress on the module the thunk
// layer loaded).
#pragma once

#include <cstdint>

struct RecordedCall
{
    unsigned routine;
    unsigned count;
    uint16_t words[16];
    // What lay at the peeked 16:16 address when the call came (see
    // RecorderPeek), peekedBytes of it; 0 bytes when it did not map.
    unsigned peekedBytes;
    uint8_t peeked[32];
};

extern "C" {
typedef void (*RecorderClearProc)();
// The DX:AX a routine answers from now on (0 until set).
typedef void (*RecorderAnswerProc)(unsigned routine, uint32_t dxax);
// At each call of routine, the 16:16 address in words word and word + 1
// is read (bytes of it, at most 32) into the call's record.
typedef void (*RecorderPeekProc)(unsigned routine, unsigned word, unsigned bytes);
// At each call of routine, value is written at offset of the 16:16
// address in words word and word + 1 (after the peek).
typedef void (*RecorderPokeProc)(unsigned routine, unsigned word, unsigned offset, uint32_t value);
typedef unsigned (*RecorderCountProc)();
typedef bool (*RecorderCallProc)(unsigned index, RecordedCall* call);
}
