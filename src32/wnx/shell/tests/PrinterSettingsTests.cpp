// The remembered printer against the printers that Windows lists now (the
// [devices] and [windows] sections of WIN.INI, written here under a printer
// name of this test process's own).
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/print/PrinterSettings.h"

namespace {

// Box texts caught by RecordBox. The vector outlives a test, so each test clears it before it
// counts or reads entries.
std::vector<std::string> g_boxes;

// Takes the place of the shell's message box while a test runs: it notes the text and answers OK
// at once, so no test waits for a click.
int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

// Builds a movable block as the print dialogs use it: the DEVNAMES header, then the three strings
// end to end, each found by its offset from the block's start.
HGLOBAL DevNames(const char* driver, const char* device, const char* port, WORD flags)
{
    // The 3 is for the terminating nulls. With "remembered-driver", "Test Printer 1234" and
    // "LPT1:" the size is 8 + 17 + 17 + 5 + 3 = 50, and the strings start at 8, 26 and 44.
    const size_t size = sizeof(DEVNAMES) + std::strlen(driver) + std::strlen(device) + std::strlen(port) + 3;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
    char* base = reinterpret_cast<char*>(names);
    WORD at = sizeof(DEVNAMES);
    for (auto [offset, text] : {std::pair<WORD*, const char*>{&names->wDriverOffset, driver},
                                {&names->wDeviceOffset, device}, {&names->wOutputOffset, port}})
    {
        *offset = at;
        std::strcpy(base + at, text);
        at = static_cast<WORD>(at + std::strlen(text) + 1);
    }
    names->wDefault = flags;
    ::GlobalUnlock(block);
    return block;
}

struct Names
{
    std::string driver, device, port;
    WORD flags = 0;
};

// Copies the strings out while the block is locked, because pointers into a movable block hold
// only until it is unlocked.
Names Read(HGLOBAL block)
{
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(block));
    const char* base = reinterpret_cast<const char*>(names);
    Names read{base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, names->wDefault};
    ::GlobalUnlock(block);
    return read;
}

struct Case
{
    const char* what;
    const char* listed;        // the printer's [devices] entry; null: none
    const char* defaultDevice; // [windows] "device"; "%s" is the printer's name
    const char* port;          // the remembered port
    WORD flags;                // the remembered DEVNAMES flags
    bool kept;                 // the settings survive
    // Compared only when kept is true, so the dropped cases leave them null.
    const char* expectDriver, *expectPort;
    WORD expectFlags;
};

// No listing names "remembered-driver", so finding it afterwards shows that the remembered names
// were left alone, while "winspool" shows that they were rebuilt from the listing. The first case
// thus also shows that a differing driver alone causes no rebuild.
const Case kCases[] = {
    {"listed as remembered", "winspool,LPT1:,FILE:", "Other,winspool,COM1:", "FILE:", 0, true, "remembered-driver",
     "FILE:", 0},
    {"port removed: the first listed port", "winspool,LPT2:,COM3:", "Other,winspool,COM1:", "LPT1:", 0, true,
     "winspool", "LPT2:", 0},
    {"became the default", "winspool,LPT1:", "%s,winspool,LPT1:", "LPT1:", 0, true, "winspool", "LPT1:",
     DN_DEFAULTPRN},
    {"no longer the default", "winspool,LPT1:", "Other,winspool,LPT1:", "LPT1:", DN_DEFAULTPRN, true, "winspool",
     "LPT1:", 0},
    {"default on another port of the same printer", "winspool,LPT1:,LPT2:", "%s,winspool,LPT2:", "LPT1:",
     DN_DEFAULTPRN, true, "winspool", "LPT1:", 0},
    {"no longer listed", nullptr, "Other,winspool,COM1:", "LPT1:", 0, false, nullptr, nullptr, 0},
    {"listed without a port", "winspool", "Other,winspool,COM1:", "LPT1:", 0, false, nullptr, nullptr, 0},
};

class PrinterSettingsTest : public ::testing::TestWithParam<Case>
{
protected:
    // The turn is taken before the default is read; otherwise another process's temporary default
    // could be saved here and later restored as the real one.
    void SetUp() override
    {
        // The default printer's entry is one for the whole prefix: the
        // cases of test processes run side by side take turns with it.
        m_turn = ::CreateMutexA(nullptr, FALSE, "vlw-tests-win-ini-default-printer");
        ::WaitForSingleObject(m_turn, INFINITE);
        m_device = "Test Printer " + std::to_string(::GetCurrentProcessId());
        char saved[256] = "";
        ::GetProfileStringA("windows", "device", "", saved, sizeof saved);
        m_savedDefault = saved;
        g_boxes.clear();
        SetShellMessageBoxFunction(RecordBox);
    }
    // The WIN.INI entries are put back before the mutex is released, so the next holder reads the
    // real default. An empty saved value deletes the entry instead of writing a blank one.
    void TearDown() override
    {
        SetShellMessageBoxFunction(nullptr);
        FreePrinterSettings();
        ::WriteProfileStringA("devices", m_device.c_str(), nullptr);
        ::WriteProfileStringA("windows", "device", m_savedDefault.empty() ? nullptr : m_savedDefault.c_str());
        ::ReleaseMutex(m_turn);
        ::CloseHandle(m_turn);
    }
    HANDLE m_turn = nullptr;
    std::string m_device, m_savedDefault;
};

TEST_P(PrinterSettingsTest, TheRememberedPrinterFollowsTheListedPrinters)
{
    const Case& c = GetParam();
    if (c.listed)
        ::WriteProfileStringA("devices", m_device.c_str(), c.listed);
    std::string defaultDevice = c.defaultDevice;
    // For process 1234, "%s,winspool,LPT1:" becomes "Test Printer 1234,winspool,LPT1:", which
    // makes the test's printer the default. Entries starting with "Other" stay as they are.
    if (const size_t at = defaultDevice.find("%s"); at != std::string::npos)
        defaultDevice.replace(at, 2, m_device);
    ::WriteProfileStringA("windows", "device", defaultDevice.c_str());

    // Held by reference, so the checks below see the handles as validation leaves them.
    PrinterSettings& printer = RememberedPrinter();
    printer.devNames = DevNames("remembered-driver", m_device.c_str(), c.port, c.flags);
    printer.devMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    ValidatePrinterSettings();

    // Dropped settings lose both handles and are reported by exactly one box; there are no names
    // left to read.
    if (!c.kept)
    {
        EXPECT_EQ(nullptr, printer.devNames);
        EXPECT_EQ(nullptr, printer.devMode);
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ(m_device + " printer no longer available.  Switching to default printer.", g_boxes[0]);
        return;
    }
    EXPECT_TRUE(g_boxes.empty());
    ASSERT_NE(nullptr, printer.devNames);
    EXPECT_NE(nullptr, printer.devMode);
    const Names names = Read(printer.devNames);
    EXPECT_EQ(c.expectDriver, names.driver);
    EXPECT_EQ(m_device, names.device);
    EXPECT_EQ(c.expectPort, names.port);
    EXPECT_EQ(c.expectFlags, names.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterSettingsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores: "no
                             // longer listed" becomes "no_longer_listed". Two descriptions must
                             // not turn into the same name.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(PrinterSettings, NothingRememberedIsTheDefaultPrinterAndNeedsNoCheck)
{
    g_boxes.clear();
    SetShellMessageBoxFunction(RecordBox);
    // Empties the settings first, since they are shared by the tests of one process. This test
    // writes nothing to WIN.INI, so it needs no turn.
    FreePrinterSettings();
    ValidatePrinterSettings();
    EXPECT_EQ(nullptr, RememberedPrinter().devNames);
    EXPECT_TRUE(g_boxes.empty());
    SetShellMessageBoxFunction(nullptr);
}

} // namespace
