// Panel files and songs whose panel carries many pictures of two bytes that
// each ask to be decoded to a large picture, opened in the running
// NORVBRIX.EXE as a person opens them: the panel file through the Window
// Layouts dialog, the song by File Open. The panel is refused once its
// pictures would take more than the panels may hold, and what the program
// took on the way stays within that bound: its peak working set is read
// from the system before and after.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "util/files/BufDiskFile.h"

namespace {

// Pictures of 2048 x 2048 (4 MB each once decoded at 8 bits), each of its
// own colour: 200 of them would take 800 MB decoded and four times that as
// the screen's bitmaps.
constexpr int kPictureCount = 200;
constexpr int32_t kPictureSide = 2048;

// What the program may take beyond its working set before the open: every
// picture one file may have decoded as a bitmap of the screen's 32 bits a
// pixel, one picture being decoded beside them, and 64 MB for the rest (the
// panel's windows, the dialog, the box).
constexpr uint64_t kMemoryBound =
    4 * static_cast<uint64_t>(kFilePicturesDecodedLimit) + static_cast<uint64_t>(kPictureDecodedLimit) + (64u << 20);

// A window data stream of panel records, the first bottom-most.
std::vector<uint8_t> PanelsStream(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> stream(16);
    std::memcpy(stream.data(), &kWindowStreamGuid, 16);
    auto add = [&stream](const GUID& guid, const std::vector<uint8_t>& data) {
        unsigned char header[kWindowRecordHeaderSize];
        PackWindowRecordHeader({guid, static_cast<unsigned long>(data.size())}, header);
        stream.insert(stream.end(), header, header + kWindowRecordHeaderSize);
        stream.insert(stream.end(), data.begin(), data.end());
    };
    add(kCurrentTrackGuid, {0, 0, 0, 0});
    GUID panel;
    const PanelGuid id = PanelRecordGuid();
    std::memcpy(&panel, id.bytes, sizeof panel);
    for (const std::vector<uint8_t>& record : records)
        add(panel, record);
    add(kWindowEndGuid, {});
    return stream;
}

// A window data stream of one panel record: the panel of the pictures.
std::vector<uint8_t> PicturesPanelStream()
{
    return PanelsStream(
        {panelsamples::EndOfBitmapPicturesRecord(kPictureCount, kPictureCount, kPictureSide, kPictureSide)});
}

// The panel records of a window data stream, in order; empty when the
// stream is not whole.
std::vector<std::vector<uint8_t>> PanelRecordsOf(const unsigned char* stream, long size)
{
    std::vector<std::vector<uint8_t>> records;
    if (!IsWholeWindowData(stream, size))
        return records;
    const PanelGuid id = PanelRecordGuid();
    for (long at = 16; size - at >= kWindowRecordHeaderSize;)
    {
        WindowRecordHeader header = {};
        UnpackWindowRecordHeader(stream + at, &header);
        at += kWindowRecordHeaderSize;
        if (std::memcmp(&header.guid, id.bytes, 16) == 0)
            records.emplace_back(stream + at, stream + at + header.length);
        at += static_cast<long>(header.length);
    }
    return records;
}

// A song of one track whose window data is the stream, saved for the
// program; empty when it cannot be made.
std::string SongWithWindowData(const std::vector<uint8_t>& stream, const char* name)
{
    CSeq* song = CSeq::Create();
    if (!song || !CTrack::Create(song, 0))
    {
        CSeq::Destroy(song);
        return std::string();
    }
    CSeqBag* bag = CSeqBag::Create();
    if (!bag)
    {
        CSeq::Destroy(song);
        return std::string();
    }
    bag->SetName("WindowInstanceData");
    if (!bag->SetData(stream.data(), static_cast<long>(stream.size())) || !song->GetBags()->Add(bag))
    {
        CSeqBag::Destroy(bag);
        CSeq::Destroy(song);
        return std::string();
    }
    return SaveProgramSong(song, name);
}

// The working set of a process now and its peak so far, in bytes.
struct WorkingSet
{
    uint64_t now = 0;
    uint64_t peak = 0;
};

bool ReadWorkingSet(DWORD processId, WorkingSet* set)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return false;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    const bool read = ::GetProcessMemoryInfo(process, &counters, sizeof counters) != 0;
    ::CloseHandle(process);
    if (read)
    {
        set->now = counters.WorkingSetSize;
        set->peak = counters.PeakWorkingSetSize;
    }
    return read && set->peak >= set->now && set->now > 0;
}

class PanelPicturesProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        CSeq* song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        ASSERT_TRUE(m_program.Start(SaveProgramSong(song, "nxpictures-start"))) << "the program did not start";
        ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 1 0)"); }));
    }
    void TearDown() override
    {
        m_program.End();
        for (const std::string& path : m_files)
            ::DeleteFileA(path.c_str());
    }

    std::string WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        m_files.push_back(path);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out.good() ? path : std::string();
    }

    // Waits until the open is over: a box shows, or the program runs a
    // script again. Scripts come as posted messages, which it takes only
    // once the command it runs is over (a message sent to it may be
    // answered while it still opens the file).
    bool WaitUntilTheOpenIsOver()
    {
        return m_program.WaitFor(
            [&] { return !m_program.Dialogs().empty() || m_program.Execute("(TrackSelect 1 0)"); });
    }

    std::string FrameTitle() const
    {
        char title[MAX_PATH] = "";
        ::GetWindowTextA(m_program.Frame(), title, sizeof title);
        return title;
    }

    // File Open of the song at path, as a script run from a thread of its
    // own (a box the open shows holds the script) while this one answers
    // every box, keeping their texts in m_said; whether the script ended
    // with the frame naming the song and no box left.
    bool OpenSong(const std::string& path)
    {
        m_said.clear();
        std::string quoted;
        for (char c : path)
            quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
        std::atomic<bool> ended(false);
        std::thread open([&] {
            DWORD dde = 0;
            RunningProgram::ExecuteWith(dde, "(FileOpen \"" + quoted + "\")");
            if (dde)
                ::DdeUninitialize(dde);
            ended = true;
        });
        std::vector<HWND> answered;
        const bool over = m_program.WaitFor([&] {
            const std::vector<HWND> boxes = m_program.Dialogs();
            for (HWND box : boxes)
                if (std::find(answered.begin(), answered.end(), box) == answered.end())
                {
                    answered.push_back(box);
                    m_said.push_back(ProgramBoxText(box));
                    ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDYES) ? IDYES : IDOK, 0);
                }
            return ended && boxes.empty();
        });
        open.join();
        const std::string file = path.substr(path.find_last_of('\\') + 1);
        return over && FrameTitle().find(file) != std::string::npos;
    }

    // View > Layouts, the panel file of that name chosen in the list, Load;
    // false when a step did not come about.
    bool LoadPanelFile(const std::string& name)
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_LAYOUTS, 0);
        HWND dialog = m_program.DialogCalled("Window Layouts");
        if (!dialog)
            return false;
        if (::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(name.c_str())) == LB_ERR)
            return false;
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return m_program.WaitFor([&] { return !::IsWindow(dialog); }) && WaitUntilTheOpenIsOver();
    }

    // The texts of the boxes OpenSong answered.
    std::vector<std::string> m_said;

    // The program's working set just before the open.
    WorkingSet m_before;
    RunningProgram m_program;
    std::vector<std::string> m_files;
};

TEST_F(PanelPicturesProgram, APanelFileOfManyPicturesIsRefusedWithItsMemoryBounded)
{
    const std::string name = "nxpictures-" + std::to_string(::GetCurrentProcessId());
    const std::string panel = ProgramFolderSetting("PanorixFileDir") + "\\" + name + ".NorvantaPanorix";
    ASSERT_FALSE(WriteFile(panel, PicturesPanelStream()).empty());
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &m_before)) << "the program's memory cannot be read";

    ASSERT_TRUE(LoadPanelFile(name)) << "the panel file was not loaded through the Window Layouts dialog";

    WorkingSet after;
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &after));
    std::string said;
    const bool told = m_program.WaitFor([&] {
        for (HWND box : m_program.Dialogs())
        {
            said = ProgramBoxText(box);
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    });
    EXPECT_LE(after.peak, m_before.now + kMemoryBound)
        << "the open took " << ((after.peak - m_before.now) >> 20) << " MB at its peak";
    ASSERT_TRUE(told) << "no box said the panel could not be opened";
    EXPECT_NE(std::string::npos, said.find("could be opened")) << said;
    EXPECT_NE(std::string::npos, said.find(name + ".NorvantaPanorix")) << said;
    EXPECT_TRUE(m_program.AnswerUntil([&] { return m_program.Window("PV.1") == nullptr; })) << "the panel stayed";
}

TEST_F(PanelPicturesProgram, ASongWhosePanelHoldsManyPicturesOpensWithoutThatPanelAndItsMemoryBounded)
{
    const std::string path = SongWithWindowData(PicturesPanelStream(), "nxpictures-song");
    ASSERT_FALSE(path.empty());
    m_files.push_back(path);
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &m_before)) << "the program's memory cannot be read";
    const bool named = OpenSong(path);

    WorkingSet after;
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &after));
    EXPECT_LE(after.peak, m_before.now + kMemoryBound)
        << "the open took " << ((after.peak - m_before.now) >> 20) << " MB at its peak";
    EXPECT_TRUE(named) << FrameTitle();
    EXPECT_EQ(nullptr, m_program.Window("PV.1")) << "the refused panel opened";
    // The box names the panel and says that its pictures are too large.
    ASSERT_EQ(1u, m_said.size());
    EXPECT_NE(std::string::npos, m_said[0].find("Panel \"Pictures\": its pictures are larger")) << m_said[0];
}


// The record of a panel named name with one small picture of its own whose
// stream form is damaged: its file header's type is not "BM".
std::vector<uint8_t> DamagedPicturePanelRecord(const char* name)
{
    std::vector<uint8_t> record = panelsamples::ImagePicturesRecord(1, 16, 16, 0x504030, name);
    const uint8_t bbf2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};
    const PanelGuid entry = MakePanelGuid(0xBCAB9320, 0x6B24, 0x11D0, bbf2);
    const auto found = std::search(record.begin(), record.end(), entry.bytes, entry.bytes + 16);
    if (found == record.end() || record.end() - found < 26 || found[24] != 'B')
        return std::vector<uint8_t>();
    found[24] = 'X';
    return record;
}

TEST_F(PanelPicturesProgram, ASongOpensThePanelsAfterARefusedOneNamesItAndSavesItBack)
{
    using panelsamples::ImagePicturesRecord;
    const std::vector<uint8_t> broken = DamagedPicturePanelRecord("Broken");
    ASSERT_FALSE(broken.empty());
    const std::string path =
        SongWithWindowData(PanelsStream({ImagePicturesRecord(1, 16, 16, 0x102030, "First"), broken,
                                         ImagePicturesRecord(1, 16, 16, 0x203040, "Third")}),
                           "nxpanels-refused");
    ASSERT_FALSE(path.empty());
    m_files.push_back(path);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "opened" : "saved and opened again");
        ASSERT_TRUE(OpenSong(path)) << FrameTitle();
        // The panels before and after the refused one show.
        EXPECT_EQ(2u, m_program.Windows("PV.1").size());
        ASSERT_EQ(1u, m_said.size());
        EXPECT_NE(std::string::npos, m_said[0].find("Panel \"Broken\": its data in the file is damaged."))
            << m_said[0];
        EXPECT_NE(std::string::npos, m_said[0].find("The song keeps these windows")) << m_said[0];
        EXPECT_EQ(std::string::npos, m_said[0].find("First")) << m_said[0];
        EXPECT_EQ(std::string::npos, m_said[0].find("Third")) << m_said[0];
        EXPECT_EQ(std::string::npos, FrameTitle().find('*')) << "the song opened changed";

        // File > Save writes the refused panel's record back as it was,
        // beside the two open panels'.
        ASSERT_TRUE(m_program.SaveSongBy(path, [&] {
            return ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0) != 0;
        })) << "the song was not saved";
        CSeq* saved = RunningProgram::ReadSong(path);
        const bool read = saved != nullptr;
        CSeqBag* bag = nullptr;
        if (read && saved->GetBags()->Find("WindowInstanceData", &bag))
        {
            const std::vector<std::vector<uint8_t>> records = PanelRecordsOf(bag->GetDataPtr(), bag->GetDataLength());
            EXPECT_EQ(3u, records.size());
            EXPECT_NE(records.end(), std::find(records.begin(), records.end(), broken))
                << "the refused panel's record is not in the saved song as it was";
        }
        CSeq::Destroy(saved);
        EXPECT_TRUE(read && bag) << "the saved song or its window data does not read";
    }
}

TEST_F(PanelPicturesProgram, APanelFileOfLargePicturesOpensBesideASongPanelOfOthers)
{
    // Pictures of the largest screen's size, each of its own colour: the
    // song's panel shows one, and the panel file holds two, what one file
    // may decode.
    using panelsamples::ImagePicturesRecord;
    const std::string songPath = SongWithWindowData(
        PanelsStream({ImagePicturesRecord(1, 4096, 4096, 0x600000, "Song panel")}), "nxpictures-large");
    ASSERT_FALSE(songPath.empty());
    m_files.push_back(songPath);
    const std::string name = "nxpictures-large-" + std::to_string(::GetCurrentProcessId());
    ASSERT_FALSE(WriteFile(ProgramFolderSetting("PanorixFileDir") + "\\" + name + ".NorvantaPanorix",
                           PanelsStream({ImagePicturesRecord(2, 4096, 4096, 0x700000, "File panel")}))
                     .empty());

    ASSERT_TRUE(OpenSong(songPath)) << FrameTitle();
    EXPECT_TRUE(m_said.empty()) << m_said[0];
    ASSERT_EQ(1u, m_program.Windows("PV.1").size()) << "the song's panel did not open";

    ASSERT_TRUE(LoadPanelFile(name)) << "the panel file was not loaded through the Window Layouts dialog";
    std::string said;
    for (HWND box : m_program.Dialogs())
    {
        said += ProgramBoxText(box);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ("", said);
    EXPECT_TRUE(m_program.AnswerUntil([&] { return m_program.Windows("PV.1").size() == 2u; }))
        << "the panel file's panel did not open beside the song's";
}

// The song's panel records are read one by one, but their pictures count
// together as the one file's: the third panel of three that each hold a
// picture of the largest screen's size is refused, the first two open.
TEST_F(PanelPicturesProgram, ASongsPanelsCountTheirPicturesTogether)
{
    using panelsamples::ImagePicturesRecord;
    const std::string path = SongWithWindowData(PanelsStream({ImagePicturesRecord(1, 4096, 4096, 0x610000, "One"),
                                                              ImagePicturesRecord(1, 4096, 4096, 0x620000, "Two"),
                                                              ImagePicturesRecord(1, 4096, 4096, 0x630000, "Three")}),
                                                "nxpictures-three");
    ASSERT_FALSE(path.empty());
    m_files.push_back(path);

    ASSERT_TRUE(OpenSong(path)) << FrameTitle();
    EXPECT_EQ(2u, m_program.Windows("PV.1").size());
    ASSERT_EQ(1u, m_said.size());
    EXPECT_NE(std::string::npos, m_said[0].find("Panel \"Three\": its pictures are larger")) << m_said[0];
    EXPECT_EQ(std::string::npos, m_said[0].find("One")) << m_said[0];
    EXPECT_EQ(std::string::npos, m_said[0].find("Two")) << m_said[0];
}

} // namespace
