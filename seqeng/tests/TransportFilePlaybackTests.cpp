// Real MIDI files played by the transport through the core at four times
// normal speed; the messages each capture port received are written beside
// the file for the host step smf.capture, which compares them with what
// midicsv lists for the file.
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "platform/tactus/TimingTrace.h"
#include "util/files/BufDiskFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Four times normal speed: the core's tempo ratio counts in 64ths.
const int kRatio = 256;

std::string CaptureFolder()
{
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("VLW_SMF_CAPTURE", folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(folder);
}

// The core's timing trace of one playback: for each play entry, its due
// time and when the core's timer thread sent it (counter values). A message
// the port stamped during an entry's send went out that long after its time
// because the thread was kept off the processor, which the core measured
// itself. Empty when the core offers no trace.
class CoreSendTrace
{
public:
    CoreSendTrace()
    {
        HMODULE core = GetModuleHandleA("Tactus32.DLL");
        if (core)
        {
            start_ = reinterpret_cast<TactusStartTimingTraceProc>(
                reinterpret_cast<void*>(GetProcAddress(core, "TactusStartTimingTrace")));
            stop_ = reinterpret_cast<TactusStopTimingTraceProc>(
                reinterpret_cast<void*>(GetProcAddress(core, "TactusStopTimingTrace")));
        }
    }
    void Start()
    {
        records_.assign(kCapacity, tactus::TimingRecord{});
        if (start_ && stop_)
            start_(records_.data(), static_cast<long>(records_.size()));
    }
    void Stop() { records_.resize(start_ && stop_ ? static_cast<size_t>(std::max(0L, stop_())) : 0u); }
    // Counts from the due time of the entry whose send holds the stamp to
    // the stamp; 0 when no traced send holds it (note-offs and the track
    // settings sent at the start are not play entries).
    LONGLONG LatenessAt(LONGLONG stamp) const
    {
        // The records are in the order of the sends.
        auto after = std::upper_bound(records_.begin(), records_.end(), stamp,
                                      [](LONGLONG t, const tactus::TimingRecord& r) { return t < r.sendStart; });
        if (after == records_.begin())
            return 0;
        const tactus::TimingRecord& send = *(after - 1);
        return stamp <= send.sendEnd ? std::max<LONGLONG>(0, stamp - send.due) : 0;
    }

private:
    static constexpr size_t kCapacity = 1u << 17;
    std::vector<tactus::TimingRecord> records_;
    TactusStartTimingTraceProc start_ = nullptr;
    TactusStopTimingTraceProc stop_ = nullptr;
};

// "SECONDS STATUS DATA1 DATA2 LATE" for each short message: when the port
// got it and how late the core sent it (from the trace), in song seconds
// (real seconds times the speed) from the start of the core's clock.
void WritePlayed(std::ofstream& out, const vlwmidi_test::CaptureReader& capture, const CoreSendTrace& trace,
                 LONGLONG origin)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double songSecondsPerCount = 1.0 / frequency.QuadPart * kRatio / 64.0;
    for (const auto& c : capture.Read())
    {
        if (c.record.kind != vlwmidi::kShort)
            continue;
        const double seconds = (c.record.time - origin) * songSecondsPerCount;
        const double late = trace.LatenessAt(c.record.time) * songSecondsPerCount;
        char line[80];
        std::snprintf(line, sizeof line, "%.6f %u %u %u %.6f\n", seconds, c.record.shortMsg & 0xFF,
                      (c.record.shortMsg >> 8) & 0xFF, (c.record.shortMsg >> 16) & 0xFF, late);
        out << line;
    }
}

TEST(SmfCapturePlayback, EachFilePlaysThroughTheCapturePorts)
{
    const std::string folder = CaptureFolder();
    if (folder.empty())
        GTEST_SKIP() << "VLW_SMF_CAPTURE is not set: the ctest step smf.capture runs this";
    PortConfig config;
    // A short play-thread period keeps the buffers ahead of a fast clock.
    WriteSeqOption("PlayThreadSleepTime", 5);
    vlwmidi_test::CaptureReader first("VLW Capture 1");
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);

    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.mid").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int played = 0;
    do
    {
        const std::string name = found.cFileName;
        const std::string path = folder + "\\" + name;
        CSeq* song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        CBufDiskFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenRead)) << name;
        EXPECT_EQ(song->Load(file, path.c_str()), CSeq::Ok) << name;
        file.Close();
        CSeqOutputProps props = *song->GetOutputProps();
        props.m_bZeroCtrlsOnStop = 0;
        song->SetOutputProps(props);
        song->GetTempoMap()->SetTempoRatioValue(CTempoMap::TempoRatio3, kRatio);
        song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
        first.Clear();
        second.Clear();
        CoreSendTrace trace;
        trace.Start();

        ASSERT_TRUE(CTransport::SetPlaySeq(song)) << name;
        ASSERT_TRUE(CTransport::Start(nullptr, nullptr)) << name;
        LARGE_INTEGER frequency, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        const LONGLONG origin =
            now.QuadPart - static_cast<LONGLONG>(CTransport::GetCore()->GetClockCount()) * frequency.QuadPart / 1000000;
        // The idle poll ends playback at the song's end; the limit only
        // ends a failing run.
        const DWORD start = GetTickCount();
        CTransport::IdleResult result = CTransport::IdleNothing;
        while ((result = CTransport::Idle()) == CTransport::IdleNothing && GetTickCount() - start < 120000)
            Sleep(5);
        EXPECT_EQ(result, CTransport::IdleStopped) << name;
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        trace.Stop();

        std::ofstream out(path.substr(0, path.rfind('.')) + ".played", std::ios::binary);
        WritePlayed(out, first, trace, origin);
        WritePlayed(out, second, trace, origin);
        EXPECT_TRUE(static_cast<bool>(out)) << name;
        CSeq::Destroy(song);
        ++played;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    SeqClose();
    WritePrivateProfileStringA("Options", "PlayThreadSleepTime", nullptr, SeqGetOptionsPath());
    EXPECT_GE(played, 1);
}

} // namespace
