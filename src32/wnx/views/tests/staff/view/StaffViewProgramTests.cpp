// The staff view in the running NORVBRIX.EXE: a song of four tracks shown
// as notation, notes played into the engine's input while the program
// records drawn as held notes and then as finished ones, and a chord saved
// into the chord library that is still there after the program was closed
// and started again. The program is another process: what its windows show
// is read back from the screen and saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/BoxClick.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/view/StaffViewRecord.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Builds a song track by track; the song is saved and destroyed by Save.
class ProgramSong
{
public:
    ProgramSong() : m_song(CSeq::Create()) {}
    ~ProgramSong()
    {
        if (m_song)
            CSeq::Destroy(m_song);
    }
    ProgramSong(const ProgramSong&) = delete;
    ProgramSong& operator=(const ProgramSong&) = delete;

    bool Made() const { return m_song != nullptr; }
    long Quarter() const { return m_song->GetPPQ(); }
    // Beat 1..4 of a 4/4 measure counted from 1.
    long At(int measure, int beat, long offset = 0) const
    {
        return (static_cast<long>(measure - 1) * 4 + (beat - 1)) * Quarter() + offset;
    }
    // Quarter notes per minute, from the start.
    bool Tempo(int bpm)
    {
        CTempoMap* tempos = m_song->GetTempoMap();
        return tempos->GetLength() > 0 ? tempos->SetAt(0, CTempo(0, bpm * 100), TRUE) != 0
                                       : tempos->Add(CTempo(0, bpm * 100)) != 0;
    }
    CStream* Track(int number, const char* name, int channel)
    {
        CTrack* track = CTrack::Create(m_song, number);
        CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
        if (!stream)
            return nullptr;
        track->SetName(name);
        track->SetPort(0);
        track->SetChan(channel);
        return stream;
    }
    static void Add(CStream* stream, const CEvent& event) { stream->InsertAt(stream->GetLength(), event); }
    static void Note(CStream* stream, long time, int key, long length)
    {
        CEvent note(CEvent::Note);
        note.SetTime(time);
        note.SetKey(key);
        note.SetVel(90);
        note.SetDur(static_cast<uint16_t>(length));
        Add(stream, note);
    }
    static void Text(CStream* stream, CEvent::Type kind, long time, const char* text)
    {
        CEvent event(kind);
        event.SetTime(time);
        event.SetText(text);
        Add(stream, event);
    }
    // A chord symbol; frets of the six strings from the low E (-1 muted),
    // each fretted string played by the next finger.
    static void Chord(CStream* stream, long time, const char* name, std::vector<int> frets)
    {
        CEvent chord(CEvent::Chord);
        chord.SetTime(time);
        chord.SetText(name);
        if (!frets.empty() && chord.SetGridStringCount(static_cast<int>(frets.size())))
        {
            int finger = 1;
            for (size_t i = 0; i < frets.size(); ++i)
            {
                chord.SetFret(static_cast<int>(i), frets[i] < 0 ? 0 : frets[i]);
                chord.SetFinger(static_cast<int>(i), frets[i] < 0    ? CEvent::FingerUnset
                                                     : frets[i] == 0 ? CEvent::FingerOpen
                                                                     : static_cast<CEvent::Finger>(finger++));
            }
        }
        Add(stream, chord);
    }
    // The song as a work file the program may own; empty on failure.
    std::string Save(const char* name)
    {
        CSeq* song = m_song;
        m_song = nullptr;
        return SaveProgramSong(song, name);
    }
    CSeq* Song() const { return m_song; }

private:
    CSeq* m_song;
};

// A melody with lyrics, chord symbols, an expression and a hairpin; a piano
// part wide enough for two staves, with the sustain pedal; a bass line; and
// a drum part on channel 10.
std::string FourTrackSong()
{
    ProgramSong s;
    if (!s.Made())
        return std::string();
    CStream* melody = s.Track(0, "Melody", 0);
    CStream* piano = s.Track(1, "Piano", 1);
    CStream* bass = s.Track(2, "Bass", 2);
    CStream* drums = s.Track(3, "Drums", 9);
    if (!melody || !piano || !bass || !drums)
        return std::string();
    const long q = s.Quarter();
    const int tune[4][4] = {{64, 65, 67, 72}, {69, 67, 65, 64}, {65, 69, 72, 74}, {71, 67, 71, 76}};
    const char* words[4][4] = {{"Morn-", "ing", "has", "bro-"}, {"ken", "like", "the", "first"},
                               {"morn-", "ing", "black-", "bird"}, {"has", "spo-", "ken", "now"}};
    const struct
    {
        const char* name;
        std::vector<int> frets;
        int root;
    } chords[4] = {{"C", {-1, 3, 2, 0, 1, 0}, 48}, {"Am", {-1, 0, 2, 2, 1, 0}, 45},
                   {"F", {1, 3, 3, 2, 1, 1}, 41}, {"G", {3, 2, 0, 0, 0, 3}, 43}};
    for (int m = 1; m <= 4; ++m)
    {
        s.Chord(melody, s.At(m, 1), chords[m - 1].name, chords[m - 1].frets);
        for (int beat = 1; beat <= 4; ++beat)
        {
            s.Note(melody, s.At(m, beat), tune[m - 1][beat - 1], q);
            s.Text(melody, CEvent::Lyric, s.At(m, beat), words[m - 1][beat - 1]);
            // Piano: the root low, a chord above it on beats 2 and 4.
            if (beat % 2 == 1)
                s.Note(piano, s.At(m, beat), chords[m - 1].root, 2 * q);
            else
                for (int interval : {0, 4, 7})
                    s.Note(piano, s.At(m, beat), chords[m - 1].root + 24 + interval, q);
            // Bass: roots and fifths in eighths on the last beat.
            if (beat < 4)
                s.Note(bass, s.At(m, beat), chords[m - 1].root - 12, q);
            else
            {
                s.Note(bass, s.At(m, beat), chords[m - 1].root - 5, q / 2);
                s.Note(bass, s.At(m, beat, q / 2), chords[m - 1].root - 12, q / 2);
            }
            // Drums: kick and snare under eighth-note hi-hats.
            s.Note(drums, s.At(m, beat), beat % 2 ? 36 : 38, q / 2);
            s.Note(drums, s.At(m, beat), 42, q / 2);
            s.Note(drums, s.At(m, beat, q / 2), 42, q / 2);
        }
    }
    s.Text(melody, CEvent::Expression, s.At(1, 1), "mf");
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetTime(s.At(2, 1));
    hairpin.SetIsCrescendo(1);
    hairpin.SetDur(static_cast<uint16_t>(2 * q));
    ProgramSong::Add(melody, hairpin);
    for (int m = 1; m <= 4; ++m)
    {
        CEvent pedal(CEvent::Control);
        pedal.SetCtrlNum(64);
        pedal.SetTime(s.At(m, 1, q / 8));
        pedal.SetCtrlVal(127);
        ProgramSong::Add(piano, pedal);
        pedal.SetTime(s.At(m, 4, 3 * q / 4));
        pedal.SetCtrlVal(0);
        ProgramSong::Add(piano, pedal);
    }
    return s.Save("nxstaff-four-tracks");
}

// One empty track, slow enough that a take's first measure stays on the
// page while the test looks.
std::string EmptySlowSong()
{
    ProgramSong s;
    if (!s.Made() || !s.Track(0, "Take", 0) || !s.Tempo(40))
        return std::string();
    return s.Save("nxstaff-record");
}

// One track with an unnamed chord without a grid at its start.
std::string ChordSong(const char* name)
{
    ProgramSong s;
    if (!s.Made())
        return std::string();
    CStream* track = s.Track(0, "Guitar part", 0);
    if (!track)
        return std::string();
    ProgramSong::Chord(track, 0, "", {});
    ProgramSong::Note(track, s.At(1, 2), 55, s.Quarter());
    return s.Save(name);
}

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsDark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// Pixels of a kind in a picture (read back as 0x00RRGGBB words).
template <typename Kind> int CountPixels(const ScreenPicture& p, Kind kind)
{
    int n = 0;
    for (DWORD word : p.pixels)
        n += kind(RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF));
    return n;
}

// The rows of b in which more pixels are dark than in the same row of a,
// beyond the least such difference: a moving Now line darkens every row
// alike, a drawn note only its own rows.
int RowsWithMoreInk(const ScreenPicture& a, const ScreenPicture& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 0;
    auto dark = [](DWORD w) { return IsDark(RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF)); };
    std::vector<int> more(static_cast<size_t>(a.height), 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * a.width + x;
            more[y] += dark(b.pixels[i]) && !dark(a.pixels[i]);
        }
    int least = more.empty() ? 0 : more[0];
    for (int n : more)
        least = std::min(least, n);
    int rows = 0;
    for (int n : more)
        rows += n >= least + 3;
    return rows;
}

class StaffViewProgram : public testing::Test
{
protected:
    void TearDown() override
    {
        if (m_program)
            m_program->End();
    }

    // Starts the program on the song, selects the tracks in the track view
    // and opens a staff view on them, maximised; its staff pane, or null.
    HWND OpenStaffView(const std::string& song, const std::vector<int>& tracks)
    {
        m_program.reset(new RunningProgram);
        if (!m_program->Start(song))
            return nullptr;
        // The program answers scripts once its start-up is over.
        for (int track : tracks)
            if (!m_program->AnswerUntil(
                    [&] { return m_program->Execute("(TrackSelect 1 " + std::to_string(track) + ")"); }))
                return nullptr;
        ::PostMessageA(m_program->Frame(), WM_COMMAND, CMD_VIEW_STAFF, 0);
        HWND pane = nullptr;
        m_program->WaitFor([&] { return (pane = m_program->Window("SV.2")) != nullptr; });
        if (!pane)
            return nullptr;
        m_view = m_program->Window("SV.1");
        ::SetForegroundWindow(m_program->Frame());
        ::SendMessageA(::GetParent(m_view), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_view), 0);
        // The pointer rests away from the view, so that no tool tip shows
        // over it, and the pane is drawn whole before the test looks.
        if (XdoAvailable())
            kscape_test::Xdo("mousemove 1000 740");
        ScreenPicture shown;
        m_program->Settle(pane, shown);
        return pane;
    }

    std::unique_ptr<RunningProgram> m_program;
    HWND m_view = nullptr;
};

TEST_F(StaffViewProgram, FourTracksAreShownAsNotation)
{
    HWND pane = OpenStaffView(FourTrackSong(), {0, 1, 2, 3});
    ASSERT_NE(nullptr, pane);
    // The tracks' events were selected with them: the notation is shown
    // unselected, in black.
    ASSERT_TRUE(m_program->Execute("(TrackSelect 0 -1)"));
    ScreenPicture settled;
    m_program->Settle(pane, settled);
    EXPECT_EQ(1u, m_program->Windows("SV.2").size());
    char title[128] = "";
    ::GetWindowTextA(m_view, title, sizeof title);
    EXPECT_NE(std::string(), title);
    ScreenPicture shown = GrabClient(pane);
    ASSERT_FALSE(shown.pixels.empty());
    // Notation is drawn, and nothing sounds: no note is in the "on" colour.
    EXPECT_GT(CountPixels(shown, IsDark), shown.width * 20);
    EXPECT_EQ(0, CountPixels(shown, IsRed));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program->Frame(), L"program-staff-four-tracks").empty());
}

TEST_F(StaffViewProgram, NotesPlayedWhileRecordingShowHeldAndThenFinished)
{
    HWND pane = OpenStaffView(EmptySlowSong(), {0});
    ASSERT_NE(nullptr, pane);
    const ScreenPicture empty = GrabClient(pane);
    ASSERT_FALSE(empty.pixels.empty());
    ASSERT_TRUE(m_program->OpenInput()) << "the loopback input port cannot be opened";
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program->Frame(), L"program-staff-record-0-empty").empty());

    ::PostMessageA(m_program->Frame(), WM_COMMAND, CMD_RECORD, 0);
    // A chord held while the program records shows at once in the "on"
    // colour. Until the engine records, what arrives is not kept: the chord
    // is played again until it shows.
    const DWORD keys[] = {60, 64, 67};
    int round = 0;
    ScreenPicture held;
    ASSERT_TRUE(m_program->WaitFor([&] {
        if (round++ % 40 == 0)
            for (DWORD key : keys)
            {
                m_program->Inject(0x80u | (key << 8));
                m_program->Inject(0x90u | (key << 8) | (100u << 16));
            }
        held = GrabClient(pane);
        return CountPixels(held, IsRed) >= 30;
    })) << "no held note is drawn";
    // The picture is taken after the whole frame has been painted again:
    // the held notes are drawn again with the page.
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program->Frame(), L"program-staff-record-1-held").empty());
    EXPECT_GE(CountPixels(GrabClient(pane), IsRed), 30) << "a repaint loses the held notes";

    // Let go: the take's notes are laid out as finished notes, in black,
    // while the recording goes on.
    for (DWORD key : keys)
        m_program->Inject(0x80u | (key << 8));
    ScreenPicture finished;
    EXPECT_TRUE(m_program->WaitFor([&] {
        finished = GrabClient(pane);
        return CountPixels(finished, IsRed) == 0 && RowsWithMoreInk(empty, finished) >= 3;
    })) << "the finished notes are not drawn";
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program->Frame(), L"program-staff-record-2-finished").empty());

    // Stopped, the take is the track's: its notes stay on the page.
    ::PostMessageA(m_program->Frame(), WM_COMMAND, CMD_PLAY, 0);
    ScreenPicture stopped;
    ASSERT_TRUE(m_program->AnswerUntil([&] { return m_program->Execute("(TrackSelect 0 0)"); }));
    m_program->Settle(pane, stopped);
    EXPECT_EQ(0, CountPixels(stopped, IsRed));
    EXPECT_GE(RowsWithMoreInk(empty, stopped), 3);
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program->Frame(), L"program-staff-record-3-stopped").empty());
}

// The client row of the pane's first staff line: the first row that is dark
// across most of the pane; -1 when there is none.
int FirstStaffLineRow(const ScreenPicture& pane)
{
    for (int y = 0; y < pane.height; ++y)
    {
        int dark = 0;
        for (int x = 0; x < pane.width; ++x)
        {
            const DWORD w = pane.pixels[static_cast<size_t>(y) * pane.width + x];
            dark += IsDark(RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF));
        }
        if (dark * 4 > pane.width * 3)
            return y;
    }
    return -1;
}

int NotesOfTrack(const CSeq* song, int number)
{
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(number, &track))
        return 0;
    int notes = 0;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
        for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            notes += streams->GetAt(s)->GetAt(i).GetType() == CEvent::Note;
    return notes;
}

// A box of the program lies over the staff pane with its OK button on the
// first staff line, where a click of the Draw tool puts a note: a click on
// OK closes the box and puts no note; the same click without the box does.
TEST_F(StaffViewProgram, AClickOnABoxsOkAboveThePaneInsertsNoNote)
{
    if (!XdoAvailable())
        GTEST_SKIP() << "no xdotool: the box is answered through the X server";
    HWND pane = OpenStaffView(EmptySlowSong(), {0});
    ASSERT_NE(nullptr, pane);
    HWND drawButton = ::GetDlgItem(m_view, StaffToolDrawId);
    ::PostMessageA(m_view, WM_COMMAND, StaffToolDrawId, reinterpret_cast<LPARAM>(drawButton));
    const ScreenPicture page = GrabClient(pane);
    const int line = FirstStaffLineRow(page);
    ASSERT_GE(line, 0) << "no staff line on the pane";
    POINT onStaff = {page.width * 3 / 4, line};
    ::ClientToScreen(pane, &onStaff);

    // An error box of the program, shown by a script that another thread
    // sends, as File > Print Preview shows "No printer is installed".
    std::thread script([] {
        DWORD dde = 0;
        RunningProgram::ExecuteWith(dde, "(error \"Nothing to print\")");
        if (dde)
            ::DdeUninitialize(dde);
    });
    HWND box = nullptr;
    m_program->WaitFor([&] {
        const std::vector<HWND> boxes = m_program->Dialogs();
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr;
    });
    const bool placed = box && PutOkAt(*m_program, box, onStaff);
    const bool clicked = placed && kscape_test::Xdo(ClickAt(onStaff));
    const bool closed = clicked && m_program->WaitFor([&] { return m_program->Dialogs().empty(); });
    if (!closed)
        m_program->AnswerUntil([] { return true; });
    script.join();
    ASSERT_NE(nullptr, box) << "the script showed no box";
    ASSERT_TRUE(placed);
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(closed) << "the click on OK left the box open";

    // The same click with no box there puts a note.
    ASSERT_TRUE(kscape_test::Xdo(ClickAt(onStaff)));
    ASSERT_TRUE(m_program->SaveSong());
    CSeq* song = m_program->ReadSong();
    ASSERT_NE(nullptr, song);
    const int notes = NotesOfTrack(song, 0);
    CSeq::Destroy(song);
    EXPECT_EQ(1, notes) << "one note from the click without the box, none from the click on the box's OK";
}

// The chord library file beside the program: one that was there before is
// set aside under a name of the test's own and put back at the end; the
// one the program writes is removed.
class ChordLibraryAside
{
public:
    ChordLibraryAside()
        : m_path(ProgramFile("CHORDS.LIW")),
          m_aside(m_path + ".test-" + std::to_string(::GetCurrentProcessId()))
    {
        m_moved = ::MoveFileExA(m_path.c_str(), m_aside.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    ~ChordLibraryAside()
    {
        ::DeleteFileA(m_path.c_str());
        if (m_moved)
            ::MoveFileExA(m_aside.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    ChordLibraryAside(const ChordLibraryAside&) = delete;
    ChordLibraryAside& operator=(const ChordLibraryAside&) = delete;
    const std::string& Path() const { return m_path; }
    bool Free() const { return ::GetFileAttributesA(m_path.c_str()) == INVALID_FILE_ATTRIBUTES; }

private:
    std::string m_path, m_aside;
    bool m_moved = false;
};

class StaffChordProgram : public StaffViewProgram
{
protected:
    // Starts the program on a song with a chord, opens the event list on its
    // track and the chord dialog on the chord (the list's first row); the
    // dialog, or null.
    HWND OpenChordDialog(const char* songName)
    {
        m_program.reset(new RunningProgram);
        if (!m_program->Start(ChordSong(songName)))
            return nullptr;
        ::PostMessageA(m_program->Frame(), WM_COMMAND, CMD_VIEW_EVENT_LIST, 0);
        HWND list = nullptr;
        m_program->WaitFor([&] { return (list = m_program->Window("EV.2")) != nullptr; });
        if (!list)
            return nullptr;
        ::SetForegroundWindow(m_program->Frame());
        // From the track column to the first value, then Enter.
        for (int column = 0; column < 5; ++column)
            ::PostMessageA(list, WM_KEYDOWN, VK_RIGHT, 0);
        ::PostMessageA(list, WM_CHAR, '\r', 0);
        HWND dialog = nullptr;
        m_program->WaitFor([&] {
            for (HWND d : m_program->Dialogs())
                if (::GetDlgItem(d, IDC_CHORD_NEW_GRID))
                    dialog = d;
            return dialog != nullptr;
        });
        return dialog;
    }

    // Types the text into the edit field of a combo box of the dialog, a
    // character at a time, as the keyboard would.
    void TypeInto(HWND dialog, int combo, const char* text)
    {
        HWND box = ::GetDlgItem(dialog, combo);
        ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
        HWND edit = ::FindWindowExA(box, nullptr, "Edit", nullptr);
        for (const char* c = text; *c; ++c)
            ::PostMessageA(edit ? edit : box, WM_CHAR, static_cast<unsigned char>(*c), 0);
    }

    // A click of the grid editor on a string (0 the low E) and row (0 above
    // the grid, 1 to 4 the frets), where the dialog places it.
    static void ClickGrid(HWND editor, int string, int row)
    {
        RECT client = {};
        ::GetClientRect(editor, &client);
        const int w = ::MulDiv(client.right, 1, 10);
        const int h = ::MulDiv(w, 7, 5);
        const int x = ::MulDiv(w, 7, 2) + (2 * string - 5) * w / 2;
        const int y = client.bottom - w + (2 * (row - 5) + 1) * h / 2;
        ::PostMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::PostMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // The texts of a combo box's list (asked for in wide characters, which
    // is what reaches this process from another one).
    static std::vector<std::string> ListOf(HWND dialog, int combo)
    {
        std::vector<std::string> items;
        HWND box = ::GetDlgItem(dialog, combo);
        const int n = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            wchar_t wide[64] = L"";
            if (::SendMessageW(box, CB_GETLBTEXTLEN, i, 0) < 64)
                ::SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
            char text[128] = "";
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            items.push_back(text);
        }
        return items;
    }

    // Closes the program by its frame, answering No to saving the song;
    // whether it ended.
    bool CloseProgram()
    {
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, m_program->ProcessId());
        if (!process)
            return false;
        ::PostMessageA(m_program->Frame(), WM_CLOSE, 0, 0);
        bool ended = false;
        for (int round = 0; round < 600 && !ended; ++round)
        {
            for (HWND box : m_program->Dialogs())
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
            ended = ::WaitForSingleObject(process, 50) == WAIT_OBJECT_0;
        }
        ::CloseHandle(process);
        return ended;
    }

    ChordLibraryAside m_library;
};

std::string Joined(const std::vector<std::string>& items)
{
    std::string all = "[";
    for (const std::string& item : items)
        all += "\"" + item + "\" ";
    return all + "]";
}

// The chords of the library file: group name, chord name, frets and fingers.
struct LibraryChord
{
    std::string group, name;
    std::vector<int> frets, fingers;
};
std::vector<LibraryChord> ReadLibrary(const std::string& path)
{
    std::vector<LibraryChord> chords;
    CSeq* song = CSeq::Create();
    if (!song)
        return chords;
    CBufDiskFile file;
    if (file.Open(path.c_str(), CFile::OpenRead) && song->Load(file, path.c_str()) == CSeq::Ok)
    {
        CIntToTrackPtrDict* tracks = song->GetTracks();
        for (int t = 0; t < tracks->GetCount(); ++t)
        {
            CTrack* track = tracks->GetAt(t);
            CStreamPtrArray* streams = track->GetStreams();
            for (int s = 0; s < streams->GetCount(); ++s)
                for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
                {
                    const CEvent chord = streams->GetAt(s)->GetAt(i);
                    LibraryChord c{track->GetName(), chord.GetText() ? chord.GetText() : "", {}, {}};
                    for (int string = 0; string < chord.GetGridStringCount(); ++string)
                    {
                        c.frets.push_back(chord.GetFret(string));
                        c.fingers.push_back(chord.GetFinger(string));
                    }
                    chords.push_back(c);
                }
        }
    }
    file.Close();
    CSeq::Destroy(song);
    return chords;
}

TEST_F(StaffChordProgram, AChordSavedInTheLibraryIsThereAfterARestart)
{
    ASSERT_TRUE(m_library.Free());
    HWND dialog = OpenChordDialog("nxstaff-chord-first");
    ASSERT_NE(nullptr, dialog) << "the chord dialog does not open from the event list";
    HWND editor = ::GetDlgItem(dialog, IDC_CHORD_GRID_EDITOR);
    ASSERT_NE(nullptr, editor);
    // An empty library: no group is listed, nothing can be saved yet.
    EXPECT_TRUE(ListOf(dialog, IDC_CHORD_GROUP).empty());

    // A new group typed and saved: the library file is written.
    TypeInto(dialog, IDC_CHORD_GROUP, "Guitar");
    ASSERT_TRUE(m_program->WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CHORD_SAVE)) != 0; }));
    ::PostMessageA(dialog, WM_COMMAND, IDC_CHORD_SAVE, 0);
    ASSERT_TRUE(m_program->WaitFor([&] { return ListOf(dialog, IDC_CHORD_GROUP) == std::vector<std::string>{"Guitar"}; }))
        << Joined(ListOf(dialog, IDC_CHORD_GROUP)) << " file " << !m_library.Free();

    // A G major grid placed with the fingers 1, 2, 3 in turn and three open
    // strings, named and saved into the group.
    ::PostMessageA(dialog, WM_COMMAND, IDC_CHORD_NEW_GRID, 0);
    ClickGrid(editor, 1, 2);
    ClickGrid(editor, 0, 3);
    ClickGrid(editor, 5, 3);
    for (int string : {2, 3, 4})
        ClickGrid(editor, string, 0);
    TypeInto(dialog, IDC_CHORD_NAME, "G");
    ::PostMessageA(dialog, WM_COMMAND, IDC_CHORD_SAVE, 0);
    ASSERT_TRUE(m_program->WaitFor([&] { return ListOf(dialog, IDC_CHORD_NAME) == std::vector<std::string>{"G"}; }));
    ScreenPicture shown;
    m_program->Settle(dialog, shown);
    EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, L"program-staff-chord-saved").empty());
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_program->WaitFor([&] { return m_program->Dialogs().empty(); }));

    // The program closed, the file holds the chord.
    ASSERT_TRUE(CloseProgram());
    const std::vector<LibraryChord> stored = ReadLibrary(m_library.Path());
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("Guitar", stored[0].group);
    EXPECT_EQ("G", stored[0].name);
    EXPECT_EQ((std::vector<int>{3, 2, 0, 0, 0, 3}), stored[0].frets);
    EXPECT_EQ((std::vector<int>{2, 1, 0, 0, 0, 3}), stored[0].fingers);
    m_program.reset();

    // Started again on a song whose chord has no name and no grid: the
    // group is offered, and picking the chord brings its grid.
    dialog = OpenChordDialog("nxstaff-chord-again");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(std::vector<std::string>{"Guitar"}, ListOf(dialog, IDC_CHORD_GROUP));
    ASSERT_EQ(std::vector<std::string>{"G"}, ListOf(dialog, IDC_CHORD_NAME));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_CHORD_REMOVE_GRID)));
    HWND names = ::GetDlgItem(dialog, IDC_CHORD_NAME);
    ::SendMessageA(names, CB_SETCURSEL, 0, 0);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_NAME, CBN_SELCHANGE), reinterpret_cast<LPARAM>(names));
    EXPECT_TRUE(m_program->WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CHORD_REMOVE_GRID)) != 0; }))
        << "the library's grid does not come with its name";
    m_program->Settle(dialog, shown);
    EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, L"program-staff-chord-after-restart").empty());
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_program->WaitFor([&] { return m_program->Dialogs().empty(); }));
}

} // namespace
