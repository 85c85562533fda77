// The thunk description that Bridge16.DLL and the 16-bit sequencer core
// VLWSEQ16.DLL share: the records' names, the checksum both records carry
// and the number of routines.
#pragma once

#include <cstdint>

namespace seqthunk {

const char kLibrary16[] = "VLWSEQ16.DLL";
const char kLibrary32[] = "Bridge16.DLL";
const char kRecord16[] = "thk_ThunkData16";
const uint32_t kChecksum = 0x5EC0A16Du;
const unsigned kRoutines = 80;

#pragma pack(push, 1)
// The 16-bit MIDI header that the R parameters carry: two pointers and
// four 32-bit values, 28 bytes.
struct MidiHeader16
{
    uint32_t data;
    uint32_t values[4];
    uint32_t link;
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(MidiHeader16) == 28, "the 16-bit MIDI header");

} // namespace seqthunk
