// The fixture of the instrument definitions tests: the shell's sandbox, the
// engine open, and a folder of the test's own holding a MASTER.INS with two
// instruments, based lists and drums, which the engine has read.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "tests/support/files/RemoveTestFolder.h"

// Gives each test a small definitions file of known text and an engine that has just read it.
// SetUp opens the engine, writes this text into a fresh folder and has the engine read it;
// TearDown closes the engine before it removes the folder. Tests find objects by name through
// Instrument and List, and call ReopenOn after an edit so that their checks rest on the file and
// not on what the engine still held in memory.
inline const char kTestMasterIns[] =
    "; The instrument definitions of the editor's tests\r\n"
    ".Patch Names\r\n"
    "[General MIDI]\r\n"
    "0=Acoustic Grand Piano\r\n"
    "1=Bright Acoustic Piano\r\n"
    "[Synth Bank A]\r\n"
    "0=Warm Pad\r\n"
    "1=Glass Lead\r\n"
    "[Synth Bank B]\r\n"
    "BasedOn=Synth Bank A\r\n"
    "1=Square Lead\r\n"
    ".Note Names\r\n"
    "[Kit Notes]\r\n"
    "36=Kick\r\n"
    "38=Snare\r\n"
    ".Controller Names\r\n"
    "[Synth Controls]\r\n"
    "74=Cutoff\r\n"
    ".Instrument Definitions\r\n"
    "[General MIDI]\r\n"
    "Patch[*]=General MIDI\r\n"
    "[Studio Synth]\r\n"
    "Control=Synth Controls\r\n"
    "Patch[*]=Synth Bank A\r\n"
    "Patch[3]=Synth Bank B\r\n"
    "[Drum Box]\r\n"
    "Patch[*]=General MIDI\r\n"
    "Key[*,*]=Kit Notes\r\n"
    "Drum[*,*]=1\r\n";

class InstrumentTestFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        // Results up to SeqOpenNoAudioDriver pass, so the tests also run on a machine without an
        // audio driver.
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // GetTempPathA ends its path with a backslash, so the name follows directly. The test's
        // name and the process id, as in instdefs-SomeTest-4120, keep test processes that run side
        // by side out of each other's folder.
        m_folder = std::string(temp) + "instdefs-" + info->name() + "-" + std::to_string(::GetCurrentProcessId());
        // CreateDirectoryA fails on a folder that exists, so one left under the same name has to
        // go first.
        RemoveTestFolder(m_folder);
        ASSERT_TRUE(::CreateDirectoryA(m_folder.c_str(), nullptr));
        m_master = File("MASTER.INS");
        WriteText(m_master, kTestMasterIns);
        ASSERT_TRUE(SeqReadInstrumentFile(m_master.c_str()));
    }
    void TearDown() override
    {
        SeqClose();
        EXPECT_TRUE(RemoveTestFolder(m_folder));
        ShellSandbox::TearDown();
    }
    std::string File(const char* name) const { return m_folder + "\\" + name; }
    static void WriteText(const std::string& path, const std::string& text)
    {
        // Binary mode writes the CR LF pairs of the text unchanged; text mode would put a second
        // CR before each LF.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static CInstrument* Instrument(const char* name)
    {
        CInstrument* found = nullptr;
        // A name the set does not hold gives null, so a test can check that an instrument is gone
        // as well as that it is there.
        return SeqGetTheInstruments()->Find(name, &found) ? found : nullptr;
    }
    static CNameList* List(CNameListSet* set, const char* title)
    {
        CNameList* found = nullptr;
        return set->Find(title, &found) ? found : nullptr;
    }
    // Closes the engine and opens it again on the file alone, so that what
    // the tests read is what the file holds.
    static void ReopenOn(const std::string& path)
    {
        SeqClose();
        // A fatal assertion returns from this helper only; the calling test goes on after it.
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqReadInstrumentFile(path.c_str()));
    }

    std::string m_folder;
    std::string m_master;
};
