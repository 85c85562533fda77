// The system-exclusive bank view in the running NORVBRIX.EXE: View > System
// Exclusive opens it on the song's banks, and choosing the item again brings
// the one open view forward instead of a second one.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"
#include "src32/wnx/views/track/sysx/SysxView.h"

namespace {

// A song with two banks that are sent by hand only, so that opening it asks
// nothing.
std::string BankSong()
{
    CSeq* song = CSeq::Create();
    if (!song)
        return std::string();
    const unsigned char bytes[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
    for (int number : {2, 5})
    {
        CSysxBank* bank = CSysxBank::Create(song, number);
        if (!bank || !bank->AppendData(bytes, sizeof bytes))
        {
            CSeq::Destroy(song);
            return std::string();
        }
        bank->SetName(number == 2 ? "Reverb Hall" : "Chorus Deep");
        bank->SetPort(0);
    }
    return SaveProgramSong(song, "nxsysx-banks");
}

class SysxViewProgram : public testing::Test
{
protected:
    void TearDown() override { m_program.End(); }

    RunningProgram m_program;
};

TEST_F(SysxViewProgram, TheViewMenusItemOpensTheBankViewOnce)
{
    ASSERT_TRUE(m_program.Start(BankSong()));
    ASSERT_TRUE(m_program.Windows(kSysxViewClass).empty());
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_SYSX, 0);
    HWND view = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] { return (view = m_program.Window(kSysxViewClass)) != nullptr; }));
    char title[64] = "";
    ::GetWindowTextA(view, title, sizeof title);
    EXPECT_STREQ("System Exclusive", title);
    HWND list = ::GetDlgItem(view, SysxList);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(256, ::SendMessageA(list, LB_GETCOUNT, 0, 0));

    // Another view comes forward; the item then brings the bank view back
    // instead of making a second one.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_MARKERS, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return m_program.Window("MV.1") != nullptr; }));
    HWND client = ::GetParent(view);
    ASSERT_TRUE(m_program.WaitFor([&] {
        return reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) != view;
    }));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_SYSX, 0);
    EXPECT_TRUE(m_program.WaitFor([&] {
        return reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == view;
    }));
    EXPECT_EQ(1u, m_program.Windows(kSysxViewClass).size());
}

} // namespace
