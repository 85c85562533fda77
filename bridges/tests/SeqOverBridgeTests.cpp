// End to end: the engine bound to Bridge16.DLL over the forwarder stand-in
// plays songs through Tactus32.DLL to the capture ports with the messages
// and times of the engine bound to Tactus32.DLL directly, and learns as that
// one does when an output port cannot be opened.
//
// The engine binds its core when it loads, by the "Core" setting beside
// itself: each run is a copy of this program beside a copy of the engine
// library and a settings file of its own, started as a child process that
// runs SeqBridgeChild.* and writes what the ports captured into a file.
// Timing tolerance: the transport's own playback tests allow each message
// 150 ms, nine in ten 25 ms and the median 5 ms from its ideal time (see
// TransportPlaybackTests.cpp); between two runs, each within those, a
// message may differ by 150 ms, nine in ten by twice 25 ms and the median
// by twice 5 ms.
#include "bridges/tests/BridgeTestSupport.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace bridge_test;

namespace {

const char kOutVariable[] = "BRIDGES_SEQ_PLAY_OUT";

struct Timed
{
    std::string song;
    int port;
    DWORD message;
    double ms;
};

// ---- the child's side ----

CEvent Note(long time, int key, int dur = 30)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    e.SetKey(key);
    e.SetVel(100);
    e.SetDur(static_cast<uint16_t>(dur));
    return e;
}

CEvent Control(long time, int number, int value)
{
    CEvent e(CEvent::Control, number, value);
    e.SetTime(time);
    return e;
}

void AddTrack(CSeq* song, int number, int port, const std::vector<CEvent>& events)
{
    CTrack* track = CTrack::Create(song, number);
    track->SetPort(port);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    for (const CEvent& e : events)
        stream->InsertAt(stream->IndexForTimeGE(e.GetTime() + 1), e);
}

// The counter value at which the core's clock started (its clock counts
// are microseconds since then).
LONGLONG ClockOrigin()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const unsigned long micros = CTransport::GetCore()->GetClockCount();
    return now.QuadPart - static_cast<LONGLONG>(micros) * frequency.QuadPart / 1000000;
}

void Capture(const char* song, int port, const vlwmidi_test::CaptureReader& reader, LONGLONG origin,
             std::ostream& out)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (const auto& c : reader.Read())
        if (c.record.kind == vlwmidi::kShort)
            out << song << ' ' << port << ' ' << c.record.shortMsg << ' '
                << (c.record.time - origin) * 1000.0 / frequency.QuadPart << '\n';
}

bool IdleUntil(const vlwmidi_test::CaptureReader* reader, size_t count)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
        const CTransport::IdleResult result = CTransport::Idle();
        if (reader ? reader->Read().size() >= count : result != CTransport::IdleNothing)
            return true;
        Sleep(2);
    }
    return false;
}

CSeq* NewSong()
{
    CSeq* song = CSeq::Create();
    // Double speed keeps the runs short.
    song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
    return song;
}

TEST(SeqBridgeChild, PlaysATwoTrackSongAndALoop)
{
    char outPath[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA(kOutVariable, outPath, sizeof outPath);
    if (n == 0 || n >= sizeof outPath)
        GTEST_SKIP() << "started by SeqOverBridge only";
    std::ofstream out(outPath);
    HMODULE coreModule = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(SeqGetCore()), &coreModule);
    char coreName[MAX_PATH] = "";
    GetModuleFileNameA(coreModule, coreName, sizeof coreName);
    out << "core " << (std::strrchr(coreName, '\\') ? std::strrchr(coreName, '\\') + 1 : coreName) << '\n';

    vlwmidi_test::CaptureReader first("VLW Capture 1");
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);

    // An output the core cannot open: whether the engine learns it.
    {
        CMidiOutDev absent(midiOutGetNumDevs() + 7);
        out << "refused " << (absent.Open() ? 0 : 1) << '\n';
    }

    CSeq* song = NewSong();
    ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(240, 24000)));
    AddTrack(song, 1, 0, {Note(0, 60), Note(120, 61), Note(240, 62), Note(360, 63)});
    AddTrack(song, 2, 1, {Note(60, 48), Control(240, 7, 90), Note(240, 50), Note(300, 52)});
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    first.Clear();
    second.Clear();
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    LONGLONG origin = ClockOrigin();
    EXPECT_TRUE(IdleUntil(nullptr, 0));
    Capture("song", 0, first, origin, out);
    Capture("song", 1, second, origin, out);
    CTransport::SetPlaySeq(nullptr);
    CSeq::Destroy(song);

    song = NewSong();
    AddTrack(song, 1, 0, {Note(0, 60), Note(240, 64), Note(600, 70)});
    CSeqShuttleProps loop = *song->GetShuttleProps();
    loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
    loop.m_lRewindToTime = 0;
    loop.m_lStopAtTime = 480;
    song->SetShuttleProps(loop);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    first.Clear();
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    origin = ClockOrigin();
    EXPECT_TRUE(IdleUntil(&first, 12));
    CTransport::Stop(0);
    Capture("loop", 0, first, origin, out);
    CTransport::SetPlaySeq(nullptr);
    CSeq::Destroy(song);
    SeqClose();
}

// ---- the parent's side ----

std::string Folder(const char* name)
{
    char folder[MAX_PATH];
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::snprintf(folder, sizeof folder, "%sbridges_%s_%lu", temp, name, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

// Runs the child with the core named; the captured lines, or none when the
// child failed.
std::vector<std::string> PlayWithCore(const char* core)
{
    const std::string bin = ProgramFolder();
    const std::string folder = Folder(core);
    const std::string program = folder + "\\bridges_tests.exe";
    const std::string engine = folder + "\\SEQENG.DLL";
    const std::string settings = folder + "\\VLWSEQ.INI";
    const std::string outPath = folder + "\\captured.txt";
    EXPECT_TRUE(CopyFileA((bin + "bridges_tests.exe").c_str(), program.c_str(), FALSE));
    EXPECT_TRUE(CopyFileA((bin + "SEQENG.DLL").c_str(), engine.c_str(), FALSE));
    {
        std::ofstream ini(settings);
        ini << "[Options]\r\nCore=" << bin << core << "\r\n"
            << "[MIDI Output Devices]\r\nMaxOutPort=1\r\n0=VLW Capture 1\r\n1=VLW Capture 2\r\n";
    }
    DeleteFileA(outPath.c_str());
    SetEnvironmentVariableA(kOutVariable, outPath.c_str());
    ChooseSixteenBitSide("VLWSEQ16", bin + "ForwardSeq16.DLL");
    // The child's other libraries come from the build's folder.
    char path[32768];
    const DWORD pathLength = GetEnvironmentVariableA("PATH", path, sizeof path);
    const std::string oldPath = pathLength && pathLength < sizeof path ? path : "";
    SetEnvironmentVariableA("PATH", (bin + ";" + oldPath).c_str());

    std::string command = "\"" + program + "\" --gtest_filter=SeqBridgeChild.*";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    const BOOL started =
        CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, bin.c_str(), &startup, &process);
    SetEnvironmentVariableA("PATH", oldPath.c_str());
    SetEnvironmentVariableA(kOutVariable, nullptr);
    std::vector<std::string> lines;
    EXPECT_TRUE(started) << GetLastError();
    if (!started)
        return lines;
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << "the child run with " << core << " failed";
    std::ifstream in(outPath);
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    for (const std::string& file : {program, engine, settings, outPath})
        DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    return lines;
}

std::vector<Timed> Parse(const std::vector<std::string>& lines, std::string* core, int* refused)
{
    std::vector<Timed> out;
    for (const std::string& text : lines) {
        std::istringstream fields(text);
        Timed t;
        fields >> t.song;
        if (t.song == "core") {
            fields >> *core;
            continue;
        }
        if (t.song == "refused") {
            fields >> *refused;
            continue;
        }
        fields >> t.port >> t.message >> t.ms;
        out.push_back(t);
    }
    return out;
}

// Where two runs' captures differ, per song and port: in their messages,
// and in their times beyond the tolerance.
void Compare(const std::vector<Timed>& direct, const std::vector<Timed>& bridged, std::string* messageProblems,
             std::string* timingProblems)
{
    std::ostringstream problems;
    std::ostringstream late;
    for (const char* song : {"song", "loop"})
        for (int port = 0; port < 2; ++port) {
            std::vector<const Timed*> a, b;
            for (const Timed& t : direct)
                if (t.song == song && t.port == port)
                    a.push_back(&t);
            for (const Timed& t : bridged)
                if (t.song == song && t.port == port)
                    b.push_back(&t);
            // The loop runs until a stop the test makes: its first 12.
            if (std::string(song) == "loop") {
                a.resize(std::min<size_t>(a.size(), 12));
                b.resize(std::min(b.size(), a.size()));
            }
            if (a.size() != b.size()) {
                problems << song << " port " << port << ": " << a.size() << " and " << b.size() << " messages\n";
                continue;
            }
            // The song's own messages are timed by the core; what follows
            // the song's end goes out when the host's idle poll sees it.
            const size_t timed = std::string(song) == "loop" ? a.size() : std::min<size_t>(a.size(), port == 0 ? 8 : 7);
            std::vector<double> differences;
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i]->message != b[i]->message)
                    problems << song << " port " << port << " message " << i << ": " << std::hex << a[i]->message
                             << " and " << b[i]->message << std::dec << "\n";
                if (i >= timed)
                    continue;
                const double d = std::fabs(a[i]->ms - b[i]->ms);
                if (d >= 150.0)
                    late << song << " port " << port << " message " << i << " at " << a[i]->ms << " and "
                             << b[i]->ms << " ms\n";
                differences.push_back(d);
            }
            std::sort(differences.begin(), differences.end());
            if (!differences.empty() && (differences[differences.size() / 2] >= 2 * 5.0
                                         || differences[differences.size() * 9 / 10] >= 2 * 25.0))
                late << song << " port " << port << ": median " << differences[differences.size() / 2]
                         << " ms, nine in ten " << differences[differences.size() * 9 / 10] << " ms apart\n";
        }
    *messageProblems = problems.str();
    *timingProblems = late.str();
}

// On this shared machine a run now and then stalls for a few hundred
// milliseconds under load, the direct one as often as the bridged one
// (measured at a load average near 28 on 8 cores): a pair of runs is
// tried up to three times, and the messages must agree every time.
TEST(SeqOverBridge, ASongAndALoopPlayAsOnTactus32Directly)
{
    std::string timingProblems;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string directCore, bridgedCore;
        int directRefused = -1, bridgedRefused = -1;
        const std::vector<Timed> direct = Parse(PlayWithCore("Tactus32.DLL"), &directCore, &directRefused);
        const std::vector<Timed> bridged = Parse(PlayWithCore("Bridge16.DLL"), &bridgedCore, &bridgedRefused);
        ASSERT_EQ(directCore, "Tactus32.DLL");
        ASSERT_EQ(bridgedCore, "Bridge16.DLL");
        // A port the core cannot open fails to open across the bridge too.
        EXPECT_EQ(1, directRefused);
        EXPECT_EQ(1, bridgedRefused);
        // Two tracks of 4 and 3 notes with a controller, and three passes
        // of the loop (at least: the stop may come after more).
        ASSERT_GE(direct.size(), 8u + 7u + 12u);
        std::string messageProblems, late;
        Compare(direct, bridged, &messageProblems, &late);
        ASSERT_TRUE(messageProblems.empty()) << messageProblems;
        if (late.empty())
            return;
        timingProblems += late;
    }
    ADD_FAILURE() << timingProblems;
}

} // namespace
