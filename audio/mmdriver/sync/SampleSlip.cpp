// The slip routines. Integer arithmetic only: they run on the time-critical
// streaming thread for every sub-buffer that slips. Right shifts of signed
// values are arithmetic, so every division rounds towards minus infinity.
#include "audio/mmdriver/sync/SampleSlip.h"

#include <cstring>

namespace {

// The two channels of a stereo frame and back.
inline int32_t Left(uint32_t frame) { return static_cast<int16_t>(frame & 0xFFFFu); }
inline int32_t Right(uint32_t frame) { return static_cast<int16_t>(frame >> 16); }
// Each half is cut to 16 bits before it is widened. Without that, a negative left sample would
// extend its sign into the right half: left -1 must give 0x0000FFFF, not 0xFFFFFFFF.
inline uint32_t Frame(int32_t left, int32_t right)
{
  return (static_cast<uint32_t>(static_cast<uint16_t>(right)) << 16) |
         static_cast<uint16_t>(left);
}

// Eighths between two samples: ((8 - f) a + f b) / 8.
inline int32_t Eighths(int32_t a, int32_t b, int f)
{
  // The weights add up to eight, so for f from 0 to 7 the result stays between a and b and the
  // casts back to 16 bits lose nothing.
  return ((8 - f) * a + f * b) >> 3;
}

struct MonoFrames
{
  typedef int16_t Type;
  static Type Between(Type a, Type b, int f) { return static_cast<Type>(Eighths(a, b, f)); }
  static Type Lerp(Type a, Type b, int64_t fraction)
  {
    // The difference of two samples takes up to 17 bits with its sign and the fraction 24 more, so
    // the product needs 64 bits.
    return static_cast<Type>(a + ((static_cast<int64_t>(b - a) * fraction) >> 24));
  }
};

// The channels are interpolated apart, because arithmetic on the packed word would carry from left
// into right.
struct StereoFrames
{
  typedef uint32_t Type;
  static Type Between(Type a, Type b, int f)
  {
    return Frame(Eighths(Left(a), Left(b), f), Eighths(Right(a), Right(b), f));
  }
  static Type Lerp(Type a, Type b, int64_t fraction)
  {
    const int32_t l = Left(a) + static_cast<int32_t>(
                                    (static_cast<int64_t>(Left(b) - Left(a)) * fraction) >> 24);
    const int32_t r = Right(a) + static_cast<int32_t>(
                                     (static_cast<int64_t>(Right(b) - Right(a)) * fraction) >> 24);
    return Frame(l, r);
  }
};

// Tied to the shift by three in Eighths and to the steps 7j and 9j in the ramps; it cannot be
// changed alone.
const long kRamp = 8;

template <class F>
void Resample(typename F::Type* x, long len, long n)
{
  const long out = len + n;
  // Dropping all len frames or more leaves the buffer as it is.
  if (len < 1 || out < 1 || n == 0)
    return;
  // 8.24 fixed point, computed once per call.
  const uint32_t step =
      static_cast<uint32_t>(static_cast<double>(len) / static_cast<double>(out) * 16777216.0);
  // Reads the source at position k * len / out. With len 4 and n 4 the step is one half: k = 5
  // reads 2.5, midway between x[2] and x[3].
  auto value = [&](long k) {
    const uint64_t at = static_cast<uint64_t>(k) * step;
    const long i = static_cast<long>(at >> 24);
    const int64_t fraction = static_cast<int64_t>(at & 0xFFFFFFu);
    // From the last source frame on there is no right neighbour, so that frame is held: in the
    // same example k = 6 and k = 7 both give x[3].
    if (i + 1 >= len)
      return x[len - 1];
    return F::Lerp(x[i], x[i + 1], fraction);
  };
  if (n > 0) {
    // Longer: from the last frame back, each reading only frames before it.
    for (long k = out - 1; k >= 0; --k)
      x[k] = value(k);
  } else {
    // Shortening makes the step at least one frame, so each read lies at k or beyond, where
    // nothing has been written yet.
    for (long k = 0; k < out; ++k)
      x[k] = value(k);
  }
}

template <class F>
void Insert(typename F::Type* x, long len, long n)
{
  if (n <= 0 || len < 1)
    return;
  // With n above len this is 0, which also ends in the resampling branch. For len 100 and n 13 it
  // is 7, one short of a ramp.
  const long segment = len / n;
  if (segment < kRamp) {
    Resample<F>(x, len, n);
    return;
  }
  const long base = len - n * segment;  // frames before the segments stay
  // Segments go last first, since each moves up by k frames into the place of the next. With len
  // 100 and n 3, segment is 33 and base 1: the starts 67, 34 and 1 become 69, 35 and 1, and the
  // result ends at frame 102.
  for (long k = n - 1; k >= 0; --k) {
    typename F::Type* from = x + base + k * segment;
    typename F::Type* to = from + k;
    if (k)
      std::memmove(to, from, segment * sizeof(typename F::Type));
    // The last eight frames x0..x7 become nine at positions 7j/8.
    typename F::Type* ramp = to + segment - kRamp;
    typename F::Type last[kRamp];
    // The ramp is written over its own source, so the eight frames are read from a copy.
    std::memcpy(last, ramp, sizeof last);
    for (int j = 0; j <= kRamp; ++j) {
      const int at = 7 * j;
      const int i = at >> 3;
      // j = 1 gives (x0 + 7 x1) / 8. The ends keep x0 and x7 exactly, so the ramp joins its
      // neighbours without a step; at j = 8 i is 7 and last[i + 1] would lie outside the copy.
      ramp[j] = i + 1 < kRamp ? F::Between(last[i], last[i + 1], at & 7) : last[kRamp - 1];
    }
  }
}

template <class F>
void Drop(typename F::Type* x, long len, long n)
{
  const long count = -n;
  if (count <= 0 || len < 1)
    return;
  const long segment = len / count;
  if (segment < kRamp) {
    Resample<F>(x, len, n);
    return;
  }
  const long base = len - count * segment;
  // Ascending here, because segments move down into room that earlier ones have given up. With len
  // 100 and n -3 the starts 1, 34 and 67 become 1, 33 and 65, leaving 97 frames.
  for (long k = 0; k < count; ++k) {
    typename F::Type* from = x + base + k * segment;
    typename F::Type* to = x + base + k * (segment - 1);
    // The last eight frames q0..q7 become seven at positions (1 + 9j)/8.
    typename F::Type* ramp = from + segment - kRamp;
    typename F::Type last[kRamp];
    std::memcpy(last, ramp, sizeof last);
    for (int j = 0; j < kRamp - 1; ++j) {
      const int at = 1 + 9 * j;
      // From (7 q0 + q1) / 8 at j = 0 to (q6 + 7 q7) / 8 at j = 6. The highest index read is 7, so
      // no end case is needed.
      ramp[j] = F::Between(last[at >> 3], last[(at >> 3) + 1], at & 7);
    }
    // The move comes after the ramp, which is built at the segment's old place; only segment - 1
    // frames are taken along.
    if (k)
      std::memmove(to, from, (segment - 1) * sizeof(typename F::Type));
  }
}

} // namespace

extern "C" {

void SlipInsertMono(void* frames, long len, long n)
{
  Insert<MonoFrames>(static_cast<int16_t*>(frames), len, n);
}

void SlipDropMono(void* frames, long len, long n)
{
  Drop<MonoFrames>(static_cast<int16_t*>(frames), len, n);
}

void SlipInsertStereo(void* frames, long len, long n)
{
  Insert<StereoFrames>(static_cast<uint32_t*>(frames), len, n);
}

void SlipDropStereo(void* frames, long len, long n)
{
  Drop<StereoFrames>(static_cast<uint32_t*>(frames), len, n);
}

void SlipResampleMono(void* frames, long len, long n)
{
  Resample<MonoFrames>(static_cast<int16_t*>(frames), len, n);
}

void SlipResampleStereo(void* frames, long len, long n)
{
  Resample<StereoFrames>(static_cast<uint32_t*>(frames), len, n);
}

} // extern "C"

// Filled by position in the order of the struct's fields. All four share one type, so the compiler
// would not notice two swapped entries.
const SlipRoutineTable kDropInsertSlip = {SlipInsertMono, SlipDropMono, SlipInsertStereo,
                                          SlipDropStereo};
const SlipRoutineTable kResampleSlip = {SlipResampleMono, SlipResampleMono, SlipResampleStereo,
                                        SlipResampleStereo};

const SlipRoutineTable* SlipTableOfMode(int smpteMode)
{
  if (smpteMode == 1)
    return &kDropInsertSlip;
  if (smpteMode == 2)
    return &kResampleSlip;
  return nullptr;
}

void ApplySlip(const SlipRoutineTable* table, void* frames, long len, long n, bool stereo)
{
  // The null that SlipTableOfMode returns for other modes may be passed straight in and means no
  // slip.
  if (!table || !frames || n == 0 || len < 1)
    return;
  // The sign must choose the routine: Insert ignores a negative n and Drop a positive one.
  SlipRoutine routine = stereo ? (n > 0 ? table->insertStereo : table->dropStereo)
                               : (n > 0 ? table->insertMono : table->dropMono);
  routine(frames, len, n);
}
