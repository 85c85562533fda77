// Sizing the buffers of a run.
#include "audio/mmdriver/device/BufferSizing.h"

#include <algorithm>

// Settles the sub-buffer length S first and derives the mix block, header and input sizes from it.
// Each branch sets S, blockBytes and K, and the shared tail computes the rest; out is written only
// on success. Units differ: S and D count samples, blockBytes counts bytes of 16-bit mono, and
// samples times F gives device bytes.
HRESULT ComputeBufferSizes(const BufferSizingInput& in, BufferSizes* out)
{
  if (!out || in.rate <= 0 || in.frameBytes <= 0)
    return E_FAIL;
  const long R = in.rate;
  const long F = in.frameBytes;
  const long D = std::max(1L, in.dmaSamples);
  const long P = in.pageBytes;
  const long C = std::min(R & ~1L, kMaxDeviceBufferBytes);
  long S;
  long blockBytes;
  int K;

  if (in.lowLatency) {
    S = std::max(1L, static_cast<long>(static_cast<long long>(R) * in.queueMs / 1000));
    // Rounds up to whole DMA blocks: 2205 samples with D 256 become 2304.
    S = (S + D - 1) / D * D;
    K = 2;
    if (S * F > kMaxDeviceBufferBytes) {
      // Sub-buffers of whole DMA blocks that fit a device buffer; more of
      // them make up the queue.
      const long shorter = D * (kMaxDeviceBufferBytes / (D * F));
      if (shorter <= 0)
        return E_FAIL;
      // With D 1024 and F 4, 31744 samples exceed the limit, so shorter is 15360 and K becomes 3.
      K = static_cast<int>((S + shorter - 1) / shorter);
      S = shorter;
    }
    long U = 2 * S;
    if (U == 0)
      return E_FAIL;
    if (U < P && P % U == 0)
      U = P;
    blockBytes = U * (C / U);
    if (blockBytes == 0)
      blockBytes = std::min(U, C);
    // Takes off whole units until the block fits a device buffer at the real frame size: with U
    // 4608 and F 4, 41472 goes down to 32256.
    if (U < blockBytes)
      while (blockBytes * F / 2 > kMaxDeviceBufferBytes && blockBytes > U)
        blockBytes -= U;
  } else {
    long c = D * F;
    if (P / 2 > D && (P / 2) % D == 0)
      c = (P / 2) * F;
    long h = c * (kMaxDeviceBufferBytes / c);
    if (h == 0)
      h = std::min(c, kMaxDeviceBufferBytes);
    S = h / F;
    blockBytes = 2 * S;
    K = in.waveOutBuffers - 1;
  }
  if (S <= 0)
    return E_FAIL;

  BufferSizes sizes = {};
  sizes.subBufferSamples = S;
  sizes.headersPerOutput = K;
  sizes.scrubSamples = static_cast<long>(static_cast<long long>(R) * in.scrubMs / 1000);
  long N = blockBytes / (2 * S);
  if (N == 0) {
    N = 1;
    blockBytes = S * F;
  }
  sizes.blockBytes = blockBytes;
  sizes.subBuffersPerBlock = static_cast<int>(N);
  sizes.mixBlocks = in.lowLatency ? 4 : in.waveOutBuffers;
  sizes.slipLimit = (blockBytes / 2) * 10 / 100;
  // Leaves room for a sub-buffer lengthened by the full slip limit, or for the scrub sound when
  // that is longer.
  sizes.outputHeaderBytes =
      std::max(sizes.scrubSamples * F, (S + sizes.slipLimit) * F);
  sizes.inputBufferBytes = (blockBytes / 2 + sizes.slipLimit) * F;
  *out = sizes;
  return S_OK;
}
