// The files that File Save As and Extract write (through a new file beside
// the target that then replaces it) hold byte for byte what the song-file
// writer writes straight into a file, for songs of every shape in every
// type that a save writes; a file reopened and saved again too; and no new
// file is left beside them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/WorkFileAudioSupport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/files/BufDiskFile.h"
#include "util/settings/RegKeyBase.h"

namespace {

// The messages shown; a question (whether to save the changes first) gets
// No.
std::vector<std::string> s_saveWriterMessages;
int SaveWriterBox(HWND, const char* text, const char*, UINT type)
{
    if ((type & MB_TYPEMASK) != MB_OK)
        return IDNO;
    s_saveWriterMessages.push_back(text ? text : "");
    return IDOK;
}

std::string SaveWriterBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SaveWriters : public WorkTest::AudioFixture
{
protected:
    void SetUp() override
    {
        WorkTest::AudioFixture::SetUp();
        // The recent-file list the saves update is nobody's.
        CRegKeyBase::DisableAll();
        g_hInstance = ::GetModuleHandleA(nullptr);
        SetShellMessageBoxFunction(SaveWriterBox);
        s_saveWriterMessages.clear();
        SetLastFolder(m_root.Path().c_str());
        ChangeCounter = 0;
        SetSongFileName(nullptr);
    }
    void TearDown() override
    {
        CTransport::SetPlaySeq(nullptr);
        DestroyAppSelection();
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
        ClearClipboardSong();
        ChangeCounter = 0;
        SetSongFileName(nullptr);
        SetShellMessageBoxFunction(nullptr);
        CRegKeyBase::EnableAll();
        WorkTest::AudioFixture::TearDown();
    }

    std::string Path(const std::string& name) const { return m_root / name; }

    // What the writer puts into a file of its own for song as type.
    std::string WrittenStraight(CSeq* song, CSeq::FileType type)
    {
        const std::string path = Path("straight");
        const CSeq::FileType kept = song->GetFileType();
        song->SetFileType(type);
        CBufDiskFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::OpenCreate));
        EXPECT_EQ(CSeq::Ok, song->Save(file));
        EXPECT_TRUE(file.Close());
        song->SetFileType(kept);
        const std::string bytes = SaveWriterBytes(path);
        ::DeleteFileA(path.c_str());
        return bytes;
    }

    // A new song of a shape: 0 every record the work file has, audio clips
    // among them; 1 a track of notes; 2 nothing.
    CSeq* SongOfShape(int shape, const std::string& prefix)
    {
        CSeq* song = CSeq::Create();
        if (shape == 0)
            FillWithEveryRecord(song, prefix);
        else if (shape == 1)
        {
            CStream* stream = CStream::Create(CTrack::Create(song, 3), 1, CStream::RecordInTrack);
            for (long t = 0; t < 1920; t += 120)
                stream->Append(TestEvents::NoteAt(t, 48 + static_cast<int>(t / 120)));
        }
        return song;
    }
};

TEST_F(SaveWriters, SaveAsAndExtractWriteWhatTheWriterWritesForEverySongShapeAndType)
{
    const struct
    {
        const char* extension;
        CSeq::FileType type;
    } types[] = {{".wrk", CSeq::WorkFile},  {".wrk", CSeq::WorkFileV2}, {".mid", CSeq::MidiFile0},
                 {".mid", CSeq::MidiFile1}, {".rmi", CSeq::RiffMidi0},  {".rmi", CSeq::RiffMidi1}};
    for (int shape = 0; shape < 3; ++shape)
        for (const auto& t : types)
        {
            const std::string name = "shape" + std::to_string(shape) + "-type" + std::to_string(t.type);
            SCOPED_TRACE(name);
            const std::string path = Path(name + t.extension);
            CSeq* song = SongOfShape(shape, name + "-");
            song->SetFileType(t.type);
            // The song of the case before goes, with what was made over it.
            CTransport::SetPlaySeq(nullptr);
            DestroyAppSelection();
            if (CurrentSeq)
                CSeq::Destroy(CurrentSeq);
            CurrentSeq = song;

            // Save As by a script that names the file keeps the song's type.
            ASSERT_TRUE(SaveSongFileAs(true, path.c_str()));
            EXPECT_EQ(WrittenStraight(song, t.type), SaveWriterBytes(path));

            // Reopened and saved again.
            ASSERT_TRUE(OpenFileCommand(path.c_str()));
            ASSERT_NE(song, CurrentSeq);
            ASSERT_TRUE(SaveSongFileAs(true, path.c_str()));
            EXPECT_EQ(WrittenStraight(CurrentSeq, CurrentSeq->GetFileType()), SaveWriterBytes(path));

            // Extract of the song as the clipboard song, by the file's
            // extension (".wrk" a work file, ".tpl" a template, ".mid" and
            // ".rmi" format 1).
            ASSERT_TRUE(CreateClipboardSong());
            CSeq* clip = ClipboardSong.song;
            ClipboardSong.song = SongOfShape(shape, name + "-clip-");
            CSeq::Destroy(clip);
            for (const char* extension : {".wrk", ".tpl", ".mid", ".rmi"})
            {
                const std::string extracted = Path(name + "-extract" + extension);
                ASSERT_TRUE(ExtractClipboardSong(extracted.c_str())) << extension;
                // A template is a work file; the song keeps the type of the
                // work file extracted before it.
                EXPECT_EQ(WrittenStraight(ClipboardSong.song, ClipboardSong.song->GetFileType()),
                          SaveWriterBytes(extracted))
                    << extension;
            }
        }
    EXPECT_TRUE(s_saveWriterMessages.empty()) << s_saveWriterMessages[0];
    // Nothing but the files written: no new file left beside them.
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(Path("*.new").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
}

} // namespace
