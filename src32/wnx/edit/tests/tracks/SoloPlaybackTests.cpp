// Solo and Un-Solo heard while the engine plays: a song whose tracks each
// play a note on a channel of their own on "VLW Capture 1", solo changes
// made during playback, and the capture log read back in order. Judged by
// the order of the notes in the log, never by wall-clock time: after a
// change, once the solo track has played two further notes, every note
// heard is one of the tracks the change leaves sounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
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
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"

namespace {

// A note every 120 ticks for a long song; track k plays 10 k ticks after
// the beat, so that each round of notes comes in track order.
const long kStep = 120;
const int kNotes = 400;

// The channels of the note-ons in the capture log, in order.
std::vector<int> HeardChannels(const vlwmidi_test::CaptureReader& capture)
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

// Outside the shell's sandbox: its registry roots would hide the prefix's
// port driver from the multimedia system.
class SoloPlayback : public testing::Test
{
protected:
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
        if (GetSoloTrack(nullptr))
            UnsoloTracks();
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        SeqClose();
    }

    CTrack* AddTrack(int number, bool muted)
    {
        CTrack* track = CTrack::Create(frame.m_song, number);
        track->SetPort(0);
        track->SetChan(number);
        track->SetIsMute(muted ? 1 : 0);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (int i = 0; i < kNotes; ++i)
        {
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

    // Waits, polling the transport's idle as the program does, until the
    // log from index from holds count note-ons of channel; the limit only
    // ends a failing test. Answers the index just after the last of them.
    size_t WaitForNotes(size_t from, int channel, int count)
    {
        const DWORD start = GetTickCount();
        for (;;)
        {
            const std::vector<int> heard = HeardChannels(capture);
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
    std::set<int> HeardFrom(size_t from)
    {
        const std::vector<int> heard = HeardChannels(capture);
        return std::set<int>(heard.begin() + static_cast<long>(std::min(from, heard.size())), heard.end());
    }

    // After a change: the index of the second note of channel heard after
    // it (the change has reached the port by then, a round of notes
    // later), once three more of its notes have followed.
    size_t SettledAfterChange(int channel)
    {
        const size_t first = WaitForNotes(HeardChannels(capture).size(), channel, 1);
        const size_t second = WaitForNotes(first, channel, 1);
        WaitForNotes(second, channel, 3);
        return second - 1;
    }

    PortConfig config;
    vlwmidi_test::CaptureReader capture{"VLW Capture 1"};
    CEditTestFrame frame;
};

TEST_F(SoloPlayback, SoloTwiceThenUnsoloIsHeardAtTheCapturePort)
{
    AddTrack(0, false);
    AddTrack(1, false);
    AddTrack(2, false);
    AddTrack(3, false);
    AddTrack(4, true);
    ASSERT_TRUE(CTransport::SetPlaySeq(frame.m_song));
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));

    // Before any solo: every track but the muted one.
    WaitForNotes(0, 3, 2);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), HeardFrom(0));

    SoloTrack(0);
    EXPECT_EQ((std::set<int>{0}), HeardFrom(SettledAfterChange(0)));

    SoloTrack(2);
    EXPECT_EQ((std::set<int>{2}), HeardFrom(SettledAfterChange(2)));

    // A track deleted and one created (muted) during the solo, with the
    // transport stopped: the play thread reads the song's clips while it
    // plays. Then on from there, and Un-Solo while it plays.
    ASSERT_TRUE(CTransport::Stop(0));
    CTrack::Destroy(LookupTrack(frame.m_song, 3));
    AddTrack(5, true);
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    EXPECT_EQ((std::set<int>{2}), HeardFrom(SettledAfterChange(2)));
    UnsoloTracks();
    EXPECT_EQ(0, GetSoloTrack(nullptr));
    // The mutes from before the first solo are back: 0, 1 and 2 play; the
    // muted 4, the deleted 3 and the new muted 5 do not.
    EXPECT_EQ((std::set<int>{0, 1, 2}), HeardFrom(SettledAfterChange(0)));
}

} // namespace
