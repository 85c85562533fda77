// A test fixture: the engine open with its own sequencer core on two of the
// test prefix's capture ports (port 0 = "VLW Capture 1", port 1 = "VLW
// Capture 2"), each port's log read by the test, and the transport's play
// state answered by the test.
#pragma once

// Without the printing headers, whose SetPort macro would rename the track's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/send/PlayState.h"
#include "seqeng/tests/OptionsFileLock.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

class CSeq;

namespace capture_engine
{
inline std::vector<DWORD> Shorts(const vlwmidi_test::CaptureReader& reader)
{
    std::vector<DWORD> messages;
    for (const auto& c : reader.Read())
        if (c.record.kind == vlwmidi::kShort)
            messages.push_back(c.record.shortMsg);
    return messages;
}

inline std::vector<vlwmidi_test::Captured> Sysex(const vlwmidi_test::CaptureReader& reader)
{
    std::vector<vlwmidi_test::Captured> packets;
    for (const auto& c : reader.Read())
        if (c.record.kind == vlwmidi::kSysex)
            packets.push_back(c);
    return packets;
}

// What the play-state queries answer while a test runs.
struct PlayStateAnswers
{
    static CSeq*& Song()
    {
        static CSeq* song = nullptr;
        return song;
    }
    static BOOL& Playing()
    {
        static BOOL playing = FALSE;
        return playing;
    }
    static CSeq* GetSong() { return Song(); }
    static BOOL GetPlaying() { return Playing(); }
};

class CapturePortEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lock_.reset(new OptionsFileLock);
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "1", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "1", "VLW Capture 2", ini);
        first_.reset(new vlwmidi_test::CaptureReader("VLW Capture 1"));
        second_.reset(new vlwmidi_test::CaptureReader("VLW Capture 2"));
        SeqOpen("", INT_MAX);
        ASSERT_TRUE(SeqIsOpen());
        PlayStateAnswers::Song() = nullptr;
        PlayStateAnswers::Playing() = FALSE;
        SendPlayState::SetQueries(&PlayStateAnswers::GetSong, &PlayStateAnswers::GetPlaying);
        first_->Clear();
        second_->Clear();
    }
    void TearDown() override
    {
        SendPlayState::SetQueries(nullptr, nullptr);
        SeqClose();
        second_.reset();
        first_.reset();
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        lock_.reset();
    }

    const vlwmidi_test::CaptureReader& Port(int port) const { return port == 0 ? *first_ : *second_; }
    void ClearPorts()
    {
        first_->Clear();
        second_->Clear();
    }

private:
    std::unique_ptr<OptionsFileLock> lock_;
    std::unique_ptr<vlwmidi_test::CaptureReader> first_;
    std::unique_ptr<vlwmidi_test::CaptureReader> second_;
};
} // namespace capture_engine
