// The event list's print callback drawing into enhanced metafiles, one a
// page, whose text records are read back: every page has its header and
// the column headers, the pages are numbered from 1 and every event is
// printed once.
#include "src32/wnx/views/tests/eventlist/EventListFixture.h"

#include <string>
#include <vector>

#include "src32/wnx/shell/print/PrintCallback.h"

namespace {

// Enumeration callback that appends the string of each text record, wide or ANSI, to the vector
// passed in data; other records are passed over.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* texts = reinterpret_cast<std::vector<std::string>*>(data);
    if (record->iType == EMR_EXTTEXTOUTW)
    {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, so the sum is made on a BYTE
        // pointer, not a wchar_t one.
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                             text->emrtext.offString);
        std::string narrow;
        // The length comes from nChars, not from a terminator. Narrowing each unit by a cast is
        // enough for the plain ASCII texts compared here.
        for (DWORD i = 0; i < text->emrtext.nChars; ++i)
            narrow += static_cast<char>(chars[i]);
        texts->push_back(narrow);
    }
    else if (record->iType == EMR_EXTTEXTOUTA)
    {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        const char* chars = reinterpret_cast<const char*>(record) + text->emrtext.offString;
        texts->push_back(std::string(chars, text->emrtext.nChars));
    }
    // Zero would end the enumeration at this record.
    return 1;
}

class EventListPrint : public EventListFixture
{
protected:
    // The texts drawn on page, or nothing when the callback refused it.
    std::vector<std::string> DrawPage(PrintInfo* info, int page)
    {
        // The metafile frame is in hundredths of a millimetre: 816 pixels at 96 an inch give 816 *
        // 2540 / 96 = 21590, or 215.9 mm. Multiplying first keeps the integer division exact here.
        RECT frame = {0, 0, info->pageWidth * 2540 / info->pixelsPerInchX,
                      info->pageHeight * 2540 / info->pixelsPerInchY};
        HDC metafile = ::CreateEnhMetaFileA(info->hdc, nullptr, &frame, nullptr);
        const int drawn = EventListPrintCallback(PrintDraw, page, metafile, info);
        HENHMETAFILE picture = ::CloseEnhMetaFile(metafile);
        std::vector<std::string> texts;
        if (drawn)
            ::EnumEnhMetaFile(nullptr, picture, CollectText, &texts, nullptr);
        ::DeleteEnhMetaFile(picture);
        return texts;
    }
};

// Counts whole strings only, so a heading or a kind cell is not found inside a longer text; Has
// below looks for a part of one.
int Count(const std::vector<std::string>& texts, const std::string& what)
{
    int count = 0;
    for (const std::string& t : texts)
        count += t == what ? 1 : 0;
    return count;
}

bool Has(const std::vector<std::string>& texts, const std::string& what)
{
    for (const std::string& t : texts)
        if (t.find(what) != std::string::npos)
            return true;
    return false;
}

TEST_F(EventListPrint, EveryPageHasItsHeadersAndEveryEventIsPrintedOnce)
{
    CEventView* view = OpenLongList();
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(kLongListNotes, view->m_events.GetLength());
    // The callback's arguments carry no view, so the pane to print is named here before
    // PrintBegin.
    EventListPrintSource = view->m_hwndPane;

    HDC reference = ::CreateCompatibleDC(nullptr);
    // 816 by 1056 pixels at 96 an inch is a page of 8.5 by 11 inches.
    PrintInfo info = {reference, 816, 1056, 96, 96, 0, 0};
    ASSERT_EQ(1, EventListPrintCallback(PrintBegin, 0, nullptr, &info));
    // The callback gives no page count in advance; the loop below finds it by preparing pages from
    // 1 until one is refused. The limit of 50 ends the loop should none be refused.
    EXPECT_EQ(0, EventListPrintCallback(PrintPageCount, 0, nullptr, &info));
    int pages = 0;
    while (pages < 50 && EventListPrintCallback(PrintPrepare, pages + 1, reference, &info))
        ++pages;
    ASSERT_GE(pages, 2);

    int notesPrinted = 0;
    for (int page = 1; page <= pages; ++page)
    {
        const std::vector<std::string> texts = DrawPage(&info, page);
        EXPECT_TRUE(Has(texts, "\"Harbour Lights\"  Page " + std::to_string(page))) << page;
        EXPECT_EQ(1, Count(texts, "Trk")) << page;
        EXPECT_EQ(1, Count(texts, "M:B:T")) << page;
        EXPECT_EQ(1, Count(texts, "Hr:Mn:Sc:Fr")) << page;
        EXPECT_EQ(0, Count(texts, "Meas:Beat:Tick")) << page;
        // Each row of this list is a note, so the exact text "Note" stands once for each event
        // printed, and the sum over the pages must come to 150.
        notesPrinted += Count(texts, "Note");
    }
    EXPECT_EQ(kLongListNotes, notesPrinted);
    // No page beyond the last.
    EXPECT_EQ(0, EventListPrintCallback(PrintPrepare, pages + 1, reference, &info));
    EXPECT_EQ(1, EventListPrintCallback(PrintEnd, 0, nullptr, &info));
    ::DeleteDC(reference);
}

} // namespace
