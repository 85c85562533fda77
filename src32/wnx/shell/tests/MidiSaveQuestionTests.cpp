// The question before a MIDI file leaves out a song's audio: asked by File
// Save of a song whose file is a MIDI file and by Save As and Extract to a
// MIDI type. Cancel writes nothing, No writes the MIDI file and leaves the
// song marked changed, Yes offers a work file of the same name in the save
// dialog. A song without audio, and a script's save that names its file,
// save as before without a question.
#include "src32/wnx/shell/tests/AudioSongSandbox.h"

#include <fstream>
#include <iterator>

#include "audio/engine/tests/PictureTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"

namespace {

// The answer to the three-way question; every other question gets No.
int s_midiQuestionAnswer = IDCANCEL;
int MidiQuestionBox(HWND, const char* text, const char* caption, UINT type)
{
    ShellSandbox::s_boxes.push_back({text ? text : "", caption ? caption : "", type});
    switch (type & MB_TYPEMASK)
    {
    case MB_YESNOCANCEL:
        return s_midiQuestionAnswer;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

std::string MidiQuestionFileStart(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.substr(0, 4);
}

class MidiSaveQuestion : public AudioSongSandbox
{
protected:
    void SetUp() override
    {
        AudioSongSandbox::SetUp();
        SetShellMessageBoxFunction(MidiQuestionBox);
        SetLastFolder(m_data.Path().c_str());
        SetSongFileName(nullptr);
        ChangeCounter = 0;
    }
    void TearDown() override
    {
        ClearClipboardSong();
        SetSongFileName(nullptr);
        ChangeCounter = 0;
        AudioSongSandbox::TearDown();
    }

    std::string Path(const char* name) const { return m_data.Path() + "\\" + name; }

    // Fills song with a track of notes and, when withAudio, an audio track.
    void FillSong(CSeq* song, bool withAudio)
    {
        CTrack* notes = CTrack::Create(song, 1);
        CStream* stream = CStream::Create(notes, 4, CStream::RecordInTrack);
        for (int i = 0; i < 4; ++i)
        {
            CEvent note(CEvent::Note);
            note.SetTime(static_cast<long>(i) * song->GetPPQ());
            note.SetKey(60 + i);
            note.SetVel(100);
            note.SetDur(60);
            stream->InsertAt(stream->GetLength(), note);
        }
        if (withAudio)
            AddAudioTrack(song);
    }

    // Track 2 of song, an audio track with a clip over a new wave file of
    // the data folder.
    void AddAudioTrack(CSeq* song)
    {
        const std::string wave = Path(("take" + std::to_string(++m_waves) + ".wav").c_str());
        ASSERT_TRUE(PictureTestWriteWave(wave, std::vector<int16_t>(2000, 1200)));
        CAudEvent* clip = CAudEvent::Create();
        ASSERT_EQ(1, clip->ImportRiffWave(wave.c_str(), nullptr, 0, 0));
        CTrack* audio = CTrack::Create(song, 2);
        ASSERT_NE(nullptr, audio);
        audio->SetPort(-1);
        CEvent event(clip);
        event.SetStartSample(song, 0);
        CStream::Create(audio, 1, CStream::RecordInTrack)->InsertAt(0, event);
    }

    // The current song, titled after a MIDI file of the data folder that it
    // came from, with a change not yet saved.
    void TitleAsMidiWithChange()
    {
        m_song->SetFileType(CSeq::MidiFile1);
        SetSongFileName(Path("song.mid").c_str());
        ChangeCounter = 1;
    }

    // The text the question shows for a MIDI file of that name leaving out
    // what (a string id).
    static std::string QuestionText(const char* file, UINT what)
    {
        const std::string thing = Text(what);
        char text[1536] = "";
        std::snprintf(text, sizeof text, Text(IDS_MIDI_LEAVES_OUT).c_str(), file, thing.c_str(), thing.c_str());
        return text;
    }

    int m_waves = 0;
};

TEST_F(MidiSaveQuestion, FileSaveOfAMidiSongWithAudioAsksAndEachAnswerDoesWhatItSays)
{
    struct Case
    {
        int answer;
        bool saved;      // what SaveSongFileAs answers
        bool midi;       // song.mid written
        bool work;       // song.wrk written
        bool changed;    // the song still marked changed
    };
    const Case cases[] = {
        {IDCANCEL, false, false, false, true},
        {IDNO, true, true, false, true},
        {IDYES, true, false, true, false},
    };
    FillSong(m_song, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        ::DeleteFileA(Path("song.mid").c_str());
        TitleAsMidiWithChange();
        s_boxes.clear();
        s_midiQuestionAnswer = c.answer;
        FileDialogDriver dialogs({FileDialogDriver::kAsOffered});
        EXPECT_EQ(c.saved, SaveSongFileAs(false, nullptr));

        ASSERT_LE(1u, s_boxes.size());
        EXPECT_EQ(QuestionText("song.mid", IDS_MIDI_LEAVES_AUDIO), s_boxes[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), s_boxes[0].type & MB_TYPEMASK);
        EXPECT_EQ(1u, s_boxes.size()) << s_boxes.back().text;
        EXPECT_EQ(c.midi, FileExists(Path("song.mid").c_str()));
        if (c.midi)
        {
            EXPECT_EQ("MThd", MidiQuestionFileStart(Path("song.mid")));
        }
        EXPECT_EQ(c.work, FileExists(Path("song.wrk").c_str()));
        EXPECT_EQ(c.changed, ChangeCounter != 0);
        if (c.answer == IDYES)
        {
            // The save dialog offered a work file of the same name, and the
            // song is now that work file, audio and all.
            ASSERT_EQ(1u, dialogs.Offers().size());
            EXPECT_EQ("song.wrk", dialogs.Offers()[0].name);
            EXPECT_EQ("Normal", dialogs.Offers()[0].type);
            EXPECT_EQ(CSeq::WorkFile, m_song->GetFileType());
            EXPECT_STREQ(Path("song.wrk").c_str(), GetSongFileName(SongFullPath));
            EXPECT_NE("MThd", MidiQuestionFileStart(Path("song.wrk")));
        }
        else
        {
            EXPECT_TRUE(dialogs.Offers().empty());
            EXPECT_EQ(CSeq::MidiFile1, m_song->GetFileType());
            EXPECT_STREQ(Path("song.mid").c_str(), GetSongFileName(SongFullPath));
        }
    }
}

TEST_F(MidiSaveQuestion, ASongWithoutAudioAndAScriptThatNamesItsFileSaveWithoutAQuestion)
{
    // No audio: File Save writes the MIDI file and the song is saved.
    FillSong(m_song, false);
    TitleAsMidiWithChange();
    s_midiQuestionAnswer = IDCANCEL;
    EXPECT_TRUE(SaveSongFileAs(false, nullptr));
    EXPECT_TRUE(s_boxes.empty()) << s_boxes[0].text;
    EXPECT_EQ("MThd", MidiQuestionFileStart(Path("song.mid")));
    EXPECT_EQ(0u, ChangeCounter);

    // With audio, a script's Save As that names its file writes the MIDI
    // file at once; what it left out keeps the song marked changed, also
    // when nothing was changed before.
    AddAudioTrack(m_song);
    ASSERT_EQ(0u, ChangeCounter);
    EXPECT_TRUE(SaveSongFileAs(true, Path("named.mid").c_str()));
    EXPECT_TRUE(s_boxes.empty()) << s_boxes[0].text;
    EXPECT_EQ("MThd", MidiQuestionFileStart(Path("named.mid")));
    EXPECT_STREQ(Path("named.mid").c_str(), GetSongFileName(SongFullPath));
    EXPECT_NE(0u, ChangeCounter);
}

TEST_F(MidiSaveQuestion, SaveAsAndExtractToAMidiTypeAskTheSameQuestion)
{
    // Save As through the dialog to a MIDI name; Yes offers the work file.
    FillSong(m_song, true);
    ChangeCounter = 1;
    s_midiQuestionAnswer = IDYES;
    {
        FileDialogDriver dialogs({"as midi.mid", FileDialogDriver::kAsOffered});
        EXPECT_TRUE(SaveSongFileAs(true, nullptr));
        ASSERT_EQ(2u, dialogs.Offers().size());
        EXPECT_EQ("as midi.wrk", dialogs.Offers()[1].name);
        EXPECT_EQ("Normal", dialogs.Offers()[1].type);
    }
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(QuestionText("as midi.mid", IDS_MIDI_LEAVES_AUDIO), s_boxes[0].text);
    EXPECT_FALSE(FileExists(Path("as midi.mid").c_str()));
    EXPECT_TRUE(FileExists(Path("as midi.wrk").c_str()));
    EXPECT_EQ(0u, ChangeCounter);

    // Extract of a clipboard song with audio: No extracts the MIDI file,
    // Cancel nothing, Yes a work file; a name given asks nothing.
    ASSERT_TRUE(CreateClipboardSong());
    FillSong(ClipboardSong.song, true);
    const struct
    {
        int answer;
        const char* midi;
        const char* work;
    } extracts[] = {{IDNO, "clip no.mid", nullptr}, {IDCANCEL, nullptr, nullptr}, {IDYES, nullptr, "clip yes.wrk"}};
    for (const auto& e : extracts)
    {
        SCOPED_TRACE(e.answer);
        s_boxes.clear();
        s_midiQuestionAnswer = e.answer;
        const std::string typed = e.answer == IDNO ? "clip no.mid" : e.answer == IDYES ? "clip yes.mid" : "clip cancel.mid";
        FileDialogDriver dialogs({typed, FileDialogDriver::kAsOffered});
        EXPECT_EQ(e.answer != IDCANCEL, ExtractClipboardSong(nullptr));
        ASSERT_EQ(1u, s_boxes.size());
        EXPECT_EQ(QuestionText(typed.c_str(), IDS_MIDI_LEAVES_AUDIO), s_boxes[0].text);
        EXPECT_EQ(e.answer == IDYES ? 2u : 1u, dialogs.Offers().size());
        EXPECT_EQ(e.midi != nullptr, FileExists(Path(typed.c_str()).c_str()));
        if (e.midi)
        {
            EXPECT_EQ("MThd", MidiQuestionFileStart(Path(e.midi)));
        }
        if (e.work)
        {
            EXPECT_EQ("clip yes.wrk", dialogs.Offers()[1].name);
            EXPECT_NE("MThd", MidiQuestionFileStart(Path(e.work)));
            EXPECT_TRUE(FileExists(Path(e.work).c_str()));
        }
    }
    s_boxes.clear();
    EXPECT_TRUE(ExtractClipboardSong(Path("clip named.mid").c_str()));
    EXPECT_TRUE(s_boxes.empty());
    EXPECT_EQ("MThd", MidiQuestionFileStart(Path("clip named.mid")));
}

} // namespace
