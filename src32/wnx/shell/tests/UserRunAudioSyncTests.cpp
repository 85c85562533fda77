// What a person hears of a song with audio in the programs' prefix, run by
// the host-side step scripts/user-run.sh: its MIDI and Now keep with the
// audio through a tempo change, from the song's start and in loop play.
// The song, in 2/4: a wave clip of a click on every beat beside a MIDI track
// of a note on every beat, 120 beats a minute for two bars and 80 from bar
// 3. It plays through the folder's paced sound (a sound card, or on a
// machine without one the folder's sound server), whose device writes what
// it takes into the folder's sound-out.raw.
//
// What is heard, and when: an output plays what it has taken some time
// later, which the device profile tells the program (in a folder's first
// run, one DMA block of 8192 bytes, 46 ms; the test sets that profile); the
// program sends MIDI and shows Now that much behind what the output has
// taken. The folder's sound server holds 40 ms: it takes the first samples
// at once, before it plays (its first write, followed by a wait of up to
// two seconds on a loaded machine), and from then on as it plays them. The
// test follows the file's size against the counter and takes a sample as
// heard the profile's latency after the output took it, but not before the
// server has played its way to it from its start (HeardAudio); it finds the
// clicks in what the file holds. Every note leaves within 20 ms of its
// click as heard, the first one included; Now never goes back (a loop wrap
// apart) and, once 0.2 s of audio has been heard, shows the audio heard
// within 30 ms, by the song's tempo map; the notes come in the song's order
// pass after pass, none left out or played twice. In loop play, once the
// output has taken three passes, the test clicks the track view's ruler at
// bar 4, after the tempo change, as a person moves Now during play: the
// program stops and plays on from there, inside the loop at a tempo other
// than the loop start's, and the play from the click (the rest of that pass
// and three more) is judged the same way; the test prints how long after
// the click the output took its first audio and the first note left. Where
// the output itself
// fell behind its rate (a loaded machine starves Wine's writer now and
// then), the program hears of it only with the device's next played blocks:
// notes and Now are not judged there for that long (most of them must be).
// Under the emulator the bounds are doubled.
//
// Nothing waits on the wall clock: the measures are the counter's times of
// what was observed (the file's size, the notes the port's capture log
// stamped, Now between two readings of the counter), and the play is
// followed until the output has taken the song's audio, within a bound that
// only ends a failing test. Now is read from the control bar, which the
// test has show Now first (as the program's refresh has it), so that the
// read-out holds Now as it was between the two readings of the counter: on
// a loaded machine the program may show a value it took a moment before.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/TestFiles.h"
#include "src32/wnx/shell/tests/UserRunClipSong.h"

namespace {

constexpr long kSyncRate = 44100;  // the clip's; the output plays it as 16-bit stereo
constexpr int kSyncFrameBytes = 4;
constexpr int kSyncPpq = 480;
constexpr int kSyncBeatsABar = 2;
constexpr int kSyncBeats = 12;  // notes and clicks
constexpr long kSyncLoopStart = 1L * kSyncBeatsABar * kSyncPpq;  // bar 2
constexpr long kSyncLoopEnd = 5L * kSyncBeatsABar * kSyncPpq;    // the end of bar 5
// Where the ruler click moves Now in loop play: bar 4. The track view shows
// the song from its start at 10 pixels a beat (its zoom in a folder's first
// run), and its ruler is the second row of text heights at the top of its
// clips pane.
constexpr long kSyncJumpTick = 3L * kSyncBeatsABar * kSyncPpq;
constexpr int kSyncJumpX = static_cast<int>(kSyncJumpTick / kSyncPpq * 10);
constexpr int kSyncRulerY = 20;
constexpr double kSyncNoteToleranceSeconds = 0.020;
constexpr double kSyncNowToleranceSeconds = 0.030;
// Under the emulator (tools/emulated-tests.sh), which runs the program and
// Wine several times slower, the bounds are twice as wide: the faults they
// catch are 50 ms and more.
double SyncBoundsFactor()
{
    char set[8] = "";
    return ::GetEnvironmentVariableA("VLW_EMULATED_32BIT", set, sizeof set) > 0 ? 2.0 : 1.0;
}
constexpr double kSyncNowFromSeconds = 0.2;
constexpr double kSyncBytesPerSecond = static_cast<double>(kSyncRate) * kSyncFrameBytes;
// The output falling behind its rate by more than this, and how long the
// program may take to hear of it: two of the device's blocks (0.37 s each
// at 44.1 kHz) and a little.
constexpr double kSyncFallsBehindSeconds = 0.015;
constexpr double kSyncHearsOfItSeconds = 0.8;
// The output's latency the test sets in the folder's device profile, as a
// first run leaves it: one DMA block of 8192 bytes.
constexpr double kSyncLatencyBytes = 8192;
const char kSyncProfileRow[] = "8192 2 -1 3 8192 2 -1 3 0 0";

// The song's tempo map: 120 beats a minute up to bar 3, 80 from there.
double SyncSecondsOfTick(double tick)
{
    const double change = 2.0 * kSyncBeatsABar * kSyncPpq;
    if (tick <= change)
        return tick / (2.0 * kSyncPpq);
    return change / (2.0 * kSyncPpq) + (tick - change) * 60.0 / (80.0 * kSyncPpq);
}

double SyncCounterSeconds(int64_t counter)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter) / static_cast<double>(frequency.QuadPart);
}

int64_t SyncCounter()
{
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// The song: a click on every beat, and in loop play a loop over bars 2 to
// 5. Empty when it cannot be made.
std::string SaveClickSong(UserRunClipSong& clipSong, bool loop)
{
    std::vector<int16_t> clicks(static_cast<size_t>(SyncSecondsOfTick((kSyncBeats + 1.0) * kSyncPpq) * kSyncRate));
    for (int beat = 0; beat < kSyncBeats; ++beat)
    {
        const size_t at =
            static_cast<size_t>(std::lround(SyncSecondsOfTick(static_cast<double>(beat) * kSyncPpq) * kSyncRate));
        for (size_t i = 0; i < 88 && at + i < clicks.size(); ++i)
            clicks[at + i] = static_cast<int16_t>(i % 4 < 2 ? 20000 : -20000);
    }
    CSeq* song = clipSong.Create(clicks, kSyncRate, kSyncPpq, kSyncBeats, 4);
    if (!song)
        return std::string();
    song->GetMeterMap()->Clear(CMeterKey(1, kSyncBeatsABar, CMeterKey::Quarter, 0));
    song->GetTempoMap()->Clear(CTempo(0, 12000));
    song->GetTempoMap()->Add(CTempo(2L * kSyncBeatsABar * kSyncPpq, 8000));
    if (loop)
    {
        CSeqShuttleProps shuttle = *song->GetShuttleProps();
        shuttle.m_bStopAtOn = shuttle.m_bRewindToOn = shuttle.m_bRestartOn = 1;
        shuttle.m_lRewindToTime = kSyncLoopStart;
        shuttle.m_lStopAtTime = kSyncLoopEnd;
        song->SetShuttleProps(shuttle);
    }
    return clipSong.Save(song);
}

struct WrittenSample
{
    int64_t counter;
    double bytes;
};

struct NowSample
{
    int64_t before, after;  // the counter around the reading
    double songSeconds;
};

struct SentNote
{
    int64_t counter;
    int key;
};

// The audio as heard, from what the output took: the file's size against the
// counter, and the clicks in the file. A sample is heard the device
// profile's latency after the output took it (as the program reckons), but
// not before the server, which began to play once it had taken its first
// write, has played its way to it at its rate (the first write holds the
// samples the output took before it played, and a server whose buffer grows
// takes some early).
class HeardAudio
{
public:
    HeardAudio(std::vector<WrittenSample> written, const std::string& data)
    {
        // The samples before the device opened the file for this play are
        // left out; the first write fills the output's buffer.
        size_t opened = 0;
        for (size_t i = 1; i < written.size(); ++i)
            if (written[i].bytes < written[i - 1].bytes)
                opened = i;
        for (size_t i = opened; i < written.size(); ++i)
            m_written.push_back({SyncCounterSeconds(written[i].counter), written[i].bytes});
        for (const Write& w : m_written)
        {
            if (m_head <= 0 && w.bytes > 0)
                m_head = w.bytes;
            else if (m_head > 0 && w.bytes > m_head)
            {
                m_playStart = w.at - (w.bytes - m_head) / kSyncBytesPerSecond;
                break;
            }
        }
        m_latency = std::max(m_head, kSyncLatencyBytes);
        size_t quiet = 0;
        for (size_t frame = 0; (frame + 1) * kSyncFrameBytes <= data.size(); ++frame)
        {
            int16_t left;
            std::memcpy(&left, data.data() + frame * kSyncFrameBytes, sizeof left);
            const bool loud = left > 2000 || left < -2000;
            if (loud && (m_clicks.empty() || quiet > kSyncRate / 20))
                m_clicks.push_back(static_cast<double>(frame) * kSyncFrameBytes);
            quiet = loud ? 0 : quiet + 1;
        }
    }

    // What the output took at once at its start; whether it began to play.
    double Head() const { return m_head; }
    bool Played() const { return m_playStart > 0; }
    const std::vector<double>& Clicks() const { return m_clicks; }

    // When the byte at offset was heard, and when the output took it; -1
    // when it did not by the end.
    double HeardAt(double offset) const
    {
        const double taken = TakenAt(offset);
        if (taken < 0)
            return -1;
        return std::max(taken + m_latency / kSyncBytesPerSecond,
                        m_playStart + (offset + kSyncFrameBytes + m_latency - m_head) / kSyncBytesPerSecond);
    }
    double TakenAt(double offset) const
    {
        const double taken = offset + kSyncFrameBytes;
        for (size_t i = 1; i < m_written.size(); ++i)
        {
            const Write& a = m_written[i - 1];
            const Write& b = m_written[i];
            if (b.bytes >= taken && a.bytes < taken)
                return a.at + (b.at - a.at) * (taken - a.bytes) / (b.bytes - a.bytes);
        }
        return -1;
    }
    // Seconds of audio heard by the counter's time (negative before the
    // output began to play).
    double SecondsHeardAt(double seconds) const
    {
        const double written = TakenBy(seconds - m_latency / kSyncBytesPerSecond);
        const double played = (seconds - m_playStart) * kSyncBytesPerSecond - (m_latency - m_head);
        return std::min(written, played) / kSyncBytesPerSecond;
    }
    // Whether the output fell behind its rate in the stretch before the
    // time given (seconds of the counter), as long as the program may take
    // to hear of it: a loaded machine starves Wine's writer now and then,
    // which the program learns of from the blocks the device has played.
    bool FellBehindBefore(double seconds) const
    {
        const double latency = m_latency / kSyncBytesPerSecond;
        double least = 1e9, most = -1e9;
        for (double at = std::max(m_playStart, seconds - latency - kSyncHearsOfItSeconds); at <= seconds - latency;
             at += 0.005)
        {
            const double behind = (at - m_playStart) - (TakenBy(at) - m_head) / kSyncBytesPerSecond;
            least = std::min(least, behind);
            most = std::max(most, behind);
        }
        return most - least > kSyncFallsBehindSeconds;
    }

private:
    struct Write
    {
        double at, bytes;
    };
    // What the output had taken by the time given, between two writes as
    // if it took it at an even pace.
    double TakenBy(double seconds) const
    {
        double taken = 0;
        for (size_t i = 1; i < m_written.size(); ++i)
        {
            const Write& a = m_written[i - 1];
            const Write& b = m_written[i];
            if (b.at < seconds)
            {
                taken = b.bytes;
                continue;
            }
            if (a.at <= seconds)
                taken = a.bytes + (b.bytes - a.bytes) * (seconds - a.at) / (b.at - a.at);
            break;
        }
        return taken;
    }

    std::vector<Write> m_written;
    std::vector<double> m_clicks;
    double m_head = 0;
    double m_playStart = -1;
    double m_latency = 0;
};

// The song's seconds that seconds of audio heard since the play began at
// song second 'from' play: in loop play the audio wraps from the loop end (a
// tick beyond it, as the audio engine plays it) to the loop start.
double SongSecondsOfAudio(double heard, bool loop, double from)
{
    const double start = SyncSecondsOfTick(kSyncLoopStart), end = SyncSecondsOfTick(kSyncLoopEnd + 1.0);
    const double at = from + heard;
    if (!loop || at < end)
        return at;
    return start + std::fmod(at - end, end - start);
}

// The distance from a to b in the song, in loop play the shorter way round
// the loop.
double SongDistance(double a, double b, bool loop)
{
    double d = b - a;
    const double length = SyncSecondsOfTick(kSyncLoopEnd) - SyncSecondsOfTick(kSyncLoopStart);
    if (loop)
    {
        while (d > length / 2)
            d -= length;
        while (d < -length / 2)
            d += length;
    }
    return d;
}

double SyncSongSecondsOfMbt(const std::string& mbt)
{
    unsigned measure = 0, beat = 0, tick = 0;
    if (std::sscanf(mbt.c_str(), "%u:%u:%u", &measure, &beat, &tick) != 3 || measure < 1 || beat < 1)
        return -1;
    return SyncSecondsOfTick(((measure - 1.0) * kSyncBeatsABar + (beat - 1)) * kSyncPpq + tick);
}

std::vector<SentNote> NotesOfCaptureLog(const std::string& log)
{
    std::vector<SentNote> notes;
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    {
        char port[64] = "";
        unsigned kind = 0, message = 0, length = 0;
        long long counter = 0;
        const std::string line = log.substr(start, end - start);
        if (std::sscanf(line.c_str(), "%63[^\t]\t%u\t%x\t%u\t%lld", port, &kind, &message, &length, &counter) == 5 &&
            kind == 1 && (message & 0xF0) == 0x90 && ((message >> 16) & 0x7F) > 0)
            notes.push_back({counter, static_cast<int>((message >> 8) & 0x7F)});
    }
    return notes;
}

// What the test followed of one play of the output: the output's file
// against the counter, Now, the notes, and what the file held at the end.
struct SyncPart
{
    std::vector<WrittenSample> written;
    std::vector<NowSample> nows;
    std::vector<SentNote> notes;
    std::string audio;
};

// The song played by the folder's program until its output has taken the
// audio of bars 1 to 5 (in loop play, bar 1, three passes of the loop and
// the start of the next, and then, from the ruler click at bar 4, the rest
// of that pass and three more), its size followed all along.
struct SyncPlay
{
    SyncPart fromStart;
    SyncPart fromClick;
    int64_t clicked = 0;
    std::string boxes;
    bool played = false;
};

double SyncLoopSeconds()
{
    return SyncSecondsOfTick(kSyncLoopEnd + 1.0) - SyncSecondsOfTick(kSyncLoopStart);
}

// The audio the play is followed for, in seconds of the song's audio.
double SyncPlaySeconds(bool loop)
{
    return loop ? SyncSecondsOfTick(kSyncLoopStart) + 3 * SyncLoopSeconds() + 0.3 : SyncSecondsOfTick(kSyncLoopEnd) + 0.3;
}

// The audio the play from the ruler click is followed for.
double SyncPlaySecondsFromClick()
{
    return SyncSecondsOfTick(kSyncLoopEnd + 1.0) - SyncSecondsOfTick(kSyncJumpTick) + 3 * SyncLoopSeconds() + 0.3;
}

// The output's device profile (as the sound-card driver names its section,
// after the device's identity) with the latency of a first run, for the
// 44.1 kHz formats; the profiling question is not asked.
void SetOutputProfile()
{
    WAVEOUTCAPSA caps = {};
    if (::waveOutGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return;
    char section[64];
    std::snprintf(section, sizeof section, "%u.%u.%04x", static_cast<unsigned>(caps.wMid),
                  static_cast<unsigned>(caps.wPid), static_cast<unsigned>(caps.vDriverVersion));
    const std::string settings = ProgramFile("AUDMM.INI");
    ::WritePrivateProfileStringA(section, "2", kSyncProfileRow, settings.c_str());
    ::WritePrivateProfileStringA("Wave", "Profiled", "1", settings.c_str());
}

SyncPlay PlayClickSong(bool loop)
{
    SyncPlay play;
    UserRunClipSong clicks(loop ? "UserRunSyncLoop" : "UserRunSync");
    SetOutputProfile();
    const std::string song = SaveClickSong(clicks, loop);
    if (song.empty())
        return play;
    const std::string out = ProgramFile("sound-out.raw");
    // What the output has taken since its device opened the file for this
    // play (which empties it). The file is looked at every 2 ms (it grows
    // by 10 ms of audio at a time) and Now every 20 ms, so that the test
    // takes little of the processor from the program it measures.
    std::atomic<bool> stop{false};
    std::atomic<double> taken{0};
    std::atomic<int> opens{0};
    std::vector<WrittenSample> written;
    std::thread poller([&] {
        double last = -2, opened = -1;
        while (!stop)
        {
            WIN32_FILE_ATTRIBUTE_DATA data = {};
            const int64_t counter = SyncCounter();
            const double bytes = ::GetFileAttributesExA(out.c_str(), GetFileExInfoStandard, &data)
                                     ? static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow
                                     : 0;
            if (bytes != last)
                written.push_back({counter, bytes});
            if (opened < 0 || bytes < last)
            {
                if (opened >= 0)
                    ++opens;
                opened = bytes < last ? 0 : bytes;
            }
            taken = bytes - opened;
            last = bytes;
            ::Sleep(2);
        }
    });
    FolderProgram program;
    char shared[MAX_PATH] = "";
    const DWORD sharedLength = ::GetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", shared, sizeof shared);
    ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", clicks.CaptureLogPath().c_str());
    const bool started = program.Start("\"" + ProgramFile("NORVBRIX.EXE") + "\" -PLAY \"" + song + "\"");
    ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG",
                              sharedLength > 0 && sharedLength < sizeof shared ? shared : nullptr);
    // Bounded: a song that never plays fails instead of hanging.
    const double enough = SyncPlaySeconds(loop) * kSyncRate * kSyncFrameBytes + kSyncLatencyBytes;
    const double enoughFromClick = SyncPlaySecondsFromClick() * kSyncRate * kSyncFrameBytes + kSyncLatencyBytes;
    HWND bar = nullptr;
    HWND frame = nullptr;
    int64_t lastLook = 0;
    int opensAtClick = 0;
    std::vector<NowSample> nows;
    const int64_t begin = SyncCounter();
    while (started && SyncCounterSeconds(SyncCounter() - begin) < 150)
    {
        if (SyncCounterSeconds(SyncCounter() - lastLook) > 0.1)
        {
            lastLook = SyncCounter();
            const ProgramWindows found = FindProgramWindows(program.Id());
            for (HWND box : found.dialogs)
            {
                play.boxes += "[" + ProgramBoxText(box) + "] ";
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
            }
            bar = found.controlBar;
            frame = found.frame;
        }
        HWND readOut = bar ? ::GetDlgItem(bar, 0) : nullptr;
        if (readOut)
        {
            char text[48] = "";
            NowSample now;
            now.before = SyncCounter();
            ::SendMessageA(bar, WM_CONTROLBARNOW, 0, 0);
            ::GetWindowTextA(readOut, text, sizeof text);
            now.after = SyncCounter();
            now.songSeconds = SyncSongSecondsOfMbt(text);
            if (now.songSeconds > 0 || !nows.empty())
                nows.push_back(now);
        }
        if (!loop && taken >= enough)
        {
            play.played = true;
            break;
        }
        if (loop && play.clicked == 0 && taken >= enough)
        {
            // A click on the track view's ruler at bar 4. What the output
            // took so far is kept first: it opens its file anew as the
            // program plays on from the click.
            HWND clips = frame ? VisibleChildOfClass(frame, "TV.4") : nullptr;
            if (!clips)
                break;
            play.fromStart.audio = ReadWholeFile(out);
            opensAtClick = opens;
            play.clicked = SyncCounter();
            ::PostMessageA(clips, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kSyncJumpX, kSyncRulerY));
            ::PostMessageA(clips, WM_LBUTTONUP, 0, MAKELPARAM(kSyncJumpX, kSyncRulerY));
        }
        if (play.clicked != 0 && opens > opensAtClick && taken >= enoughFromClick)
        {
            play.played = true;
            break;
        }
        ::Sleep(20);
    }
    stop = true;
    poller.join();
    const std::vector<SentNote> notes = NotesOfCaptureLog(ReadWholeFile(clicks.CaptureLogPath()));
    // The play from the start, and the play from the click.
    SyncPart& last = play.clicked != 0 ? play.fromClick : play.fromStart;
    last.audio = ReadWholeFile(out);
    for (const WrittenSample& w : written)
        (play.clicked == 0 || w.counter < play.clicked ? play.fromStart : play.fromClick).written.push_back(w);
    for (const NowSample& n : nows)
        (play.clicked == 0 || n.before < play.clicked ? play.fromStart : play.fromClick).nows.push_back(n);
    for (const SentNote& n : notes)
        (play.clicked == 0 || n.counter < play.clicked ? play.fromStart : play.fromClick).notes.push_back(n);
    return play;
}

// Whether the folder's wave output writes what it takes into its file: on a
// machine with a sound device of its own the programs play through that
// (env.sh leaves ALSA's configuration as the machine has it), and nothing
// records what is heard.
bool OutputIsRecorded()
{
    char path[MAX_PATH] = "";
    return ::GetEnvironmentVariableA("ALSA_CONFIG_PATH", path, sizeof path) > 0;
}

// One play of the output judged: from startTick (the song's start, or
// where the ruler click moved Now), expected notes and clicks.
void CheckSyncPart(const SyncPart& part, bool loop, long startTick, size_t expected, const char* what)
{
    const HeardAudio heard(part.written, part.audio);
    ASSERT_TRUE(heard.Played()) << what << ": the output took nothing";

    // The notes in the song's order: the beats from the first one, in loop
    // play up to the loop end and then bars 2 to 5 pass after pass.
    std::vector<int> beats;
    for (int beat = static_cast<int>((startTick + kSyncPpq - 1) / kSyncPpq); beats.size() < part.notes.size(); ++beat)
        beats.push_back(!loop || beat < kSyncLoopEnd / kSyncPpq
                            ? beat
                            : static_cast<int>(kSyncLoopStart / kSyncPpq) +
                                  (beat - static_cast<int>(kSyncLoopStart / kSyncPpq)) %
                                      static_cast<int>((kSyncLoopEnd - kSyncLoopStart) / kSyncPpq));
    EXPECT_GE(part.notes.size(), expected) << what;
    EXPECT_GE(heard.Clicks().size(), expected) << what;
    std::printf("%s: the output took %.1f ms of audio at once at its start. Each note against its click as heard "
                "(and as taken):\n",
                what, heard.Head() / (kSyncRate * kSyncFrameBytes) * 1000);
    double worst = 0;
    size_t notesJudged = 0;
    for (size_t i = 0; i < expected && i < part.notes.size() && i < heard.Clicks().size(); ++i)
    {
        EXPECT_EQ(UserRunClipSong::KeyOfBeat(beats[i]), part.notes[i].key)
            << what << ": note " << i << " is not beat " << beats[i];
        const double click = heard.HeardAt(heard.Clicks()[i]);
        ASSERT_GT(click, 0) << what << ": click " << i;
        const double left = SyncCounterSeconds(part.notes[i].counter);
        const double late = left - click;
        const bool stalled = heard.FellBehindBefore(std::max(click, left));
        std::printf("  note %2zu (beat %d): %+6.1f ms (%+6.1f ms)%s\n", i, beats[i], late * 1000,
                    (left - heard.TakenAt(heard.Clicks()[i])) * 1000, stalled ? ", the output fell behind" : "");
        if (stalled)
            continue;
        ++notesJudged;
        worst = std::max(worst, std::fabs(late));
        EXPECT_LE(std::fabs(late), kSyncNoteToleranceSeconds * SyncBoundsFactor())
            << what << ": note " << i << " (beat " << beats[i] << ")";
    }
    EXPECT_GE(2 * notesJudged, expected) << what << ": the output fell behind its rate about most notes";

    // Now: never back (a wrap apart), and with the audio heard.
    const double from = SyncSecondsOfTick(static_cast<double>(startTick));
    const double loopSeconds = SyncSecondsOfTick(kSyncLoopEnd) - SyncSecondsOfTick(kSyncLoopStart);
    double furthest = 0;
    size_t compared = 0, stalled = 0;
    for (size_t i = 1; i < part.nows.size(); ++i)
    {
        const NowSample& now = part.nows[i];
        const NowSample& last = part.nows[i - 1];
        const double back = last.songSeconds - now.songSeconds;
        EXPECT_TRUE(back <= 0 || (loop && back > loopSeconds / 2))
            << what << ": Now went back from " << last.songSeconds << " s to " << now.songSeconds << " s";
        const double before = heard.SecondsHeardAt(SyncCounterSeconds(now.before));
        const double after = heard.SecondsHeardAt(SyncCounterSeconds(now.after));
        if (before < kSyncNowFromSeconds)
            continue;
        if (heard.FellBehindBefore(SyncCounterSeconds(now.after)))
        {
            ++stalled;
            continue;
        }
        ++compared;
        const double ahead = SongDistance(SongSecondsOfAudio(after, loop, from), now.songSeconds, loop);
        const double behind = SongDistance(now.songSeconds, SongSecondsOfAudio(before, loop, from), loop);
        furthest = std::max({furthest, ahead, behind});
        EXPECT_LE(ahead, kSyncNowToleranceSeconds * SyncBoundsFactor())
            << what << ": Now " << now.songSeconds << " s, heard " << after << " s";
        EXPECT_LE(behind, kSyncNowToleranceSeconds * SyncBoundsFactor())
            << what << ": Now " << now.songSeconds << " s, heard " << before << " s";
    }
    EXPECT_GT(compared, 10u) << what;
    EXPECT_GE(compared, stalled) << what << ": the output fell behind its rate for most of the play";
    std::printf("%s: notes at most %.1f ms off their clicks as heard; Now at most %.1f ms off the audio heard (%zu "
                "readings; %zu more where the output had fallen behind)\n",
                what, worst * 1000, furthest * 1000, compared, stalled);
}

void CheckClickSongPlay(bool loop)
{
    if (!OutputIsRecorded())
    {
        std::printf("The machine's own sound device plays the output: nothing records what it takes.\n");
        return;
    }
    const SyncPlay play = PlayClickSong(loop);
    ASSERT_TRUE(play.played) << "the output did not take the song's audio; " << play.boxes;
    const SyncPart& start = play.fromStart;
    ASSERT_FALSE(start.nows.empty()) << "Now did not move; " << play.boxes;
    const size_t loopBeats = (kSyncLoopEnd - kSyncLoopStart) / kSyncPpq;
    const size_t expected = loop ? 2 + 3 * loopBeats : kSyncLoopEnd / kSyncPpq;
    CheckSyncPart(start, loop, 0, expected, loop ? "From the start" : "The play");
    if (!loop)
        return;

    // From the ruler click at bar 4: the rest of that pass, then three more.
    const SyncPart& moved = play.fromClick;
    ASSERT_FALSE(moved.notes.empty()) << "no note left after the ruler click";
    const int jumpBeat = static_cast<int>(kSyncJumpTick / kSyncPpq);
    ASSERT_EQ(UserRunClipSong::KeyOfBeat(jumpBeat), moved.notes.front().key)
        << "the ruler click did not move Now to bar 4";
    const HeardAudio heard(moved.written, moved.audio);
    const double clicked = SyncCounterSeconds(play.clicked);
    std::printf("The ruler click at bar 4 during loop play: the output took its first audio %.0f ms after it, the "
                "first note left %.0f ms after it, and its click was heard %.0f ms after it\n",
                (heard.TakenAt(0) - clicked) * 1000, (SyncCounterSeconds(moved.notes.front().counter) - clicked) * 1000,
                heard.Clicks().empty() ? -1.0 : (heard.HeardAt(heard.Clicks().front()) - clicked) * 1000);
    CheckSyncPart(moved, loop, kSyncJumpTick, (kSyncLoopEnd - kSyncJumpTick) / kSyncPpq + 3 * loopBeats,
                  "From the ruler click");
}

TEST(UserRun, ASongWithAudioKeepsItsMidiAndNowWithTheAudioFromTheStart)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    CheckClickSongPlay(false);
}

TEST(UserRun, ASongWithAudioKeepsItsMidiAndNowWithTheAudioInALoop)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    CheckClickSongPlay(true);
}

} // namespace
