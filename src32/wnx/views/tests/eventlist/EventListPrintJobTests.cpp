// An event list printed through the print dialog onto a PostScript printer
// of the test's own whose port is a file (the host step
// eventlist.print_pdf reads the pages back with ps2pdf and pdftotext).
#include "src32/wnx/views/tests/eventlist/EventListFixture.h"

#include <cstdlib>
#include <string>

#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"

namespace {

// Each test gets a PostScript printer of its own, installed in SetUp under a name holding the
// process id, so that test processes running side by side do not share one. Its port is a file
// named after the running test.
class EventListPrintJob : public EventListFixture
{
protected:
    void SetUp() override
    {
        EventListFixture::SetUp();
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        // With VLW_PRINT_OUT set, the output goes to that folder and TearDown leaves it there;
        // otherwise it goes to the temp folder and is deleted.
        const char* out = std::getenv("VLW_PRINT_OUT");
        const std::string folder = out ? std::string(out) + "\\" : std::string(temp);
        m_printer = "NxEventList-" + std::to_string(::GetCurrentProcessId());
        m_port = folder + testing::UnitTest::GetInstance()->current_test_info()->name() + ".ps";
        printtest::ForgetOutput(m_port);
        ASSERT_TRUE(printtest::InstallPrinter(m_printer, m_port)) << ::GetLastError();
        // The test only clicks OK in the print dialog, so its printer has to be the remembered one
        // beforehand.
        RememberedPrinter().devNames = printtest::DevNamesFor(m_printer, m_port);
    }
    void TearDown() override
    {
        // The views and the printer settings go before the printer they may refer to is removed.
        CloseClosableViews();
        FreePrinterSettings();
        printtest::RemovePrinter(m_printer);
        ::DeleteFileA((m_port + ".ppd").c_str());
        if (!std::getenv("VLW_PRINT_OUT"))
            ::DeleteFileA(m_port.c_str());
        EventListFixture::TearDown();
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
    std::string m_printer, m_port;
};

TEST_F(EventListPrintJob, AListLongerThanAPageIsPrintedOnSeveralPages)
{
    CEventView* view = OpenLongList();
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, view->CanPrint());

    // Only what printing shows counts (start-up may have said something).
    s_boxes.clear();
    // The answer is set up before Print, which does not return while the dialog waits.
    uitest::OnDialog([](HWND dialog) { uitest::Click(dialog, IDOK); });
    EXPECT_EQ(1, view->Print());
    EXPECT_FALSE(EventListPrinting);
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
    const std::string ps = printtest::ReadOutput(m_port);
    ASSERT_FALSE(ps.empty()) << "nothing printed into " << m_port;
    EXPECT_EQ(0u, ps.find("%!PS"));
    // The colon and space keep a "%%Pages:" line from being counted as a page.
    EXPECT_GE(Count(ps, "%%Page: "), 2);
}

} // namespace
