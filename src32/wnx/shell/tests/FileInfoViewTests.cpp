// The file information view on the program's frame: its form filled from
// the song without counting a change while typing counts one, the keys of
// its fields, and its texts and open flag kept with the song through Save
// As and Open; the layout of its controls.
#include "src32/wnx/shell/tests/SongFileFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/CurrentSong.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/fileinfo/FileInfoIds.h"
#include "src32/wnx/shell/fileinfo/FileInfoLayout.h"
#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"
#include "src32/wnx/shell/fileinfo/FileInfoView.h"
#include "src32/wnx/shell/fileinfo/FileInfoViewFactory.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "tests/support/shots/WindowShot.h"

namespace {

class FileInfoViewTest : public SongFileFixture
{
protected:
    void SetUp() override
    {
        SongFileFixture::SetUp();
        RegisterViewFactory(CMD_FILE_INFO, &FileInfoViewFactory());
        ASSERT_EQ(1, FileInfoViewFactory().RegisterClasses());
        ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
        ::SetForegroundWindow(FrameWindow);
        m_loadFromWrk = LoadFromWrkFiles;
    }
    void TearDown() override
    {
        LoadFromWrkFiles = m_loadFromWrk;
        CloseClosableViews();
        Pump();
        UnregisterViewFactory(CMD_FILE_INFO);
        SongFileFixture::TearDown();
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    static HWND Field(int id) { return ::GetDlgItem(FileInfoWindow, id); }
    static std::string FieldText(int id)
    {
        char text[512] = "";
        ::GetWindowTextA(Field(id), text, sizeof text);
        return text;
    }
    static void Open()
    {
        ASSERT_EQ(1, OpenAppView(CMD_FILE_INFO));
        Pump();
        ASSERT_NE(nullptr, FileInfoWindow);
    }
    static void Key(HWND window, WPARAM key, bool shift = false)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageA(window, WM_KEYDOWN, key, 1);
        ::SendMessageA(window, WM_CHAR, key == VK_ESCAPE ? 27 : key == VK_TAB ? '\t' : key, 1);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        Pump();
    }
    static void Type(HWND window, const char* text)
    {
        for (const char* p = text; *p; ++p)
            ::SendMessageA(window, WM_CHAR, static_cast<unsigned char>(*p), 1);
        Pump();
    }

    int m_loadFromWrk = 1;
};

// One text drawing of the metafile: its text and where it stands.
int CALLBACK collectPrintedLine(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found)
{
    if (record->iType != EMR_EXTTEXTOUTA && record->iType != EMR_EXTTEXTOUTW)
        return 1;
    const EMRTEXT& emr = reinterpret_cast<const EMREXTTEXTOUTA*>(record)->emrtext;
    const char* base = reinterpret_cast<const char*>(record) + emr.offString;
    std::string text;
    for (DWORD i = 0; i < emr.nChars; ++i)
        text += record->iType == EMR_EXTTEXTOUTA ? base[i] : static_cast<char>(base[2 * i]);
    (*reinterpret_cast<std::map<std::string, int>*>(found))[text] = emr.ptlReference.y;
    return 1;
}

// The lines a page of the view's print draws, by their text, with the
// height at which each is drawn: the page is drawn into a metafile, which
// keeps every text drawn and where.
std::map<std::string, int> PrintedLines(int page)
{
    HDC screen = ::GetDC(nullptr);
    PrintInfo info = {};
    info.hdc = screen;
    info.pageWidth = 600;
    info.pageHeight = 900;
    info.pixelsPerInchX = ::GetDeviceCaps(screen, LOGPIXELSX);
    info.pixelsPerInchY = ::GetDeviceCaps(screen, LOGPIXELSY);
    std::map<std::string, int> lines;
    HDC metafile = ::CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    if (metafile && FileInfoPrintCallback(PrintBegin, 0, nullptr, &info) &&
        FileInfoPrintCallback(PrintPrepare, page, nullptr, &info))
        FileInfoPrintCallback(PrintDraw, page, metafile, &info);
    FileInfoPrintCallback(PrintEnd, 0, nullptr, &info);
    HENHMETAFILE drawn = metafile ? ::CloseEnhMetaFile(metafile) : nullptr;
    ::ReleaseDC(nullptr, screen);
    if (!drawn)
        return lines;
    ::EnumEnhMetaFile(nullptr, drawn, collectPrintedLine, &lines, nullptr);
    ::DeleteEnhMetaFile(drawn);
    return lines;
}

TEST_F(FileInfoViewTest, TypingMarksTheSongChangedAndFillingDoesNot)
{
    *CurrentSeq->GetTitleString() = "Night Train";
    *CurrentSeq->GetCommentsString() = "Verse twice\r\nthen the chorus";
    Open();
    EXPECT_EQ("Night Train", FieldText(IDC_FILEINFO_TITLE));
    EXPECT_EQ("Verse twice\r\nthen the chorus", FieldText(IDC_FILEINFO_COMMENTS));
    EXPECT_EQ("", FieldText(IDC_FILEINFO_TITLE + 1));
    EXPECT_EQ(0u, ChangeCounter);
    EXPECT_EQ(std::string::npos, Caption().find('*'));

    // A new song fills the form again: still no change.
    *CurrentSeq->GetAuthorString() = "R. Ortega";
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    EXPECT_EQ("R. Ortega", FieldText(IDC_FILEINFO_TITLE + 3));
    EXPECT_EQ(0u, ChangeCounter);

    for (int id = IDC_FILEINFO_TITLE; id <= IDC_FILEINFO_COMMENTS; ++id)
    {
        const unsigned long before = ChangeCounter;
        Type(Field(id), "x");
        EXPECT_GT(ChangeCounter, before) << "field " << id;
    }
    EXPECT_NE(std::string::npos, Caption().find('*'));
    ::MoveWindow(FrameWindow, 0, 0, 720, 560, TRUE);
    ::MoveWindow(FileInfoWindow, 10, 10, 620, 430, TRUE);
    Pump();
    EXPECT_FALSE(vlwtest::SaveWindowShot(FileInfoWindow, L"fileinfo-view").empty());
}

TEST_F(FileInfoViewTest, TabAndShiftTabWalkTheFieldsRoundAndEscCloses)
{
    Open();
    ASSERT_EQ(Field(IDC_FILEINFO_TITLE), ::GetFocus());
    struct Case
    {
        int from;
        bool shift;
        int to;
    } cases[] = {
        {IDC_FILEINFO_TITLE, false, IDC_FILEINFO_TITLE + 1},
        {IDC_FILEINFO_TITLE + 5, false, IDC_FILEINFO_COMMENTS},
        {IDC_FILEINFO_COMMENTS, false, IDC_FILEINFO_TITLE},
        {IDC_FILEINFO_TITLE, true, IDC_FILEINFO_COMMENTS},
        {IDC_FILEINFO_TITLE + 2, true, IDC_FILEINFO_TITLE + 1},
    };
    for (const Case& c : cases)
    {
        ::SetFocus(Field(c.from));
        const std::string before = FieldText(c.from);
        Key(Field(c.from), VK_TAB, c.shift);
        EXPECT_EQ(Field(c.to), ::GetFocus()) << c.from << (c.shift ? " Shift+Tab" : " Tab");
        // The Tab character does not reach the field.
        EXPECT_EQ(before, FieldText(c.from));
    }
    EXPECT_EQ(0u, ChangeCounter);

    // The focus comes back to the field that had it when the view is
    // activated again.
    ::SetFocus(Field(IDC_FILEINFO_TITLE + 4));
    ::SetFocus(FrameWindow);
    ::SetFocus(FileInfoWindow);
    EXPECT_EQ(Field(IDC_FILEINFO_TITLE + 4), ::GetFocus());

    Type(Field(IDC_FILEINFO_TITLE + 4), "(c) 1997");
    CurrentSeq->SetCommentsPopupOnFileOpen(1);
    Key(Field(IDC_FILEINFO_TITLE + 4), VK_ESCAPE);
    EXPECT_EQ(nullptr, FileInfoWindow);
    EXPECT_EQ(0, IsAppViewOpen(CMD_FILE_INFO));
    // Closed by the user: the texts are in the song and it no longer opens
    // the view.
    EXPECT_STREQ("(c) 1997", *CurrentSeq->GetCopyrightString());
    EXPECT_EQ(0, CurrentSeq->GetCommentsPopupOnFileOpen());
}

TEST_F(FileInfoViewTest, TextsAndTheOpenFlagAreSavedAndOpenAgainWithTheSong)
{
    Open();
    ::SetWindowTextA(Field(IDC_FILEINFO_TITLE), "Harbour Lights");
    ::SetWindowTextA(Field(IDC_FILEINFO_TITLE + 2), "Swing the eighths");
    ::SetWindowTextA(Field(IDC_FILEINFO_COMMENTS), "Line one\r\nLine two");
    const std::string path = Path("info.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, path.c_str()));
    EXPECT_EQ(1, CurrentSeq->GetCommentsPopupOnFileOpen());
    EXPECT_STREQ("Harbour Lights", *CurrentSeq->GetTitleString());

    // With the window data: the view comes back from it.
    ASSERT_TRUE(OpenFileCommand(path.c_str()));
    Pump();
    ASSERT_NE(nullptr, FileInfoWindow);
    EXPECT_EQ("Harbour Lights", FieldText(IDC_FILEINFO_TITLE));
    EXPECT_EQ("Swing the eighths", FieldText(IDC_FILEINFO_TITLE + 2));
    EXPECT_EQ("Line one\r\nLine two", FieldText(IDC_FILEINFO_COMMENTS));
    EXPECT_EQ(0u, ChangeCounter);

    // Without it (window data not read from songs): the song's flag opens
    // the view.
    LoadFromWrkFiles = 0;
    ASSERT_TRUE(OpenFileCommand(path.c_str()));
    EXPECT_EQ(nullptr, FileInfoWindow);
    Pump();
    ASSERT_NE(nullptr, FileInfoWindow);
    EXPECT_EQ("Harbour Lights", FieldText(IDC_FILEINFO_TITLE));
    EXPECT_EQ(0u, ChangeCounter);

    // Closed and saved: the song opens without it.
    ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(FileInfoWindow), 0);
    ASSERT_TRUE(SaveSongFileAs(true, path.c_str()));
    ASSERT_TRUE(OpenFileCommand(path.c_str()));
    Pump();
    EXPECT_EQ(nullptr, FileInfoWindow);
    EXPECT_STREQ("Harbour Lights", *CurrentSeq->GetTitleString());
}

TEST_F(FileInfoViewTest, ASaveWhileMinimisedStoresTheFlagAsFalse)
{
    Open();
    ::ShowWindow(FileInfoWindow, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(::IsIconic(FileInfoWindow));
    const std::string path = Path("minimised.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, path.c_str()));
    EXPECT_EQ(0, CurrentSeq->GetCommentsPopupOnFileOpen());

    LoadFromWrkFiles = 0;
    ASSERT_TRUE(OpenFileCommand(path.c_str()));
    Pump();
    EXPECT_EQ(0, CurrentSeq->GetCommentsPopupOnFileOpen());
    EXPECT_EQ(nullptr, FileInfoWindow);
}

TEST_F(FileInfoViewTest, OneViewAtMostAndItsStateIsItsPlacement)
{
    Open();
    const HWND first = FileInfoWindow;
    ASSERT_EQ(1, OpenAppView(CMD_FILE_INFO));
    EXPECT_EQ(first, FileInfoWindow);
    int views = 0;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        views += GetAppView(child) == FileInfoView;
    EXPECT_EQ(1, views);
    EXPECT_EQ(117, FileInfoView->GetHelpId());
    EXPECT_EQ(1, FileInfoView->WantsPlainKeys());
    EXPECT_EQ(nullptr, FileInfoView->GetSelection());
    GUID guid = {};
    FileInfoViewFactory().GetClassGuid(&guid);
    EXPECT_EQ(0x35E187C0u, guid.Data1);
    EXPECT_EQ(0x5Du, guid.Data4[7]);
}

TEST(FileInfoLayout, ControlsFollowTheClientSize)
{
    FileInfoPlace places[kFileInfoControlCount];
    const int cw = 6, ch = 13, label = 70;
    LayOutFileInfo(600, 400, cw, ch, label, places);
    struct Case
    {
        int id, x, y, width, height;
    } cases[] = {
        {0, cw, 12, label, ch},
        {5, cw, 10 * ch + 12, label, ch},
        {IDC_FILEINFO_TITLE, cw + label, 6, 600 - 2 * cw - label - 10 * cw, 22},
        {IDC_FILEINFO_TITLE + 1, cw + label, 6 + 2 * ch, 600 - 2 * cw - label, 22},
        {IDC_FILEINFO_COMMENTS, cw, 13 * ch, 600 - 2 * cw, 400 - 13 * ch - 6},
        {IDC_FILEINFO_STATS, 600 - 9 * cw, 6, 8 * cw, 19},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.x, places[c.id].x) << c.id;
        EXPECT_EQ(c.y, places[c.id].y) << c.id;
        EXPECT_EQ(c.width, places[c.id].width) << c.id;
        EXPECT_EQ(c.height, places[c.id].height) << c.id;
    }
    // A narrow, low window keeps every field usable.
    LayOutFileInfo(60, 40, cw, ch, label, places);
    EXPECT_EQ(5 * cw, places[IDC_FILEINFO_TITLE].width);
    EXPECT_EQ(5 * cw, places[IDC_FILEINFO_TITLE + 3].width);
    EXPECT_EQ(7 * ch / 4, places[IDC_FILEINFO_COMMENTS].height);
}

// A line break typed in the Comments prints as the end of the line and one
// empty line: the line after it lies two lines below, where the lines of a
// wrapped paragraph lie one line apart.
TEST_F(FileInfoViewTest, PrintedCommentsLeaveAnEmptyLineAtEachLineBreak)
{
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    *CurrentSeq->GetCommentsString() = ("First line\r\nSecond line\r\n" + paragraph).c_str();
    const std::map<std::string, int> lines = PrintedLines(1);
    ASSERT_EQ(1u, lines.count("First line"));
    ASSERT_EQ(1u, lines.count("Second line"));
    // The paragraph wraps: its first two lines start with word0 and with
    // the word that did not fit.
    std::vector<int> wrapped;
    for (const auto& line : lines)
        if (line.first.compare(0, 4, "word") == 0)
            wrapped.push_back(line.second);
    ASSERT_GE(wrapped.size(), 2u) << "the paragraph did not wrap";
    std::sort(wrapped.begin(), wrapped.end());
    const int lineHeight = wrapped[1] - wrapped[0];
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(2 * lineHeight, lines.at("Second line") - lines.at("First line"));
    EXPECT_EQ(2 * lineHeight, wrapped[0] - lines.at("Second line"));
}

} // namespace
