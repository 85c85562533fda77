// The output file this encoder writes: a container of the project's own
// design, all values little-endian.
//
//   offset  size  field
//   0       8     magic "VLWCAST1"
//   8       4     header size in bytes (where the samples start)
//   12      2     flavor index
//   14      2     flags: bit 0 perfect play, bit 1 selective record
//   16      48    flavor name, zero-padded (cut to 47 characters)
//   64      4     samples per second
//   68      2     channels of the samples
//   70      2     bits per sample (16)
//   72      4     sample frames (per channel) that follow
//   76      -     title, author, copyright: each a 16-bit length and the text
//   header  -     the 16-bit samples, interleaved as fed
//
// The sample-frame count is written when the encode is done; a file left
// with 0 there was never completed.
#pragma once
#include <cstdint>

namespace raenc {

constexpr char kContainerMagic[8] = {'V', 'L', 'W', 'C', 'A', 'S', 'T', '1'};
constexpr uint32_t kFlavorNameField = 48;
constexpr uint32_t kFixedHeaderSize = 76;
constexpr uint32_t kFramesOffset = 72;
constexpr uint16_t kFlagPerfectPlayBit = 1;
constexpr uint16_t kFlagSelectiveRecordBit = 2;

} // namespace raenc
