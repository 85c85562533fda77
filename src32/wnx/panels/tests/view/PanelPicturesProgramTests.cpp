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

namespace {

// Pictures of 2048 x 2048 (4 MB each once decoded at 8 bits), each of its
// own colour: 200 of them would take 800 MB decoded and four times that as
// the screen's bitmaps.
constexpr int kPictureCount = 200;
constexpr int32_t kPictureSide = 2048;

// What the program may take beyond its working set before the open: every
// picture the panels may hold alive as a bitmap of the screen's 32 bits a
// pixel, one picture being decoded beside them, and 64 MB for the rest (the
// panel's windows, the dialog, the box).
constexpr uint64_t kMemoryBound =
    4 * static_cast<uint64_t>(kLivePicturesDecodedLimit) + static_cast<uint64_t>(kPictureDecodedLimit) + (64u << 20);

// A window data stream of one panel record: the panel of the pictures.
std::vector<uint8_t> PicturesPanelStream()
{
    const std::vector<uint8_t> record =
        panelsamples::EndOfBitmapPicturesRecord(kPictureCount, kPictureCount, kPictureSide, kPictureSide);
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
    add(panel, record);
    add(kWindowEndGuid, {});
    return stream;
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

    // View > Layouts, the panel file chosen in the list, Load.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_LAYOUTS, 0);
    HWND dialog = m_program.DialogCalled("Window Layouts");
    ASSERT_NE(nullptr, dialog) << "no Window Layouts dialog";
    ASSERT_NE(LB_ERR, ::SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name.c_str())))
        << name << " is not listed";
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return !::IsWindow(dialog); })) << "the dialog stayed";
    ASSERT_TRUE(WaitUntilTheOpenIsOver()) << "the open did not end";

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
    CSeq* song = CSeq::Create();
    ASSERT_NE(nullptr, song);
    ASSERT_NE(nullptr, CTrack::Create(song, 0));
    const std::vector<uint8_t> stream = PicturesPanelStream();
    CSeqBag* bag = CSeqBag::Create();
    ASSERT_NE(nullptr, bag);
    bag->SetName("WindowInstanceData");
    ASSERT_TRUE(bag->SetData(stream.data(), static_cast<long>(stream.size())));
    ASSERT_TRUE(song->GetBags()->Add(bag));
    const std::string path = SaveProgramSong(song, "nxpictures-song");
    ASSERT_FALSE(path.empty());
    m_files.push_back(path);
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &m_before)) << "the program's memory cannot be read";

    std::string quoted;
    for (char c : path)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // Any box the open shows holds the script: it runs from a thread of its
    // own while this one answers.
    std::thread open([&] {
        DWORD dde = 0;
        RunningProgram::ExecuteWith(dde, "(FileOpen \"" + quoted + "\")");
        if (dde)
            ::DdeUninitialize(dde);
    });
    const bool named = m_program.AnswerUntil([&] { return FrameTitle().find("nxpictures-song") != std::string::npos; });
    open.join();
    ASSERT_TRUE(WaitUntilTheOpenIsOver()) << "the open did not end";

    WorkingSet after;
    ASSERT_TRUE(ReadWorkingSet(m_program.ProcessId(), &after));
    EXPECT_LE(after.peak, m_before.now + kMemoryBound)
        << "the open took " << ((after.peak - m_before.now) >> 20) << " MB at its peak";
    EXPECT_TRUE(named) << FrameTitle();
    EXPECT_EQ(nullptr, m_program.Window("PV.1")) << "the refused panel opened";
}

} // namespace
