// Opening a view only shows the song: in the running program, a song just
// opened and not edited stays unchanged (no '*' in the frame caption) while
// each view of the View menu and File > Info opens on it and closes again,
// also when the track view's current row holds no track yet (the view's
// open makes an empty track there to show), and closing the program then
// asks nothing about saving it. What the staff view sets up in the tracks
// it shows (the clef chosen from the notes, the drum staves' layouts) is
// still kept when the song is saved.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

namespace {

struct ViewOpenCase
{
    const char* name;
    UINT command;
    const char* windowClass;
};

const ViewOpenCase kViewOpenCases[] = {
    {"staff", CMD_VIEW_STAFF, "SV.1"},
    {"piano roll", CMD_VIEW_PIANO_ROLL, "NV.1"},
    {"event list", CMD_VIEW_EVENT_LIST, "EV.1"},
    {"audio", CMD_VIEW_AUDIO, "AV.1"},
    {"audio meters", CMD_VIEW_AUDIO_METERS, "AM.1"},
    {"lyrics", CMD_VIEW_LYRICS, "LV.1"},
    {"tempo", CMD_VIEW_TEMPO, "TEMPO.1"},
    {"meter/key", CMD_VIEW_METER, "METER.1"},
    {"markers", CMD_VIEW_MARKERS, "MV.1"},
    {"panel", CMD_VIEW_PANEL, "PV.1"},
    {"info", CMD_FILE_INFO, "FILEINFO.1"},
};

// The staff codes a track may hold: drawn as a five-line or a one-line
// drum staff.
const int kViewOpenFiveLineDrums = 127;
const int kViewOpenOneLineDrums = 126;

// A track of the song with a stream for its events; null when either
// cannot be made.
CStream* ViewOpenTrack(CSeq* song, int number, const char* name)
{
    CTrack* track = CTrack::Create(song, number);
    CStream* stream = track ? CStream::Create(track, 4, CStream::RecordInTrack) : nullptr;
    if (stream)
        track->SetName(name);
    return stream;
}

void AddViewOpenEvent(CStream* stream, CEvent event, long time)
{
    event.SetTime(time);
    stream->InsertAt(stream->GetLength(), event);
}

// Notes on the keys, one a quarter note apart.
void AddViewOpenNotes(CStream* stream, long ppq, const std::vector<int>& keys)
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        CEvent note(CEvent::Note);
        note.SetKey(keys[i]);
        note.SetVel(90);
        note.SetDur(static_cast<uint16_t>(ppq / 2));
        AddViewOpenEvent(stream, note, static_cast<long>(i) * ppq);
    }
}

// Piano notes from the bass clef's low notes to the treble's high ones.
const std::vector<int> kViewOpenPianoKeys = {40, 52, 60, 67, 72, 80, 64, 43};

// A song whose only track is a piano on a later row: the track view's
// first row, where it starts, holds no track.
std::string ViewOpenLaterTrackSong()
{
    CSeq* song = CSeq::Create();
    CStream* piano = song ? ViewOpenTrack(song, 3, "Piano") : nullptr;
    if (!piano)
    {
        if (song)
            CSeq::Destroy(song);
        return std::string();
    }
    AddViewOpenNotes(piano, song->GetPPQ(), kViewOpenPianoKeys);
    return SaveProgramSong(song, "nxviewopen-later");
}

// A song of a piano whose clef is left to the staff view, with a lyric and
// a chord symbol, and two drum tracks set to drum staves that have no
// layout of their drums yet.
std::string ViewOpenDrumsSong()
{
    CSeq* song = CSeq::Create();
    CStream* piano = song ? ViewOpenTrack(song, 0, "Piano") : nullptr;
    CStream* kit = song ? ViewOpenTrack(song, 1, "Kit") : nullptr;
    CStream* clap = song ? ViewOpenTrack(song, 2, "Clap") : nullptr;
    if (!piano || !kit || !clap)
    {
        if (song)
            CSeq::Destroy(song);
        return std::string();
    }
    const long ppq = song->GetPPQ();
    AddViewOpenNotes(piano, ppq, kViewOpenPianoKeys);
    AddViewOpenEvent(piano, CEvent(CEvent::Lyric, "Sing"), 0);
    AddViewOpenEvent(piano, CEvent(CEvent::Chord, "C"), 0);
    AddViewOpenNotes(kit, ppq, {36, 42, 38, 42, 36, 42, 38, 46});
    AddViewOpenNotes(clap, ppq, {39, 39, 39, 39});
    CStaveConfig drums;
    drums.SetClef(kViewOpenFiveLineDrums);
    kit->GetParentTrack()->SetStaveConfig(drums);
    drums.SetClef(kViewOpenOneLineDrums);
    clap->GetParentTrack()->SetStaveConfig(drums);
    return SaveProgramSong(song, "nxviewopen-drums");
}

class ViewOpenProgram : public testing::Test
{
protected:
    bool SongMarkedChanged()
    {
        char caption[MAX_PATH + 64] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return std::string(caption).find("* - ") != std::string::npos;
    }

    // The frame answers once the command it was handling is over; then the
    // program waits for input once the messages that command posted (the
    // hints to the views among them) have been handled.
    bool Settled()
    {
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer))
            return false;
        HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, m_program.ProcessId());
        const bool idle = process && ::WaitForInputIdle(process, 30000) == 0;
        if (process)
            ::CloseHandle(process);
        return idle;
    }

    // Opens each view of the table in turn and closes it again: the song
    // stays unchanged after each. With firstEmptyRow, the track view's
    // current row moves first to an empty row of its own for each view,
    // from that row on. The rows after a view that changed the song would
    // start from a changed one, so they are not tried.
    void OpenEachViewUnchanged(int firstEmptyRow = -1)
    {
        // The program answers scripts once its start-up is over; its
        // current row stays the first.
        ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(SetCurrentTrack 0)"); }));
        ASSERT_TRUE(Settled());
        ASSERT_FALSE(SongMarkedChanged()) << "changed before any view opened";
        int emptyRow = firstEmptyRow;
        for (const ViewOpenCase& c : kViewOpenCases)
        {
            if (firstEmptyRow >= 0)
                ASSERT_TRUE(m_program.Execute("(SetCurrentTrack " + std::to_string(emptyRow++) + ")"));
            ::PostMessageA(m_program.Frame(), WM_COMMAND, c.command, 0);
            HWND view = nullptr;
            m_program.WaitFor([&] {
                view = m_program.Window(c.windowClass);
                return view != nullptr || !m_program.Dialogs().empty();
            });
            for (HWND box : m_program.Dialogs())
            {
                ADD_FAILURE() << "a box at the " << c.name << " view's open:" << ProgramBoxText(box);
                ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            }
            ASSERT_NE(nullptr, view) << "the " << c.name << " view did not open";
            PaintPending(view);
            ASSERT_TRUE(Settled());
            ASSERT_FALSE(SongMarkedChanged()) << "opening the " << c.name << " view changed the song";
            ::PostMessageA(view, WM_CLOSE, 0, 0);
            ASSERT_TRUE(m_program.WaitFor([&] { return !::IsWindow(view); }))
                << "the " << c.name << " view did not close";
            ASSERT_TRUE(Settled());
            ASSERT_FALSE(SongMarkedChanged()) << "closing the " << c.name << " view changed the song";
        }
    }

    // Closes the program, which ends without a question; each box it shows
    // is answered No (else OK) and reported.
    void CloseAsksNothing()
    {
        ::PostMessageA(m_program.Frame(), WM_CLOSE, 0, 0);
        std::vector<std::string> asked;
        EXPECT_TRUE(m_program.WaitFor([&] {
            for (HWND box : m_program.Dialogs())
            {
                if (!::GetPropA(box, "ViewOpenAsked"))
                    asked.push_back(ProgramBoxText(box));
                ::SetPropA(box, "ViewOpenAsked", reinterpret_cast<HANDLE>(1));
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
            }
            return !m_program.Running();
        })) << "the program did not end";
        for (const std::string& box : asked)
            ADD_FAILURE() << "asked at the close:" << box;
    }

    RunningProgram m_program;
};

TEST_F(ViewOpenProgram, EveryViewOpensOnAnEmptyRowWithoutChangingTheSong)
{
    ASSERT_TRUE(m_program.Start(ViewOpenLaterTrackSong())) << "the program did not start";
    OpenEachViewUnchanged(10);
    CloseAsksNothing();
}

TEST_F(ViewOpenProgram, AViewOpenedOnAnEmptyRowOfAChangedSongLeavesItChanged)
{
    ASSERT_TRUE(m_program.Start(ViewOpenLaterTrackSong())) << "the program did not start";
    // The program answers scripts once its start-up is over.
    ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackName \"Renamed\" 3)"); }));
    ASSERT_TRUE(m_program.WaitFor([&] { return SongMarkedChanged(); })) << "renaming the track changed nothing";
    ASSERT_TRUE(m_program.Execute("(SetCurrentTrack 5)"));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_STAFF, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return m_program.Window("SV.1") != nullptr; })) << "no staff view";
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(SongMarkedChanged()) << "the staff view's open took back the rename";
    // The close asks about the rename.
    ::PostMessageA(m_program.Frame(), WM_CLOSE, 0, 0);
    HWND question = m_program.DialogWith(IDNO);
    ASSERT_NE(nullptr, question) << "the close asked nothing";
    EXPECT_NE(std::string::npos, ProgramBoxText(question).find("has changed. Save it?")) << ProgramBoxText(question);
    ::PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(m_program.WaitFor([&] { return !m_program.Running(); })) << "the program did not end";
}

TEST_F(ViewOpenProgram, EveryViewOpensOnAllTracksUnchangedAndASaveKeepsTheStaffViewsChoices)
{
    ASSERT_TRUE(m_program.Start(ViewOpenDrumsSong())) << "the program did not start";
    // Every track selected: the views open on all three.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_SELECT_ALL, 0);
    OpenEachViewUnchanged();

    // File > Save writes the piano's clef pair that the staff view chose
    // from its notes and the drum staves' layouts it made.
    ASSERT_TRUE(m_program.SaveSong()) << "File > Save did not write the song";
    CSeq* saved = m_program.ReadSong();
    ASSERT_NE(nullptr, saved) << "the saved song cannot be read";
    CTrack* piano = nullptr;
    CTrack* kit = nullptr;
    CTrack* clap = nullptr;
    saved->GetTracks()->Lookup(0, &piano);
    saved->GetTracks()->Lookup(1, &kit);
    saved->GetTracks()->Lookup(2, &clap);
    EXPECT_TRUE(piano && piano->GetStaveConfig().GetSplitKey() == 60) << "the piano's staves were not kept";
    EXPECT_TRUE(kit && kit->GetPercLayout() && kit->GetPercLayout()->GetCount() > 0)
        << "the five-line drum staff's layout was not kept";
    EXPECT_TRUE(clap && clap->GetPercLayout()) << "the one-line drum staff's layout was not kept";
    CSeq::Destroy(saved);
    CloseAsksNothing();
}

} // namespace
