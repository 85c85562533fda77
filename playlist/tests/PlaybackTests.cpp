// A playlist of a MIDI file, a work file and a bundle played through the
// engine: the notes arrive at the capture port in playlist order, and the
// start modes (at once, after a delay, on Play) follow the timer ticks that
// the test hands the window itself.
#include "playlist/tests/SrkWindowFixture.h"

#include <climits>
#include <memory>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "playlist/app/engine/EngineBinding.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/player/RandomPick.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/window/Title.h"
#include "seqeng/files/bundle/BundleChunk.h"
#include "seqeng/files/bundle/GlobalBlock.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "util/files/BufDiskFile.h"
#include "util/files/MemFile.h"

namespace {

// A song of three notes from firstKey up, on port 0.
CSeq* MakeSong(int firstKey)
{
    CSeq* song = CSeq::Create();
    CTrack* track = CTrack::Create(song, 0);
    track->SetPort(0);
    CStream* stream = CStream::Create(track, 3, CStream::RecordInTrack);
    for (int i = 0; i < 3; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(i * 30);
        note.SetKey(firstKey + 2 * i);
        note.SetVel(100);
        note.SetDur(20);
        stream->InsertAt(stream->IndexForTimeGE(note.GetTime() + 1), note);
    }
    return song;
}

bool SaveSong(CSeq* song, CSeq::FileType type, const std::string& path)
{
    song->SetFileType(type);
    CBufDiskFile file(8192);
    if (!file.Open(path.c_str(), CFile::OpenCreate))
        return false;
    const bool saved = song->Save(file) == CSeq::Ok;
    file.Close();
    return saved;
}

// A bundle: a small RIFF WAVE file with the song's work-file image in a
// "wrk4" chunk after it.
bool SaveBundle(CSeq* song, const std::string& path)
{
    const unsigned char wave[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                  1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                  'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, wave, sizeof wave, &written, nullptr);
    ::CloseHandle(file);
    CGlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16));
    CMemFile memory(256);
    memory.Open(static_cast<unsigned char*>(::GlobalLock(block.Get())), 16);
    song->SetFileType(CSeq::WorkFile);
    const bool saved = song->Save(memory) == CSeq::Ok;
    const long length = memory.GetPosition();
    unsigned char* image = nullptr;
    long size = 0;
    memory.Close(&image, &size);
    if (image)
        block.Moved(::GlobalHandle(image));
    return saved && AppendWrk4Chunk(path.c_str(), image, length);
}

class SrkPlayback : public SrkWindowFixture
{
protected:
    void SetUp() override
    {
        // The MIDI driver is chosen from the real user key: it is loaded
        // before the sandbox remaps that key.
        ::midiOutGetNumDevs();
        SrkWindowFixture::SetUp();
        m_config.reset(new PortConfig);
        m_capture.reset(new vlwmidi_test::CaptureReader("VLW Capture 1"));
        ASSERT_TRUE(m_capture->IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        g_srk.song = CSeq::Create();
        CTransport::SetPlaySeq(g_srk.song);
        m_capture->Clear();
    }
    void TearDown() override
    {
        SrkRandomSource = nullptr;
        CTransport::Stop(0);
        DestroyMain();
        CloseEngine();
        m_capture.reset();
        m_config.reset();
        SrkWindowFixture::TearDown();
    }
    // Plays the entry to its end as the program does: timer 1 ticks while
    // it plays (the first tick after a cue only ends the cue's scan), and
    // the message loop polls the sequencer (the bound only ends a failing
    // test).
    bool PlayToEnd()
    {
        OnPlaylistTimer(m_main, kPollTimer);
        if (!g_srk.playlist->m_bPlaying)
            return false;
        const DWORD start = ::GetTickCount();
        while (!g_srk.playlist->m_bEndedBySeq)
        {
            if (::GetTickCount() - start > 20000)
                return false;
            PollSequencerIdle();
            ::Sleep(0);
        }
        return true;
    }
    std::vector<int> NoteOns() const
    {
        std::vector<int> keys;
        for (const vlwmidi_test::Captured& c : m_capture->Read())
            if (c.record.kind == vlwmidi::kShort && (c.record.shortMsg & 0xF0) == 0x90 && (c.record.shortMsg >> 16) & 0x7F)
                keys.push_back(static_cast<int>((c.record.shortMsg >> 8) & 0x7F));
        return keys;
    }
    // A MIDI file of MakeSong(60) in the test's folder; empty when it could
    // not be written.
    std::string SaveMidiSong(const char* name) const
    {
        const std::string path = Folder() + "\\" + name;
        CSeq* song = MakeSong(60);
        const bool saved = SaveSong(song, CSeq::MidiFile1, path);
        CSeq::Destroy(song);
        return saved ? path : std::string();
    }
    std::string Readout() const
    {
        char text[64] = "";
        ::GetWindowTextA(g_srk.readout, text, sizeof text);
        return text;
    }
    std::unique_ptr<PortConfig> m_config;
    std::unique_ptr<vlwmidi_test::CaptureReader> m_capture;
};

} // namespace

TEST_F(SrkPlayback, AMidiFileAWorkFileAndABundlePlayInOrderByTheirStartModes)
{
    const std::string midi = Folder() + "\\first.mid";
    const std::string work = Folder() + "\\second.wrk";
    const std::string bundle = Folder() + "\\third.bun";
    for (auto& item : {std::make_pair(60, 0), std::make_pair(70, 1), std::make_pair(80, 2)})
    {
        CSeq* song = MakeSong(item.first);
        ASSERT_TRUE(item.second == 0   ? SaveSong(song, CSeq::MidiFile1, midi)
                    : item.second == 1 ? SaveSong(song, CSeq::WorkFile, work)
                                       : SaveBundle(song, bundle));
        CSeq::Destroy(song);
    }
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : {midi, work + " 2", bundle + " -1"})
        ::SendMessageA(g_srk.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    p.AppendEndLine();
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    p.m_nPlayedIndex = -1;

    // The MIDI file starts on Play.
    OnButtonCommand(m_main, IDB_PLAY);
    ASSERT_TRUE(p.m_bPlaying);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_FALSE(p.m_bPlaying);

    // The next tick of timer 1 cues the work file, whose two seconds count
    // down on timer 2: 2, 1, then it starts at the third tick.
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_EQ(1, p.Selection());
    EXPECT_TRUE(p.m_bDelayRunning);
    EXPECT_FALSE(p.m_bPlaying);
    OnPlaylistTimer(m_main, kDelayTimer);
    EXPECT_EQ("Delay  -2 ", Readout());
    OnPlaylistTimer(m_main, kDelayTimer);
    EXPECT_EQ("Delay  -1 ", Readout());
    EXPECT_FALSE(p.m_bPlaying);
    OnPlaylistTimer(m_main, kDelayTimer);
    ASSERT_TRUE(p.m_bPlaying);
    ASSERT_TRUE(PlayToEnd());

    // The bundle is cued and waits for Play.
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_EQ(2, p.Selection());
    EXPECT_FALSE(p.m_bPlaying);
    EXPECT_TRUE(p.m_bMediumOpen);
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_FALSE(p.m_bPlaying);
    OnButtonCommand(m_main, IDB_PLAY);
    ASSERT_TRUE(p.m_bPlaying);
    ASSERT_TRUE(PlayToEnd());

    // After the last entry the end line stops the cycle.
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_EQ(3, p.Selection());
    EXPECT_FALSE(p.m_bPlaying);

    EXPECT_EQ((std::vector<int>{60, 62, 64, 70, 72, 74, 80, 82, 84}), NoteOns());
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(SrkPlayback, AnEntryThatCannotBeOpenedShowsMessage3AndStopsTheCycle)
{
    const std::string fake = WriteFile("fake.bun", "RIFF but not really");
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(fake.c_str()));
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(0, CueEntry(m_main));
    EXPECT_TRUE(Shown(IDS_CORRUPT_ENTRY));
    EXPECT_FALSE(p.m_bMediumOpen);
    EXPECT_NE(nullptr, g_srk.song);
}

namespace {

// The numbers the random source hands out, in turn, and how many it gave.
std::vector<int> s_draws;
size_t s_drawn = 0;

int ScriptedRandom()
{
    return s_drawn < s_draws.size() ? s_draws[s_drawn++] : 0;
}

struct NextEntryCase
{
    const char* name;
    int entries;
    int selection;  // the entry that ended
    bool loopAtEnd, randomize;
    std::vector<int> draws;
    int next;       // the line selected after the end
    bool plays;     // whether it starts
    size_t drawn;   // random numbers used
};

} // namespace

// When an entry ends, timer 1 picks the next line: in order, wrapping under
// Loop at End, or at random (never the same line again; the end line only
// for 32767) under Randomize Play, and the end line stops the cycle.
TEST_F(SrkPlayback, TheEntryAfterAnEndFollowsLoopAtEndAndRandomizePlay)
{
    const std::string midi = SaveMidiSong("song.mid");
    ASSERT_FALSE(midi.empty());
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    SrkRandomSource = ScriptedRandom;
    const NextEntryCase cases[] = {
        {"one entry, random, no loop: it repeats", 1, 0, false, true, {}, 0, true, 0},
        {"one entry, in order, no loop: the end line", 1, 0, false, false, {}, 1, false, 0},
        {"one entry, loop: it wraps", 1, 0, true, false, {}, 0, true, 0},
        {"last of three, loop: back to the first", 3, 2, true, false, {}, 0, true, 0},
        {"middle of three, loop: the next", 3, 1, true, false, {}, 2, true, 0},
        {"random half way", 3, 0, false, true, {16384}, 1, true, 1},
        {"random draws again for the same line", 3, 1, false, true, {16384, 0}, 0, true, 2},
        {"random just below the top", 3, 1, false, true, {32766}, 2, true, 1},
        {"random 32767 is the end line", 3, 0, false, true, {32767}, 3, false, 1},
        {"random end line after the last entry, loop: the first", 3, 2, true, true, {32767}, 0, true, 1},
    };
    for (const NextEntryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SendMessageA(g_srk.list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < c.entries; ++i)
            ::SendMessageA(g_srk.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(midi.c_str()));
        p.AppendEndLine();
        CheckCommand(IDM_RANDOMIZE, c.randomize);
        CheckCommand(IDM_LOOP_AT_END, c.loopAtEnd);
        p.m_bLoopAtEnd = c.loopAtEnd;
        ::SendMessageA(g_srk.list, LB_SETCURSEL, c.selection, 0);
        ASSERT_EQ(1, CueEntry(m_main));
        s_draws = c.draws;
        s_drawn = 0;
        p.m_bScanDone = false;
        p.m_bEndedBySeq = true;
        OnPlaylistTimer(m_main, kPollTimer);
        EXPECT_EQ(c.next, p.Selection());
        EXPECT_EQ(c.plays, p.m_bPlaying);
        EXPECT_EQ(c.drawn, s_drawn);
        StopAndClose(m_main);
        CTransport::Stop(0);
    }
    EXPECT_TRUE(s_boxes.empty());
}

// One entry under Randomize Play without Loop at End plays again and again.
TEST_F(SrkPlayback, ASingleEntryUnderRandomizePlayPlaysAgain)
{
    const std::string midi = SaveMidiSong("song.mid");
    ASSERT_FALSE(midi.empty());
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(midi.c_str()));
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    CheckCommand(IDM_RANDOMIZE, true);
    p.m_nPlayedIndex = -1;
    OnButtonCommand(m_main, IDB_PLAY);
    ASSERT_TRUE(p.m_bPlaying);
    ASSERT_TRUE(PlayToEnd());
    // The tick after the end cues the same entry and starts it.
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_EQ(0, p.Selection());
    ASSERT_TRUE(p.m_bPlaying);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ((std::vector<int>{60, 62, 64, 60, 62, 64}), NoteOns());
}

// A double click on the line that plays leaves it playing; the Stop that
// follows holds: no restart waits to undo it at the next tick.
TEST_F(SrkPlayback, AStopAfterADoubleClickOnThePlayingLineHolds)
{
    // A long song: a note now and one far later.
    CSeq* song = MakeSong(60);
    CTrack* track = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(0, &track));
    CEvent late(CEvent::Note);
    late.SetTime(480 * 400);
    late.SetKey(90);
    late.SetVel(100);
    late.SetDur(20);
    CStream* stream = track->GetStreams()->GetAt(0);
    stream->InsertAt(stream->IndexForTimeGE(late.GetTime() + 1), late);
    const std::string path = Folder() + "\\long.wrk";
    ASSERT_TRUE(SaveSong(song, CSeq::WorkFile, path));
    CSeq::Destroy(song);

    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    ::SendMessageA(g_srk.list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    p.m_nPlayedIndex = -1;
    OnButtonCommand(m_main, IDB_PLAY);
    ASSERT_TRUE(p.m_bPlaying);
    OnPlaylistTimer(m_main, kPollTimer);

    // The playing line double-clicked, as the mouse does it.
    RECT line = {};
    ::SendMessageA(g_srk.list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    const LPARAM at = MAKELPARAM((line.left + line.right) / 2, (line.top + line.bottom) / 2);
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ::SendMessageA(g_srk.list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    Pump();
    EXPECT_TRUE(p.m_bPlaying);

    OnButtonCommand(m_main, IDB_STOP);
    EXPECT_FALSE(p.m_bPlaying);
    OnPlaylistTimer(m_main, kPollTimer);
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_FALSE(p.m_bPlaying);
    EXPECT_TRUE(s_boxes.empty());
}
