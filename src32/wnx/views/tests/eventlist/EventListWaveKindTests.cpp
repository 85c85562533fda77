// "Wave Audio" chosen in the kind dialog for a MIDI event: a stereo file's
// left channel takes the event's place and its right channel goes to the
// next track, made when missing; on the last track there is no next one,
// and the song stays as it was. The audio engine runs on the tests' driver;
// the wave file is written here.
#include "src32/wnx/shell/tests/AudioSongSandbox.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/eventlist/EventView.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"

namespace {

const int kFrames = 200;

// A 16-bit stereo wave file of kFrames frames: a ramp on the left, its
// negation on the right.
void WriteStereoWave(const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    auto word = [&](uint32_t v, int bytes) { file.write(reinterpret_cast<const char*>(&v), bytes); };
    const uint32_t data = kFrames * 4;
    file.write("RIFF", 4);
    word(36 + data, 4);
    file.write("WAVEfmt ", 8);
    word(16, 4);
    word(1, 2);
    word(2, 2);
    word(44100, 4);
    word(44100 * 4, 4);
    word(4, 2);
    word(16, 2);
    file.write("data", 4);
    word(data, 4);
    for (int i = 0; i < kFrames; ++i)
    {
        const int16_t left = static_cast<int16_t>(i * 100), right = static_cast<int16_t>(-i * 100);
        file.write(reinterpret_cast<const char*>(&left), 2);
        file.write(reinterpret_cast<const char*>(&right), 2);
    }
}

class EventListWaveKind : public AudioSongSandbox
{
protected:
    void SetUp() override
    {
        AudioSongSandbox::SetUp();
        m_oldSplit = StereoSplit;
        StereoSplit = true;
        ASSERT_EQ(1, GetEventViewFactory().RegisterClasses());
        ASSERT_EQ(1, GetEventViewFactory().Init());
        m_wave = m_data.Path() + "\\stereo.wav";
        WriteStereoWave(m_wave);
        m_host = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 700, 300, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        delete m_view;
        if (m_host)
            ::DestroyWindow(m_host);
        ::DeleteFileA(m_wave.c_str());
        StereoSplit = m_oldSplit;
        // The edits' hints made the application selection over the song.
        DestroyAppSelection();
        AudioSongSandbox::TearDown();
    }
    // A list of one note on track number, with the cursor on its kind.
    CEventView* ListOfOneNote(int number)
    {
        CTrack* track = CTrack::Create(m_song, number);
        CStream* clip = CStream::Create(track, 1, CStream::RecordInTrack);
        CEvent note(CEvent::Note);
        note.SetKey(60);
        note.SetTime(480);
        clip->Append(note);
        CSet<CTrack*> tracks;
        tracks.Include(track);
        m_view = new CEventView(m_host, tracks);
        m_view->CreateChildren();
        m_view->m_nCurRow = 0;
        m_view->m_nCurCol = kEventColumnKind;
        return m_view;
    }
    // Chooses "Wave Audio" in the kind dialog and the wave file.
    void ChooseWaveAudio()
    {
        DialogScript script({{"Kind of Event", [](HWND dialog) {
                                  ::CheckRadioButton(dialog, IDC_EVENTKIND_FIRST, IDC_EVENTKIND_LAST, 913);
                                  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
        FileDialogDriver files({m_wave});
        ::SendMessageA(m_view->m_hwndPane, WM_CHAR, '\r', 1);
        EXPECT_EQ(1u, script.Done());
        EXPECT_EQ(1u, files.Captions().size());
    }
    static CEvent First(CTrack* track) { return track->GetStreams()->GetAt(0)->GetAt(0); }

    bool m_oldSplit = false;
    std::string m_wave;
    HWND m_host = nullptr;
    CEventView* m_view = nullptr;
};

TEST_F(EventListWaveKind, TheRightChannelGoesToTheNextTrack)
{
    ListOfOneNote(3);
    ASSERT_EQ(CSeq::ClockInternal, m_song->GetClockSource());
    ChooseWaveAudio();
    CTrack* left = LookupTrack(3, m_song);
    CTrack* right = LookupTrack(4, m_song);
    ASSERT_NE(nullptr, right);
    const CEvent leftEvent = First(left);
    const CEvent rightEvent = First(right);
    ASSERT_EQ(CEvent::Wave, leftEvent.GetType());
    ASSERT_EQ(CEvent::Wave, rightEvent.GetType());
    EXPECT_EQ(480, leftEvent.GetTime());
    EXPECT_EQ(480, rightEvent.GetTime());
    EXPECT_EQ(kFrames, leftEvent.GetAudEvent()->GetDuration());
    EXPECT_EQ(kFrames, rightEvent.GetAudEvent()->GetDuration());
    EXPECT_EQ(100, Samples(leftEvent.GetAudEvent())[1]);
    EXPECT_EQ(-100, Samples(rightEvent.GetAudEvent())[1]);
    EXPECT_EQ(CSeq::ClockAudio, m_song->GetClockSource());
}

TEST_F(EventListWaveKind, OnTheLastTrackTheSongStaysAsItWas)
{
    ListOfOneNote(255);
    const int steps = GetUndoActionCount();
    ChooseWaveAudio();
    EXPECT_TRUE(Shown(IDS_EV_NO_TRACK_FOR_RIGHT));
    const CEvent event = First(LookupTrack(255, m_song));
    EXPECT_EQ(CEvent::Note, event.GetType());
    EXPECT_EQ(60, event.GetKey());
    EXPECT_EQ(steps, GetUndoActionCount());
    EXPECT_EQ(CSeq::ClockInternal, m_song->GetClockSource());
}

} // namespace
