// What a person hears in the programs' prefix, run by the host-side step
// scripts/user-run.sh in a fresh program folder and prefix prepared as
// tools/run.sh prepares them:
// - the MIDI outputs offered are the synthesizer ports, never the logging
//   ports of the tests' prefix;
// - a song with audio plays at its tempo: with a wave output that takes
//   samples at their real rate (a sound card, or on a machine without one
//   the folder's sound server), the song's Now, which follows the audio
//   clock, keeps step with the wall clock, as does what the output takes;
//   Now never runs back while it plays.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/midiport/MidiPortProtocol.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/tests/UserRunClipSong.h"

namespace {

std::vector<std::string> MidiOutNames()
{
    std::vector<std::string> names;
    const UINT count = ::midiOutGetNumDevs();
    for (UINT id = 0; id < count; ++id)
    {
        MIDIOUTCAPSA caps = {};
        if (::midiOutGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR)
            names.push_back(caps.szPname);
    }
    return names;
}

TEST(UserRun, TheProgramPrefixOffersNoLoggingPorts)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";

    const std::vector<std::string> names = MidiOutNames();
    std::string listed;
    for (const std::string& name : names)
        listed += "[" + name + "] ";
    bool synth = false;
    for (const std::string& name : names)
    {
        EXPECT_NE(vlwmidi::kCaptureOutNames[0], name) << listed;
        EXPECT_NE(vlwmidi::kCaptureOutNames[1], name) << listed;
        synth = synth || name == vlwmidi::kCaptureOutNames[2];
    }
    EXPECT_TRUE(synth) << "no VLW Capture Synth among " << listed;
}

constexpr long kRate = 44100;
constexpr int kClipSeconds = 14;
// How much of the song the check follows, by the song's own clock.
constexpr double kFollowedSeconds = 6.0;

// A song of an audio track holding a clip of a tone from its start and a
// MIDI track of a note on every beat, as long.
class AudioSong
{
public:
    // The song saved as a work file; empty when it cannot be made.
    std::string Save()
    {
        std::vector<int16_t> tone(static_cast<size_t>(kClipSeconds * kRate));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * 3.14159265358979 * i / 100.0)));
        CSeq* song = m_clipSong.Create(tone, kRate, 0, kClipSeconds * 2, 2);
        if (!song)
            return std::string();
        m_ppq = song->GetPPQ();
        m_tempo = song->GetTempoMap()->GetAt(0).GetBPM();
        return m_clipSong.Save(song);
    }

    // A measure:beat:tick text of the song (4/4 at one tempo) in seconds;
    // -1 when the text is none.
    double SecondsOf(const std::string& mbt) const
    {
        unsigned measure = 0, beat = 0, tick = 0;
        if (std::sscanf(mbt.c_str(), "%u:%u:%u", &measure, &beat, &tick) != 3 || measure < 1 || beat < 1 ||
            m_ppq <= 0 || m_tempo <= 0)
            return -1;
        const double ticks = ((measure - 1) * 4.0 + (beat - 1)) * m_ppq + tick;
        return ticks * 6000.0 / (static_cast<double>(m_tempo) * m_ppq);
    }

    std::string CaptureLogPath() const { return m_clipSong.CaptureLogPath(); }

private:
    UserRunClipSong m_clipSong{"UserRunAudio"};
    int m_ppq = 0;
    int m_tempo = 0;  // hundredths of a beat per minute
};

// Now as the control bar's measure:beat:tick read-out shows it, the finest
// the program shows.
std::string ShownNowMbt(HWND bar)
{
    HWND readOut = bar ? ::GetDlgItem(bar, 0) : nullptr;
    char text[48] = "";
    if (readOut)
        ::GetWindowTextA(readOut, text, sizeof text);
    return text;
}

// What the wave output has taken so far: the prefix's record of it.
double SoundOutBytes()
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(ProgramFile("sound-out.raw").c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow;
}

double Seconds()
{
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Moment
{
    double wall = 0, now = 0, bytes = 0;
};

// The bounds of Now's pace against the audio once the song has played a
// second: over the whole stretch followed, and over any two seconds of it
// (the program shows Now from its idle poll, which a loaded machine may hold
// back for a moment).
constexpr double kSettleSeconds = 1.0;
constexpr double kPaceLowest = 0.85, kPaceHighest = 1.2;
constexpr double kWindowSeconds = 2.0;
constexpr double kWindowPaceLowest = 0.6, kWindowPaceHighest = 1.5;
// How much further than the time between two samples Now may go when it
// leaves the start: the audio is heard to start once it has played a
// little (a mix block's completion comes two thirds of a second in).
constexpr double kLongestStartStep = 0.35;

std::string Samples(const std::vector<Moment>& moments)
{
    std::string all;
    char line[96];
    for (const Moment& m : moments)
    {
        std::snprintf(line, sizeof line, "  %6.3f s: Now %6.3f s (output took %.3f s of audio)\n",
                      m.wall - moments.front().wall, m.now,
                      m.bytes >= 0 ? (m.bytes - moments.front().bytes) / (kRate * 4.0) : -1.0);
        all += line;
    }
    return all;
}

// The output's latency makes the audio position lag the time: a song clock
// that took that lag off again at every report stood at the start or ran
// backwards, one that followed the first report back by the latency ran
// backwards a second or two after the start, and one that follows an
// unpaced output runs far ahead. Now is sampled from the start of the play
// (the first moment it left the start) until it has gone on for
// kFollowedSeconds by the song's clock.
TEST(UserRun, ASongWithAudioPlaysAtItsTempo)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    AudioSong audio;
    const std::string song = audio.Save();
    ASSERT_FALSE(song.empty());
    FolderProgram program;
    // The program inherits the capture log's name when it starts.
    char shared[MAX_PATH] = "";
    const DWORD sharedLength = ::GetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", shared, sizeof shared);
    ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", audio.CaptureLogPath().c_str());
    const bool startedProgram =
        program.Start("\"" + ProgramFile("NORVBRIX.EXE") + "\" -PLAY \"" + song + "\"");
    ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG",
                              sharedLength > 0 && sharedLength < sizeof shared ? shared : nullptr);
    ASSERT_TRUE(startedProgram);

    // Bounded so that a song that never plays fails instead of hanging;
    // what is checked are the samples' times, with wide margins.
    std::vector<Moment> moments;
    Moment atStart;
    bool followed = false;
    HWND bar = nullptr;
    program.AnswerUntil([&](const ProgramWindows& found) {
        bar = found.controlBar;
        const double wall = Seconds();
        const Moment m{wall, audio.SecondsOf(ShownNowMbt(bar)), SoundOutBytes()};
        if (moments.empty() && m.now > 0)
            moments.push_back(m);
        else if (moments.empty() && m.now == 0)
            atStart = m;
        else if (!moments.empty() && !followed)
        {
            moments.push_back(m);
            followed = m.now >= moments.front().now + kFollowedSeconds;
        }
        return followed;
    });
    ASSERT_FALSE(moments.empty()) << "the song did not start playing; " << program.BoxesSeen();
    ASSERT_TRUE(followed) << "Now stood at " << ShownNowMbt(bar) << "; " << program.BoxesSeen() << "\n"
                          << Samples(moments);
    std::printf("Now through the play (wall time since Now left the start, Now; before it %.3f s at the start):\n%s",
                atStart.wall > 0 ? atStart.wall - moments.front().wall : 0.0, Samples(moments).c_str());

    // Now never runs back while the song plays, and it leaves the start
    // with the audio rather than jumping to where the audio got to before
    // the program heard of it.
    for (size_t i = 1; i < moments.size(); ++i)
        EXPECT_GE(moments[i].now, moments[i - 1].now)
            << "Now went back at " << moments[i].wall - moments.front().wall << " s";
    if (atStart.wall > 0)
    {
        EXPECT_LT(moments.front().now, moments.front().wall - atStart.wall + kLongestStartStep)
            << "Now left the start by a jump";
    }

    // After the first second Now keeps the pace of the audio: the wall
    // clock's, as long as the output takes the audio at its real rate. A
    // loaded machine can hold the output back for a moment (the sound
    // server gets no processor); Now then waits for the audio, so its pace
    // is measured against the audio the output took where that is known.
    const Moment& first = moments.front();
    const Moment& last = moments.back();
    const bool heardKnown = first.bytes >= 0 && last.bytes >= 0;
    auto heard = [&](const Moment& m) { return heardKnown ? m.bytes / (kRate * 4.0) : m.wall; };
    size_t settled = 0;
    while (settled < moments.size() && moments[settled].wall < first.wall + kSettleSeconds)
        ++settled;
    ASSERT_LT(settled, moments.size());
    const Moment& from = moments[settled];
    const double pace = (last.now - from.now) / (heard(last) - heard(from));
    EXPECT_GT(pace, kPaceLowest) << "from " << from.wall - first.wall << " s";
    EXPECT_LT(pace, kPaceHighest) << "from " << from.wall - first.wall << " s";
    for (size_t i = settled, j = settled; i < moments.size(); ++i)
    {
        while (j < moments.size() && heard(moments[j]) < heard(moments[i]) + kWindowSeconds)
            ++j;
        if (j == moments.size())
            break;
        const double windowPace = (moments[j].now - moments[i].now) / (heard(moments[j]) - heard(moments[i]));
        EXPECT_GT(windowPace, kWindowPaceLowest) << "from " << moments[i].wall - first.wall << " s";
        EXPECT_LT(windowPace, kWindowPaceHighest) << "from " << moments[i].wall - first.wall << " s";
    }

    const double wall = last.wall - first.wall;
    const double song_seconds = last.now - first.now;
    // Where the machine's own sound device plays, nothing records it.
    const bool recorded = first.bytes >= 0 && last.bytes >= 0;
    const double bytes = last.bytes - first.bytes;
    std::printf("Now went on %.2f s in %.2f s of wall time; the output took %.0f bytes%s\n", song_seconds, wall,
                bytes, recorded ? "" : " (not recorded)");
    // A song that follows an output taking samples as fast as they come
    // runs many times faster than the wall clock.
    EXPECT_GT(wall, 0.6 * song_seconds) << song_seconds << " s of the song played in " << wall << " s";
    EXPECT_LT(wall, 2.0 * song_seconds + 5) << song_seconds << " s of the song played in " << wall << " s";
    // The output takes 16-bit stereo at the clip's rate: what it took in
    // that time is about the song's seconds' worth.
    if (!recorded)
        return;
    const double expected = song_seconds * kRate * 4;
    EXPECT_GT(bytes, 0.4 * expected) << bytes << " bytes taken in " << wall << " s";
    EXPECT_LT(bytes, 1.6 * expected) << bytes << " bytes taken in " << wall << " s";
}

} // namespace
