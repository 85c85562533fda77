// Sizing a run's buffers in both ways of mixing.
#include <gtest/gtest.h>

#include "audio/mmdriver/device/BufferSizing.h"

namespace {

BufferSizingInput Stereo44(long dma, int lowLatency)
{
  BufferSizingInput in = {};
  in.rate = 44100;
  in.frameBytes = 4;
  in.dmaSamples = dma;
  in.pageBytes = 4096;
  in.lowLatency = lowLatency;
  in.queueMs = 40;
  in.waveOutBuffers = 8;
  in.scrubMs = 100;
  return in;
}

TEST(MMBufferSizing, NormalMixingWithDmaBlocksOf1024Samples)
{
  BufferSizes s;
  ASSERT_EQ(S_OK, ComputeBufferSizes(Stereo44(1024, 0), &s));
  EXPECT_EQ(14336, s.subBufferSamples);
  EXPECT_EQ(28672, s.blockBytes);
  EXPECT_EQ(1, s.subBuffersPerBlock);
  EXPECT_EQ(7, s.headersPerOutput);
  EXPECT_EQ(8, s.mixBlocks);
  EXPECT_EQ(1433, s.slipLimit);
  EXPECT_EQ(63076, s.outputHeaderBytes);
  EXPECT_EQ(4410, s.scrubSamples);
  EXPECT_EQ((14336 + 1433) * 4, s.inputBufferBytes);
}

TEST(MMBufferSizing, LowLatencyMixingShortensTheBlockToFitTheDevice)
{
  BufferSizes s;
  ASSERT_EQ(S_OK, ComputeBufferSizes(Stereo44(256, 1), &s));
  EXPECT_EQ(1792, s.subBufferSamples);
  EXPECT_EQ(2, s.headersPerOutput);
  EXPECT_EQ(32256, s.blockBytes);  // 3584 x 9: 32256 x 4 / 2 = 64512
  EXPECT_EQ(9, s.subBuffersPerBlock);
  EXPECT_EQ(4, s.mixBlocks);
  EXPECT_EQ(1612, s.slipLimit);
  // The scrub length (100 ms) is longer than a sub-buffer and its slip.
  EXPECT_EQ(4410 * 4, s.outputHeaderBytes);
  EXPECT_EQ((16128 + 1612) * 4, s.inputBufferBytes);
}

struct SizingCase
{
  const char* what;
  long rate;
  int frameBytes;
  long dma;
  int lowLatency;
  long queueMs;
  long S;
  int K;
  long blockBytes;
  int N;
};

TEST(MMBufferSizing, OtherShapes)
{
  const SizingCase cases[] = {
    // Mono: a DMA block of 2048 samples is already half a page or more.
    {"mono normal", 22050, 2, 2048, 0, 0, 30720, 7, 61440, 1},
    // A long queue in low latency: sub-buffers of whole DMA blocks that fit
    // a device buffer, more headers.
    {"long queue", 48000, 4, 1000, 1, 500, 16000, 2, 32000, 1},
    // A DMA block larger than a device buffer still gives one sub-buffer.
    {"huge dma", 44100, 4, 20000, 0, 0, 16128, 7, 32256, 1},
    // 2S below a page that divides it: the mix block takes a page.
    {"small U", 11025, 2, 256, 1, 10, 256, 2, 8192, 16},
  };
  for (const SizingCase& c : cases) {
    BufferSizingInput in = Stereo44(c.dma, c.lowLatency);
    in.rate = c.rate;
    in.frameBytes = c.frameBytes;
    in.queueMs = c.queueMs;
    BufferSizes s;
    ASSERT_EQ(S_OK, ComputeBufferSizes(in, &s)) << c.what;
    EXPECT_EQ(c.S, s.subBufferSamples) << c.what;
    EXPECT_EQ(c.K, s.headersPerOutput) << c.what;
    EXPECT_EQ(c.blockBytes, s.blockBytes) << c.what;
    EXPECT_EQ(c.N, s.subBuffersPerBlock) << c.what;
  }
}

TEST(MMBufferSizing, NoRateGivesNoSizes)
{
  BufferSizingInput in = Stereo44(1024, 0);
  in.rate = 0;
  BufferSizes s;
  EXPECT_EQ(E_FAIL, ComputeBufferSizes(in, &s));
}

} // namespace
