// A song whose tracks each play a note on a channel of their own on "VLW
// Capture 1", played by the engine opened in the test's process, and the
// capture log read back in order. Changes made during playback are judged
// by the order of the notes in the log, never by wall-clock time: after a
// change, once a track that keeps sounding has played two further notes,
// every note heard comes from the tracks the change leaves sounding.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"

// Outside the shell's sandbox: its registry roots would hide the prefix's
// port driver from the multimedia system.
class PlayingTracksFixture : public testing::Test
{
protected:
    // A note every kStep ticks; track k plays 10 k ticks after the beat, so
    // that each round of notes comes in track order.
    static const long kStep = 120;
    static const int kNotes = 400;

    void SetUp() override
    {
        ASSERT_TRUE(capture.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        frame.m_song->SetPPQ(480);
        capture.Clear();
    }
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        SeqClose();
    }

    // Track number on port 0 and channel number; its notes split into
    // clips of clipNotes notes each (one clip by default).
    CTrack* AddTrack(int number, bool muted, int clipNotes = kNotes)
    {
        CTrack* track = CTrack::Create(frame.m_song, number);
        track->SetPort(0);
        track->SetChan(number);
        track->SetIsMute(muted ? 1 : 0);
        CStream* stream = nullptr;
        for (int i = 0; i < kNotes; ++i)
        {
            if (i % clipNotes == 0)
                stream = CStream::Create(track, 1, CStream::RecordInTrack);
            CEvent note(CEvent::Note);
            note.SetMidiChan(number);
            note.SetTime(i * kStep + 10 * number);
            note.SetKey(60 + number);
            note.SetVel(100);
            note.SetDur(20);
            stream->Append(note);
        }
        return track;
    }

    // The channels of the note-ons in the capture log, in order.
    std::vector<int> HeardChannels() const
    {
        std::vector<int> channels;
        for (const auto& c : capture.Read())
        {
            const DWORD m = c.record.shortMsg;
            if (c.record.kind == vlwmidi::kShort && (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0)
                channels.push_back(static_cast<int>(m & 0x0F));
        }
        return channels;
    }

    // Waits, polling the transport's idle as the program does, until the
    // log from index from holds count note-ons of channel; the limit only
    // ends a failing test. Answers the index just after the last of them.
    size_t WaitForNotes(size_t from, int channel, int count)
    {
        const DWORD start = GetTickCount();
        for (;;)
        {
            const std::vector<int> heard = HeardChannels();
            int seen = 0;
            for (size_t i = from; i < heard.size(); ++i)
                if (heard[i] == channel && ++seen == count)
                    return i + 1;
            if (GetTickCount() - start > 20000)
            {
                ADD_FAILURE() << "channel " << channel << " played " << seen << " of " << count << " notes";
                return heard.size();
            }
            CTransport::Idle();
            Sleep(5);
        }
    }

    // The channels heard from index from on.
    std::set<int> HeardFrom(size_t from) const
    {
        const std::vector<int> heard = HeardChannels();
        return std::set<int>(heard.begin() + static_cast<long>(std::min(from, heard.size())), heard.end());
    }

    // After a change: the index of the second note of channel heard after
    // it (the change has reached the port by then, a round of notes
    // later), once three more of its notes have followed.
    size_t SettledAfterChange(int channel)
    {
        const size_t first = WaitForNotes(HeardChannels().size(), channel, 1);
        const size_t second = WaitForNotes(first, channel, 1);
        WaitForNotes(second, channel, 3);
        return second - 1;
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture{"VLW Capture 1"};
    CEditTestFrame frame;
};
