// NORVBRIX.EXE itself, started from the test in safe mode (registry reads
// give their defaults and writes are dropped, so the prefix's product key
// is left as it was): it opens the real engines, shows its frame and ends
// with exit code 0 after File > Exit, after WM_CLOSE and, started with
// /PLAY and a song, when the song's playback ends. The messages and
// dialogs of its first minute are answered as a user would.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "tests/support/shots/WindowShot.h"

namespace {

class ProgramRun : public testing::Test
{
protected:
    // Starts the program and answers its boxes and dialogs until its frame
    // is up, the last of them (Quick Start) has been answered and nothing
    // else shows (bounded at 60 s so that a broken start fails instead of
    // hanging; nothing is timed).
    HWND start()
    {
        if (!launch(""))
            return nullptr;
        return AnswerStartUntilFrame(m_process, m_answered);
    }

    // Starts the program in safe mode with these further arguments.
    bool launch(const std::string& arguments)
    {
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE" + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        return ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &m_process) != 0;
    }

    // Answers the program's boxes and dialogs until it ends (bounded at
    // 60 s); whether its frame showed meanwhile.
    bool answerUntilExit()
    {
        bool frameShown = false;
        const DWORD begin = ::GetTickCount();
        while (::GetTickCount() - begin < 60000)
        {
            if (::WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
                break;
            const ProgramWindows found = FindProgramWindows(m_process.dwProcessId);
            frameShown = frameShown || found.frame;
            for (HWND dialog : found.dialogs)
            {
                char caption[128] = "";
                ::GetWindowTextA(dialog, caption, sizeof caption);
                m_answered.push_back(caption);
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            }
        }
        return frameShown;
    }

    DWORD waitForExit()
    {
        DWORD code = 0xFFFFFFFF;
        if (::WaitForSingleObject(m_process.hProcess, 60000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

    void TearDown() override
    {
        if (m_process.hProcess)
        {
            if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
                ::TerminateProcess(m_process.hProcess, 3);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
    }

    bool answered(const char* caption) const { return HasAnswered(m_answered, caption); }

    // Plays the song file after /PLAY, answering boxes until the program
    // ends; it must end by itself with exit code 0.
    void playUntilItEnds(const std::string& path)
    {
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(launch(" /PLAY \"" + path + "\""));
        EXPECT_TRUE(answerUntilExit());
        ::DeleteFileA(path.c_str());
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(m_process.hProcess, 0)) << "still running after the song";
        DWORD code = 0xFFFFFFFF;
        ::GetExitCodeProcess(m_process.hProcess, &code);
        EXPECT_EQ(0u, code);
    }

    PortSectionsKept m_ports;
    PROCESS_INFORMATION m_process = {};
    std::vector<std::string> m_answered;
};

TEST_F(ProgramRun, StartsShowsItsFrameAndEndsFromFileExitAndFromWmClose)
{
    for (UINT closing : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)})
    {
        HWND frame = start();
        ASSERT_NE(nullptr, frame);
        char caption[64] = "";
        ::GetWindowTextA(frame, caption, sizeof caption);
        // The untitled song's name, a blank for "not modified", the program.
        EXPECT_STREQ("(Untitled)  - Norvanta Zelta Brix", caption);
        // Without a song on the command line the first start offers the tip
        // of the day and Quick Start (safe mode: their settings are at their
        // defaults).
        EXPECT_TRUE(answered("Tip of the Day"));
        EXPECT_TRUE(answered("Norvanta Quick Start"));
        // Every box of the start says whose it is (Wine reports several
        // processors, so the processor warning is among them).
        EXPECT_FALSE(answered(""));
        if (closing == WM_COMMAND)
        {
            EXPECT_FALSE(vlwtest::SaveWindowShot(frame, L"norvbrix-started").empty());
            ::PostMessageA(frame, WM_COMMAND, CMD_FILE_EXIT, 0);
        }
        else
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, waitForExit());
        TearDown();
        m_process = {};
        m_answered.clear();
    }
}

// A song named after /PLAY opens, plays and, when its playback ends,
// closes the program; no start-up dialog of a first run is offered. The
// song's playback ends at its Stop At time (a quarter in).
TEST_F(ProgramRun, PlaysTheSongNamedAfterPlayAndEndsWhenItsPlaybackEnds)
{
    CSeq* song = CSeq::Create();
    ASSERT_NE(nullptr, song);
    CSeqShuttleProps shuttle = *song->GetShuttleProps();
    shuttle.m_bStopAtOn = 1;
    shuttle.m_lStopAtTime = song->GetPPQ();
    song->SetShuttleProps(shuttle);

    playUntilItEnds(SaveProgramSong(song, "nxplay"));
    EXPECT_FALSE(answered("Tip of the Day"));
    EXPECT_FALSE(answered("Norvanta Quick Start"));
}

// A song of a few notes on port 1, played after /PLAY while no output port
// is configured: nothing can sound, and still its playback ends after its
// last note and the program closes. Only an input port is configured, so
// that the first run's set-up (which picks an output port when neither
// table has one) leaves the outputs alone.
TEST_F(ProgramRun, PlaysASongWithNoOutputPortAndEndsAfterItsLastNote)
{
    const char* options = SeqGetOptionsPath();
    ::WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "0", options);
    ::WritePrivateProfileStringA("MIDI Input Devices", "0", vlwmidi::kLoopbackInName, options);
    CSeq* song = nullptr;
    CStream* stream = NewOneTrackSong(song);
    ASSERT_NE(nullptr, stream);
    stream->GetParentTrack()->SetPort(0);
    const int quarter = song->GetPPQ();
    for (int i = 0; i < 3; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(static_cast<long>(i) * quarter / 2);
        note.SetKey(60 + i);
        note.SetVel(100);
        note.SetDur(static_cast<uint16_t>(quarter / 4));
        EXPECT_TRUE(stream->InsertAt(stream->GetLength(), note));
    }

    playUntilItEnds(SaveProgramSong(song, "nxnoport"));
    char outputs[256] = "";
    EXPECT_EQ(0u, ::GetPrivateProfileSectionA("MIDI Output Devices", outputs, sizeof outputs, options))
        << "the program chose an output port: the song did not play without one";
}

} // namespace
