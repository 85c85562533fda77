// Voice summing of the mixer (WaveMix_Stereo, WaveMix_Mono): the level and
// pan arithmetic, clamping and wrapping, block edges and odd lengths against
// a per-sample model written from the rules, silence, and mixing in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "audio/engine/mixing/MixLevels.h"
#include "audio/engine/mixing/WaveMix.h"

namespace {

// Voice buffers laid out as a mixer lays them out: one every stride bytes.
class VoiceBank
{
public:
    // Samples and level entries start at zero, with eight spare samples after the last voice. The
    // number of voices must not exceed kWaveMixMaxVoices, the size of the level table.
    VoiceBank(int nVoices, int samplesPerVoice)
        : m_nVoices(nVoices), m_samples(samplesPerVoice),
          m_memory(static_cast<size_t>(nVoices) * samplesPerVoice + 8, 0), m_levels()
    {
    }
    // The pointer stays valid for the bank's life because the memory is never resized. The voice
    // number is not checked.
    int16_t* Voice(int v) { return m_memory.data() + static_cast<size_t>(v) * m_samples; }
    void SetLevel(int v, int level, int pan) { m_levels[v] = MakeMixLevelEntry(level, pan); }
    uint32_t Level(int v) const { return m_levels[v]; }

    // The record of a call mixing samples [start, start + count).
    WaveMix Record(void* out, int start, int count, bool clip)
    {
        // Fields not set below stay zero. The record points into the bank's samples and levels, so
        // the bank must outlive it, and a later SetLevel shows through it.
        WaveMix mix = WaveMix();
        mix.nSamples = count;
        // The stride is in bytes, two for each sample.
        mix.voiceStride = m_samples * 2;
        // The read pointer is the last sample of the last voice, since voices and samples are
        // walked from the end. With 9 voices of 1200 samples, start 37 and count 1000 it is sample
        // 1036 of voice 8. A count of 0 would put it one before the start.
        mix.pRead = Voice(m_nVoices - 1) + start + count - 1;
        mix.pOut = out;
        mix.nVoices = m_nVoices;
        // Set to 1 beforehand so that a test can see the mix clear it.
        mix.bChanged = 1;
        mix.bClip = clip ? 1 : 0;
        mix.pLevels = m_levels;
        return mix;
    }

private:
    int m_nVoices;
    int m_samples;
    std::vector<int16_t> m_memory;
    uint32_t m_levels[kWaveMixMaxVoices];
};

// Rounds toward minus infinity where plain division truncates toward zero; b must be positive.
// -9000 / 2048 becomes -(11047 / 2048) = -5, while 9000 / 2048 stays 4.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// g(level) x 32768 and f(distance) x 2048, straight from the scales.
int64_t LevelOver32768(int level)
{
    if (level == 0)
        return 0;
    // The bottom steps are linear, and the octave formula below takes over at 7, where both would
    // give 8.
    if (level < 7)
        return level + 1;
    // Eight steps make an octave: the remainder picks 8 to 15 and the quotient the doubling. Level
    // 103 gives 8 << 12 = 32768, which is unity, and level 127 gives 8 << 15, eight times that.
    return (8 + (level - 7) % 8) * (int64_t(1) << ((level - 7) / 8));
}
// The distance runs from 0 at the edge to 64 at the centre, with the same octave steps as the
// levels: 1 gives 9, 56 gives 1024 and 64 gives 8 << 8 = 2048, the whole.
int64_t PanOver2048(int d) { return d == 0 ? 0 : (8 + d % 8) * (int64_t(1) << (d / 8)); }

// With clip the sum saturates; without it only the low 16 bits are kept and read as signed, so
// 40000 becomes -25536.
int32_t Fit16(int64_t sum, bool clip)
{
    if (clip)
        return sum > 32767 ? 32767 : (sum < -32768 ? -32768 : static_cast<int32_t>(sum));
    return static_cast<int16_t>(static_cast<uint16_t>(sum & 0xFFFF));
}

// The per-sample rule: one (left, right) pair, or the mono sample as left.
void ModelMix(VoiceBank& bank, int nVoices, int start, int count, bool stereo, bool clip,
              std::vector<int32_t>& left, std::vector<int32_t>& right)
{
    left.assign(count, 0);
    right.assign(count, 0);
    for (int t = 0; t < count; ++t) {
        // The voices are added in 64 bits and fitted to 16 only once, after the last voice, so a
        // loud voice can still be cancelled by a later one.
        int64_t l = 0, r = 0;
        for (int v = 0; v < nVoices; ++v) {
            const int level = MixEntryLevel(bank.Level(v));
            const int pan = MixEntryPan(bank.Level(v));
            // Each voice is rounded down here, before the pan share is taken and before summing.
            // Combining the two gains into one factor would give other samples.
            const int64_t c = FloorDiv(bank.Voice(v)[start + t] * LevelOver32768(level), 32768);
            // Mono takes the levelled voice whole whatever its pan; the right side stays 0.
            if (!stereo) {
                l += c;
            } else if (pan == 64) {
                l += c;
                r += c;
            } else if (pan < 64) {
                // The side the voice leans to keeps it whole, and only the far side is reduced, by
                // the distance from its edge.
                l += c;
                r += FloorDiv(c * PanOver2048(pan), 2048);
            } else {
                r += c;
                // Right of the centre the distance is 128 - pan, so 126 gives 2 and a share of
                // 10/2048. Pan 127 would still give 1 and 9/2048, so the hard right is made silent
                // on the left by its own case.
                l += pan == 127 ? 0 : FloorDiv(c * PanOver2048(128 - pan), 2048);
            }
        }
        left[t] = Fit16(l, clip);
        right[t] = Fit16(r, clip);
    }
}

// The int16_t casts bring back the sign that packing into the frame removed.
int32_t LeftOf(uint32_t frame) { return static_cast<int16_t>(frame & 0xFFFF); }
int32_t RightOf(uint32_t frame) { return static_cast<int16_t>(frame >> 16); }

struct OneVoiceCase
{
    const char* what;
    int level, pan, sample, clip;
    int32_t left, right;
};

TEST(MixingVoices, OneVoiceLevelAndPan)
{
    // Negative samples show the rounding: -1 at level 1 stays -1, and -1000 at pan 1 gives -5 on
    // the right where +1000 gives 4. In the case at level 95 and pan 1, 999 is first halved to
    // 499, and only then does 499 x 9 / 2048 give 2.
    const OneVoiceCase cases[] = {
        { "unity centre", 103, 64, 1000, 1, 1000, 1000 },
        { "half", 95, 64, 1000, 1, 500, 500 },
        { "top clamps", 127, 64, 5000, 1, 32767, 32767 },
        { "top clamps low", 127, 64, -5000, 1, -32768, -32768 },
        { "top wraps unclipped", 127, 64, 5000, 0, -25536, -25536 },
        { "hard left", 103, 0, 1000, 1, 1000, 0 },
        { "hard right", 103, 127, 1000, 1, 0, 1000 },
        { "pan 1", 103, 1, 1000, 1, 1000, 4 },          // 1000 x 9/2048
        { "pan 1 floors down", 103, 1, -1000, 1, -1000, -5 },
        { "pan 126", 103, 126, 1000, 1, 4, 1000 },      // 1000 x 10/2048
        { "pan 96", 103, 96, 1000, 1, 62, 1000 },       // 1000 x 1/16
        { "pan 56 halves", 103, 56, 1000, 1, 1000, 500 },
        { "pan floors after level", 95, 1, 999, 1, 499, 2 },  // 499 x 9/2048
        { "level 0 silent", 0, 64, 30000, 1, 0, 0 },
        { "level 3", 3, 64, 10000, 1, 1, 1 },           // 10000 x 4/32768
        { "level 1 floors", 1, 64, -1, 1, -1, -1 },
        { "level 7", 7, 64, 30000, 1, 7, 7 },           // 30000 / 4096
        { "full scale", 103, 64, -32768, 1, -32768, -32768 },
    };
    for (const OneVoiceCase& c : cases) {
        VoiceBank bank(1, 1);
        bank.Voice(0)[0] = static_cast<int16_t>(c.sample);
        bank.SetLevel(0, c.level, c.pan);
        // A frame that is not zero beforehand shows that silent cases are really written.
        uint32_t frame = 0xDEADBEEF;
        WaveMix mix = bank.Record(&frame, 0, 1, c.clip != 0);
        WaveMix_Stereo(&mix);
        EXPECT_EQ(c.left, LeftOf(frame)) << c.what;
        EXPECT_EQ(c.right, RightOf(frame)) << c.what;
        EXPECT_EQ(0, mix.bChanged) << c.what;
    }
}

struct TwoVoiceMixCase
{
    const char* what;
    int sample0, sample1, clip;
    int32_t sum;
};

TEST(MixingVoices, TwoVoicesClampOrWrap)
{
    // Both voices are at unity and centre, so left, right and mono must agree. 16384 + 16383
    // reaches 32767 exactly and must pass the clamp unchanged.
    const TwoVoiceMixCase cases[] = {
        { "clamped high", 20000, 20000, 1, 32767 },
        { "wrapped high", 20000, 20000, 0, -25536 },
        { "clamped low", -20000, -20000, 1, -32768 },
        { "wrapped low", -20000, -20000, 0, 25536 },
        { "cancel", 12345, -12345, 1, 0 },
        { "exactly full", 16384, 16383, 1, 32767 },
    };
    for (const TwoVoiceMixCase& c : cases) {
        VoiceBank bank(2, 1);
        bank.Voice(0)[0] = static_cast<int16_t>(c.sample0);
        bank.Voice(1)[0] = static_cast<int16_t>(c.sample1);
        bank.SetLevel(0, 103, 64);
        bank.SetLevel(1, 103, 64);
        uint32_t frame = 0;
        WaveMix stereo = bank.Record(&frame, 0, 1, c.clip != 0);
        WaveMix_Stereo(&stereo);
        EXPECT_EQ(c.sum, LeftOf(frame)) << c.what;
        EXPECT_EQ(c.sum, RightOf(frame)) << c.what;
        int16_t sample = 0;
        WaveMix mono = bank.Record(&sample, 0, 1, c.clip != 0);
        WaveMix_Mono(&mono);
        EXPECT_EQ(c.sum, sample) << c.what;
    }
}

TEST(MixingVoices, MonoIgnoresPan)
{
    VoiceBank bank(2, 1);
    bank.Voice(0)[0] = 1000;
    bank.Voice(1)[0] = 300;
    // The voices sit at opposite hard pans, yet both count: 1000 at unity plus 300 at one half is
    // 1150.
    bank.SetLevel(0, 103, 0);
    bank.SetLevel(1, 95, 127);
    int16_t sample = 0;
    WaveMix mix = bank.Record(&sample, 0, 1, true);
    WaveMix_Mono(&mix);
    EXPECT_EQ(1150, sample);
}

// Many voices, every level and pan, lengths around the block edges and the
// vector width, from an offset inside the buffers: all as the rule says.
TEST(MixingVoices, MatchesPerSampleRuleAtAllLengths)
{
    const int kVoices = 9;
    const int kLength = 1200;
    // The seed is fixed, but how a distribution draws from the generator is up to the standard
    // library, so another library may mix other samples and levels.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> sampleOf(-32768, 32767);
    std::uniform_int_distribution<int> levelOf(0, 127);
    VoiceBank bank(kVoices, kLength);
    for (int v = 0; v < kVoices; ++v) {
        for (int t = 0; t < kLength; ++t)
            bank.Voice(v)[t] = static_cast<int16_t>(sampleOf(random));
        bank.SetLevel(v, levelOf(random), levelOf(random));
    }
    // Three voices are pinned so that the top gain at hard right, unity at the centre and a gain
    // above unity at hard left are covered whatever was drawn.
    bank.SetLevel(0, 127, 127);
    bank.SetLevel(1, 103, 64);
    bank.SetLevel(2, 120, 0);

    const int lengths[] = { 1, 2, 7, 8, 9, 15, 255, 256, 257, 513, 1000 };
    // The longest run ends at 37 + 1000, inside the 1200 samples of a voice.
    const int start = 37;
    for (int count : lengths) {
        for (int stereo = 0; stereo < 2; ++stereo) {
            for (int clip = 0; clip < 2; ++clip) {
                std::vector<int32_t> left, right;
                ModelMix(bank, kVoices, start, count, stereo != 0, clip != 0, left, right);
                // One spare word guards the end. A mono mix fills only half of this memory, so its
                // guard is the 16-bit sample at index count.
                std::vector<uint32_t> out(count + 1, 0xA5A5A5A5u);
                WaveMix mix = bank.Record(out.data(), start, count, clip != 0);
                if (stereo)
                    WaveMix_Stereo(&mix);
                else
                    WaveMix_Mono(&mix);
                // Stops the comparison after three bad samples, so that one fault does not flood
                // the log.
                int bad = 0;
                for (int t = 0; t < count && bad < 3; ++t) {
                    int32_t gotLeft, gotRight;
                    if (stereo) {
                        gotLeft = LeftOf(out[t]);
                        gotRight = RightOf(out[t]);
                    } else {
                        gotLeft = reinterpret_cast<const int16_t*>(out.data())[t];
                        // Mono has no right side; copying the model's value lets one comparison
                        // serve both kinds.
                        gotRight = right[t];
                    }
                    if (gotLeft != left[t] || gotRight != right[t]) {
                        ++bad;
                        ADD_FAILURE() << "count " << count << " stereo " << stereo << " clip " << clip
                                      << " sample " << t << ": " << gotLeft << "," << gotRight
                                      << " expected " << left[t] << "," << right[t];
                    }
                }
                // Nothing beyond the output is touched.
                if (stereo)
                    EXPECT_EQ(0xA5A5A5A5u, out[count]) << count;
                else
                    EXPECT_EQ(int16_t(0xA5A5), reinterpret_cast<const int16_t*>(out.data())[count]) << count;
            }
        }
    }
}

// Every level at every pan, over full-scale and small samples long enough
// for the vector loops: levels at or below unity and above it, centre,
// partly panned and hard-panned voices all give the rule's samples.
TEST(MixingVoices, EveryLevelAtEveryPanMatchesTheRuleAtFullScale)
{
    const int16_t samples[] = { -32768, 32767, -32767, -1, 1, 0, 12345, -12345,
                                32766, -2, 2, -32768, 32767, 255, -256, 7 };
    const int kCount = sizeof samples / sizeof samples[0];
    VoiceBank bank(1, kCount);
    std::copy(samples, samples + kCount, bank.Voice(0));
    // Counted over the whole sweep, so the level and pan loops stop soon after the third failure.
    int bad = 0;
    for (int level = 0; level <= kMixLevelMax && bad < 3; ++level) {
        for (int pan = 0; pan <= kMixPanRight && bad < 3; ++pan) {
            bank.SetLevel(0, level, pan);
            for (int stereo = 0; stereo < 2; ++stereo) {
                std::vector<int32_t> left, right;
                // Clipping is off: above unity a clamp would turn many different wrong sums into
                // the same full-scale value, while wrapping keeps their low bits visible.
                ModelMix(bank, 1, 0, kCount, stereo != 0, false, left, right);
                std::vector<uint32_t> out(kCount, 0);
                WaveMix mix = bank.Record(out.data(), 0, kCount, false);
                if (stereo)
                    WaveMix_Stereo(&mix);
                else
                    WaveMix_Mono(&mix);
                for (int t = 0; t < kCount; ++t) {
                    const int32_t gotLeft = stereo ? LeftOf(out[t]) : reinterpret_cast<const int16_t*>(out.data())[t];
                    const int32_t gotRight = stereo ? RightOf(out[t]) : right[t];
                    if (gotLeft != left[t] || gotRight != right[t]) {
                        ++bad;
                        ADD_FAILURE() << "level " << level << " pan " << pan << " stereo " << stereo
                                      << " sample " << samples[t] << ": " << gotLeft << "," << gotRight
                                      << " expected " << left[t] << "," << right[t];
                        // One bad sample is enough to report this level and pan for stereo or
                        // mono.
                        break;
                    }
                }
            }
        }
    }
}

#if defined(__i386__) && defined(_WIN32)
// Calls fn(arg) with the stack pointer `offset` bytes below a 16-byte
// boundary at the call: a 32-bit Windows thread entry or callback finds its
// stack only 4-byte aligned, while code called from our own frames finds it
// at 16.
extern "C" void MixTestCallAtStackOffset(void (*fn)(void*), void* arg, int offset);
// After the push, fn is at 8(%ebp), arg at 12 and offset at 16. The stack pointer is rounded down
// to 16 bytes and lowered by 32 plus the offset. Without the 32, storing arg could land on the
// saved %ebp when the offset is 0. The callee preserves %ebp, so the stack pointer is restored
// from it whatever the offset was.
asm(".text\n"
    ".globl _MixTestCallAtStackOffset\n"
    "_MixTestCallAtStackOffset:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  movl %esp, %eax\n"
    "  andl $-16, %eax\n"
    "  subl $32, %eax\n"
    "  subl 16(%ebp), %eax\n"
    "  movl %eax, %esp\n"
    "  movl 12(%ebp), %ecx\n"
    "  movl %ecx, (%esp)\n"
    "  call *8(%ebp)\n"
    "  movl %ebp, %esp\n"
    "  popl %ebp\n"
    "  ret\n");
// The four places a 4-byte aligned stack can have within 16 bytes.
const int kStackOffsets[] = { 0, 4, 8, 12 };
#else
// The 64-bit calling convention (and 32-bit Linux, where the native tests
// run) keeps the stack 16-byte aligned at every call.
void MixTestCallAtStackOffset(void (*fn)(void*), void* arg, int) { fn(arg); }
const int kStackOffsets[] = { 0 };
#endif

// Packs the record and the choice of routine behind the single void* that the stack helper passes
// on.
struct StackMixCall
{
    WaveMix* mix;
    bool stereo;
};

// Matches the helper's function type. The routines are called from this frame, so how far the
// shifted stack reaches them depends on how this function sets up its own.
void RunMixCall(void* arg)
{
    StackMixCall* call = static_cast<StackMixCall*>(arg);
    if (call->stereo)
        WaveMix_Stereo(call->mix);
    else
        WaveMix_Mono(call->mix);
}

// The driver mixes on threads that Windows starts, into buffers of the heap
// (8-byte aligned on the 32-bit build) at any sample: every alignment of the
// voices, the output and the stack gives the rule's samples.
TEST(MixingVoices, MatchesTheRuleAtEveryAlignmentOfBuffersAndStack)
{
    const int kVoices = 4;
    const int kCount = 2 * 192 + 21;  // whole blocks, a part block and a tail
    std::mt19937 random(66);
    std::uniform_int_distribution<int> sampleOf(-32768, 32767);
    // Eight spare samples per voice leave room for starts 0 to 7.
    VoiceBank bank(kVoices, kCount + 8);
    for (int v = 0; v < kVoices; ++v)
        for (int t = 0; t < kCount + 8; ++t)
            bank.Voice(v)[t] = static_cast<int16_t>(sampleOf(random));
    bank.SetLevel(0, 103, 64);  // centre: both sides
    bank.SetLevel(1, 110, 20);  // panned: the quieter side's share
    bank.SetLevel(2, 99, 127);  // hard right: one side
    bank.SetLevel(3, 95, 100);  // at most unity, panned: the quieter side's share

    // Eight spare words, 32 bytes, hold the largest output shift of 14 bytes with room left over.
    std::vector<uint32_t> memory(kCount + 8);
    for (int stackOffset : kStackOffsets) {
        for (int start = 0; start < 8; ++start) {          // voices at 2-byte steps
            for (int outShift = 0; outShift < 16; outShift += 2) {  // output at 2-byte steps
                for (int stereo = 0; stereo < 2; ++stereo) {
                    if (stereo && outShift % 4 != 0)
                        continue;  // stereo frames are whole 32-bit words
                    std::vector<int32_t> left, right;
                    // The model depends on the start and on stereo or mono, not on the output
                    // shift or the stack offset, which must leave the result unchanged.
                    ModelMix(bank, kVoices, start, kCount, stereo != 0, true, left, right);
                    std::fill(memory.begin(), memory.end(), 0xA5A5A5A5u);
                    // The shift is in bytes, so it is added to a char pointer; the results are
                    // read back with memcpy for the same reason.
                    char* out = reinterpret_cast<char*>(memory.data()) + outShift;
                    WaveMix mix = bank.Record(out, start, kCount, true);
                    StackMixCall call = { &mix, stereo != 0 };
                    MixTestCallAtStackOffset(&RunMixCall, &call, stackOffset);
                    // The first bad sample ends the comparison, giving at most one message for
                    // each combination.
                    int bad = 0;
                    for (int t = 0; t < kCount && bad == 0; ++t) {
                        int32_t gotLeft, gotRight;
                        if (stereo) {
                            uint32_t frame;
                            std::memcpy(&frame, out + 4 * t, 4);
                            gotLeft = LeftOf(frame);
                            gotRight = RightOf(frame);
                        } else {
                            int16_t sample;
                            std::memcpy(&sample, out + 2 * t, 2);
                            gotLeft = sample;
                            gotRight = right[t];
                        }
                        if (gotLeft != left[t] || gotRight != right[t]) {
                            ++bad;
                            ADD_FAILURE() << "stack " << stackOffset << " voice start " << start
                                          << " output +" << outShift << " stereo " << stereo
                                          << " sample " << t << ": " << gotLeft << "," << gotRight
                                          << " expected " << left[t] << "," << right[t];
                        }
                    }
                }
            }
        }
    }
}

TEST(MixingVoices, NoVoicesWriteSilence)
{
    VoiceBank bank(1, 5);
    uint32_t frames[5] = { 1, 2, 3, 4, 5 };
    WaveMix mix = bank.Record(frames, 0, 5, true);
    // The record is otherwise complete, with a voice to read; only the count of voices says that
    // there is none. The old frames must still be overwritten with zeros.
    mix.nVoices = 0;
    WaveMix_Stereo(&mix);
    for (uint32_t f : frames)
        EXPECT_EQ(0u, f);
}

TEST(MixingVoices, ZeroLengthTouchesNothing)
{
    VoiceBank bank(1, 4);
    bank.Voice(0)[0] = 1000;
    bank.SetLevel(0, 103, 64);
    uint32_t frame = 0x12345678u;
    WaveMix mix = bank.Record(&frame, 0, 0, true);
    // For a count of 0 Record puts the read pointer one sample before the buffer, so it is moved
    // back to a valid place.
    mix.pRead = bank.Voice(0);
    WaveMix_Stereo(&mix);
    EXPECT_EQ(0x12345678u, frame);
    WaveMix_Mono(&mix);
    EXPECT_EQ(0x12345678u, frame);
}

// The output written from the end lets a stereo mix land on the first
// voice's own buffer.
TEST(MixingVoices, StereoMixInPlaceOverFirstVoice)
{
    const int kCount = 600;
    // Each voice gets twice kCount samples because 600 stereo frames take 1200 samples. The output
    // then fills the first voice's buffer exactly and stops short of the second voice.
    VoiceBank bank(2, 2 * kCount);
    for (int t = 0; t < kCount; ++t) {
        bank.Voice(0)[t] = static_cast<int16_t>(t * 37 - 11000);
        bank.Voice(1)[t] = static_cast<int16_t>(5000 - t * 13);
    }
    bank.SetLevel(0, 103, 30);
    bank.SetLevel(1, 99, 100);
    std::vector<int32_t> left, right;
    // The model must run first, since the mix overwrites the samples it reads. Frame t covers
    // samples 2t and 2t + 1, so going from the end spares the earlier samples still to be read.
    ModelMix(bank, 2, 0, kCount, true, true, left, right);

    WaveMix mix = bank.Record(bank.Voice(0), 0, kCount, true);
    WaveMix_Stereo(&mix);
    const uint32_t* frames = reinterpret_cast<const uint32_t*>(bank.Voice(0));
    for (int t = 0; t < kCount; ++t) {
        ASSERT_EQ(left[t], LeftOf(frames[t])) << t;
        ASSERT_EQ(right[t], RightOf(frames[t])) << t;
    }
}

TEST(MixingVoices, EndMarkersFollowTheirRoutines)
{
    // Addresses are compared as integers because the order of pointers to different functions is
    // not defined by the language. The test relies on the build placing each END function after
    // its routine, and shows only that order, not what lies between.
    const uintptr_t stereo = reinterpret_cast<uintptr_t>(&WaveMix_Stereo);
    const uintptr_t mono = reinterpret_cast<uintptr_t>(&WaveMix_Mono);
    EXPECT_LT(stereo, reinterpret_cast<uintptr_t>(&WaveMix_StereoEND));
    EXPECT_LT(mono, reinterpret_cast<uintptr_t>(&WaveMix_MonoEND));
}

}  // namespace
