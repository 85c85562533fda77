// What a person hears in the programs' prefix, run by the host-side step
// scripts/user-run.sh in a fresh program folder and prefix prepared as
// tools/run.sh prepares them:
// - the MIDI outputs offered are the synthesizer ports, never the logging
//   ports of the tests' prefix;
// - a song with audio plays at its tempo: with a wave output that takes
//   samples at their real rate (a sound card, or on a machine without one
//   the folder's sound server), the song's Now, which follows the audio
//   clock, keeps step with the wall clock, as does what the output takes.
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

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "platform/midiport/MidiPortProtocol.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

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
// MIDI track of notes as long; the wave file lies in a folder of the
// test's own, named by its full path.
class AudioSong
{
public:
    AudioSong()
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "UserRunAudio-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    ~AudioSong()
    {
        ::DeleteFileA(WavePath().c_str());
        ::DeleteFileA(m_songPath.c_str());
        ::DeleteFileA(CaptureLogPath().c_str());
        ::RemoveDirectoryA(m_folder.c_str());
    }
    AudioSong(const AudioSong&) = delete;
    AudioSong& operator=(const AudioSong&) = delete;

    // The song saved as a work file; empty when it cannot be made.
    std::string Save()
    {
        std::vector<int16_t> tone(static_cast<size_t>(kClipSeconds * kRate));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * 3.14159265358979 * i / 100.0)));
        if (!PictureTestWriteWave(WavePath(), tone, kRate))
            return std::string();
        CRegion region;
        if (region.Init(WavePath().c_str()) != 1)
            return std::string();
        region.GetFileRef()->SetExternal(TRUE);
        CAudEvent* clip = CAudEvent::Create();
        if (!clip || CAudEventImp::AllocImp(clip->GetImpRef()) != 1 || clip->GetImp()->PasteRegion(region, 0) != 1)
            return std::string();
        CSeq* song = CSeq::Create();
        CTrack* track = song ? CTrack::Create(song, 0) : nullptr;
        CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
        if (!stream)
        {
            if (song)
                CSeq::Destroy(song);
            return std::string();
        }
        track->SetPort(-1);
        CEvent event(clip);
        event.SetStartSample(song, 0);
        // Beside it, as in a song a person inserts a wave into, a MIDI
        // track of a note on every beat, as long as the clip.
        CTrack* tune = stream->Append(event) ? CTrack::Create(song, 1) : nullptr;
        CStream* notes = tune ? CStream::Create(tune, kClipSeconds * 2, CStream::RecordInTrack) : nullptr;
        if (!notes)
        {
            CSeq::Destroy(song);
            return std::string();
        }
        for (int beat = 0; beat < kClipSeconds * 2; ++beat)
        {
            CEvent note(CEvent::Note);
            note.SetTime(static_cast<long>(beat) * song->GetPPQ());
            note.SetKey(60 + beat % 12);
            note.SetVel(100);
            note.SetDur(static_cast<uint16_t>(song->GetPPQ() / 2));
            notes->InsertAt(notes->GetLength(), note);
        }
        m_songPath = SaveProgramSong(song, "UserRunAudio");
        return m_songPath;
    }

    // Where the program that plays it logs its MIDI: apart from the shared
    // capture log, whose notes the step script compares with the example
    // song's.
    std::string CaptureLogPath() const { return m_folder + "\\capture.log"; }

private:
    std::string WavePath() const { return m_folder + "\\tone.wav"; }
    std::string m_folder;
    std::string m_songPath;
};

// Now as the control bar's time read-out shows it (hh:mm:ss:ff), in
// seconds; -1 while there is none or it shows a time before the song's
// start (whose fields read as unsigned).
double ShownNowSeconds(HWND bar)
{
    HWND readOut = bar ? ::GetDlgItem(bar, 1) : nullptr;
    char text[48] = "";
    if (!readOut || !::GetWindowTextA(readOut, text, sizeof text))
        return -1;
    unsigned h = 0, m = 0, s = 0, f = 0;
    if (std::sscanf(text, "%2u:%2u:%2u:%2u", &h, &m, &s, &f) != 4 || std::strlen(text) != 11 || m > 59 || s > 59)
        return -1;
    return h * 3600.0 + m * 60.0 + s + f / 30.0;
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

// The output's latency makes the audio position lag the time; a song clock
// that took that lag off again at every report stood at the start or ran
// backwards, and one that follows an unpaced output runs far ahead.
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

    // From the first moment Now has left the start (the song plays) until
    // it has gone on for kFollowedSeconds by the song's clock. Bounded so
    // that a song that never plays fails instead of hanging; what is
    // checked are the states' times, with wide margins.
    Moment first, last;
    bool started = false, followed = false;
    HWND bar = nullptr;
    program.AnswerUntil([&](const ProgramWindows& found) {
        bar = found.controlBar;
        const Moment m{Seconds(), ShownNowSeconds(bar), SoundOutBytes()};
        if (!started && m.now > 0)
        {
            first = m;
            started = true;
        }
        else if (started && !followed && m.now >= first.now + kFollowedSeconds)
        {
            last = m;
            followed = true;
        }
        return followed;
    });
    ASSERT_TRUE(started) << "the song did not start playing; " << program.BoxesSeen();
    ASSERT_TRUE(followed) << "Now stood at " << ShownNowSeconds(bar) << " s; " << program.BoxesSeen();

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
