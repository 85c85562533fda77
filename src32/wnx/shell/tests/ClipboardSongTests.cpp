// The clipboard song: filled by File Merge, rendered in its three formats
// when another program asks, read back from what another program left, and
// saved by File Extract.
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestFiles.h"

#include <cstdlib>
#include <fstream>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// Format 0, 480 ticks a quarter, two notes on two channels.
const unsigned char kTwoNotes[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
    'M', 'T', 'r', 'k', 0, 0, 0, 21,
    0x00, 0x90, 60, 100,     // 0: C4 on
    0x07, 0x91, 64, 90,      // 7: E4 on, channel 2
    0x83, 0x63, 0x80, 60, 0, // 490: C4 off
    0x01, 0x81, 64, 0,       // 491: E4 off
    0x00, 0xFF, 0x2F, 0x00};

class ClipboardSongTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "nxclip-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        SetLastFolder(m_folder.c_str());
        m_owner = ::CreateWindowExA(0, "STATIC", "other program", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        const std::string merged = Write("merged.mid", kTwoNotes, sizeof kTwoNotes);
        ASSERT_TRUE(LoadMergeFile(merged.c_str()));
    }
    void TearDown() override
    {
        ClearClipboardSong();
        ::DestroyWindow(m_owner);
        for (const std::string& path : m_files)
            ::DeleteFileA(path.c_str());
        ::RemoveDirectoryA(m_folder.c_str());
        ShellSandbox::TearDown();
    }
    std::string Write(const char* name, const void* bytes, size_t size)
    {
        const std::string path = m_folder + "\\" + name;
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<long>(size));
        m_files.push_back(path);
        return path;
    }
    // What a program asking for format gets: the song rendered into it.
    std::string Rendered(int index)
    {
        std::string bytes;
        if (!::OpenClipboard(m_owner))
            return bytes;
        ::EmptyClipboard();
        RenderClipboardFormat(ClipboardFormatId(index));
        if (HGLOBAL data = ::GetClipboardData(ClipboardFormatId(index)))
        {
            const char* p = static_cast<const char*>(::GlobalLock(data));
            bytes.assign(p, ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        return bytes;
    }
    // Another program leaves bytes on the clipboard in format.
    void Offer(int index, const std::string& bytes)
    {
        ASSERT_TRUE(::OpenClipboard(m_owner));
        ::EmptyClipboard();
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        memcpy(::GlobalLock(block), bytes.data(), bytes.size());
        ::GlobalUnlock(block);
        ::SetClipboardData(ClipboardFormatId(index), block);
        ::CloseClipboard();
    }
    std::string m_folder;
    std::vector<std::string> m_files;
    HWND m_owner = nullptr;
};

TEST_F(ClipboardSongTest, MergeFillsItAndEachFormatRendersAndReadsBack)
{
    ASSERT_NE(nullptr, ClipboardSong.song);
    EXPECT_EQ(480, ClipboardSong.song->GetPPQ());
    EXPECT_EQ(7, ClipboardSong.lastEventTime);
    EXPECT_EQ(1, ClipboardSong.lastMeasure);
    EXPECT_TRUE(ClipboardSong.hasTempoChanges && ClipboardSong.hasMeterChanges);
    const CSeq::FileType type = ClipboardSong.song->GetFileType();

    // "Standard MIDI File": a format 1 file, the song's own type unchanged.
    const std::string midi = Rendered(ClipMidiFile);
    ASSERT_GE(midi.size(), 14u);
    EXPECT_EQ(std::string("MThd\0\0\0\6\0\1", 10), midi.substr(0, 10));
    EXPECT_EQ(type, ClipboardSong.song->GetFileType());

    // Each format that another program leaves reads back into a song.
    for (int index : {ClipWorkFile, ClipOldWorkFile, ClipMidiFile})
    {
        const std::string image = Rendered(index);
        ASSERT_FALSE(image.empty()) << index;
        ClearClipboardSong();
        Offer(index, image);
        EXPECT_TRUE(IsClipboardSongAvailable()) << index;
        ASSERT_TRUE(PasteFromClipboard()) << index;
        ASSERT_NE(nullptr, ClipboardSong.song) << index;
        EXPECT_EQ(7, ClipboardSong.lastEventTime) << index;
    }
    EXPECT_TRUE(s_boxes.empty());

    // Data that is no song image: the message, and no clipboard song.
    ClearClipboardSong();
    Offer(ClipWorkFile, "not a song at all");
    EXPECT_FALSE(PasteFromClipboard());
    EXPECT_EQ(nullptr, ClipboardSong.song);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_CLIPBOARD_UNREADABLE), s_boxes[0].text);
}

TEST_F(ClipboardSongTest, ExtractWritesByTheNamesExtension)
{
    EXPECT_FALSE(ExtractClipboardSong("stream.rts"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_folder + "\\stream.rts").c_str()));

    ASSERT_TRUE(ExtractClipboardSong("part.mid"));
    m_files.push_back(m_folder + "\\part.mid");
    EXPECT_EQ(std::string("MThd\0\0\0\6\0\1", 10), ReadWholeFile(m_folder + "\\part.mid").substr(0, 10));

    ASSERT_TRUE(ExtractClipboardSong("part.abc"));
    m_files.push_back(m_folder + "\\part.abc.wrk");
    const std::string work = ReadWholeFile(m_folder + "\\part.abc.wrk");
    ASSERT_FALSE(work.empty());
    EXPECT_NE("MThd", work.substr(0, 4));
    // The work file reads back as a song of the same notes.
    ASSERT_TRUE(LoadMergeFile((m_folder + "\\part.abc.wrk").c_str()));
    EXPECT_EQ(7, ClipboardSong.lastEventTime);
    EXPECT_EQ(480, ClipboardSong.song->GetPPQ());
}

TEST_F(ClipboardSongTest, EnsureTrackMakesWhatIsMissing)
{
    CurrentSeq = CSeq::Create();
    bool created = false;
    EXPECT_EQ(nullptr, LookupTrack(3, CurrentSeq));
    ASSERT_TRUE(EnsureTrack(3, true, &created));
    EXPECT_TRUE(created);
    CTrack* track = LookupTrack(3, CurrentSeq);
    ASSERT_NE(nullptr, track);
    EXPECT_EQ(1, track->GetStreams()->GetCount());
    ASSERT_TRUE(EnsureTrack(3, true, &created));
    EXPECT_FALSE(created) << "a track with a stream is left as it is";

    // A track without streams gets one and counts as created.
    ASSERT_NE(nullptr, CTrack::Create(CurrentSeq, 5));
    ASSERT_TRUE(EnsureTrack(5, true, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(1, LookupTrack(5, CurrentSeq)->GetStreams()->GetCount());
    EXPECT_TRUE(s_boxes.empty());
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
}

// Callers that do not ask what was made pass no flag: a missing track, a
// track without streams and a track with one each end with a stream.
TEST_F(ClipboardSongTest, EnsureTrackWithoutTheCreatedFlag)
{
    CurrentSeq = CSeq::Create();
    ASSERT_NE(nullptr, CTrack::Create(CurrentSeq, 5));
    for (int number : {3, 5, 3})
    {
        ASSERT_TRUE(EnsureTrack(number, true)) << "track " << number;
        CTrack* track = LookupTrack(number, CurrentSeq);
        ASSERT_NE(nullptr, track);
        EXPECT_EQ(1, track->GetStreams()->GetCount()) << "track " << number;
    }
    EXPECT_TRUE(s_boxes.empty());
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
}

// Writes the "Standard MIDI File" rendering for the host-side check
// (midicsv) into the folder VLW_CLIPBOARD_OUT names, as clip.mid.
TEST_F(ClipboardSongTest, HostOutput)
{
    const char* out = std::getenv("VLW_CLIPBOARD_OUT");
    if (!out)
        GTEST_SKIP() << "VLW_CLIPBOARD_OUT is not set (run by the host-side check)";
    const std::string midi = Rendered(ClipMidiFile);
    ASSERT_FALSE(midi.empty());
    std::ofstream(std::string(out) + "\\clip.mid", std::ios::binary).write(midi.data(), static_cast<long>(midi.size()));
}

} // namespace
