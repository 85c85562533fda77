// The input thread's drain of the record ring while the transport records:
// a burst of 4,000 MIDI messages (2,000 notes, each pressed and released)
// within one second, as the input thread meets it at its default period of
// 200 ms (five passes of 800 messages), and all of it in one pass (the
// thread held for a whole second). Each pass hands every entry to
// recording (into the current take, which the play thread cooks meanwhile)
// and to the input monitor. Printed: the time per pass (p50, p99, max over
// 40 bursts) and per message. Run in the test prefix:
//   tools/wine/with-wine.sh build-win64 tools/wine/run.sh build-win64/bin/bench_record_drain.exe
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/Transport.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

namespace
{
const int kBurst = 4000;
const int kBursts = 40;

struct Stats
{
    double p50, p99, max;
};

Stats Summarise(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

seqcore::RecordRing s_ring;

// Writes count messages of the burst from first on, as the core would.
void Fill(int first, int count, long tick)
{
    for (int i = first; i < first + count; ++i)
    {
        const int note = i / 2;
        const uint32_t key = static_cast<uint32_t>(note % 120);
        const uint32_t message = i % 2 == 0 ? 0x90u | key << 8 | 100u << 16 : 0x80u | key << 8;
        s_ring.entries[s_ring.writeIndex] = {static_cast<int32_t>(tick), message};
        s_ring.writeIndex = static_cast<uint16_t>((s_ring.writeIndex + 1) % seqcore::kRecordEntries);
    }
}

// The time of each pass over the ring, in microseconds, for bursts drained
// in passes of perPass messages.
std::vector<double> Drain(int perPass)
{
    typedef std::chrono::steady_clock Clock;
    std::vector<double> passes;
    for (int burst = 0; burst < kBursts; ++burst)
        for (int first = 0; first < kBurst; first += perPass)
        {
            Fill(first, perPass, CTransport::GetPosition());
            const Clock::time_point start = Clock::now();
            CTransport::OnData(&s_ring);
            passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    return passes;
}
} // namespace

int main()
{
    const SeqOpenResult opened = SeqOpen("", INT_MAX);
    if (opened > SeqOpenNoAudioDriver)
    {
        std::printf("the engine did not open (%d)\n", static_cast<int>(opened));
        return 1;
    }
    CSeq* song = CSeq::Create();
    if (!song || !CTransport::SetPlaySeq(song) || !CTransport::StartRecord() || !CTransport::Start(nullptr, nullptr))
    {
        std::printf("the transport did not start recording\n");
        return 1;
    }
    // The bench takes the input thread's part on its own ring.
    CTransport::GetInputThread().Suspend();
    for (const int perPass : {kBurst / 5, kBurst})
    {
        const std::vector<double> passes = Drain(perPass);
        const Stats s = Summarise(passes);
        std::printf("passes of %4d messages: p50 %8.0f us  p99 %8.0f us  max %8.0f us  (p50 %.2f us a message)\n",
                    perPass, s.p50, s.p99, s.max, s.p50 / perPass);
    }
    CTransport::Stop(0);
    CTransport::SetPlaySeq(nullptr);
    CSeq::Destroy(song);
    SeqClose();
    return 0;
}
