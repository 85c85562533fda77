// The streaming-audio encoder as the exports drive it, over the stand-in
// library: which formats become which files with which codes, what the
// settings sheet hands to every encode, the formats page's refusal of no
// format, the progress dialog's Cancel, and a library that is missing or
// lacks an entry point.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/netcast/NetcastEncoder.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"
#include "tests/support/netcast/NetcastDoubleLog.h"

namespace {

// Runs the encoder against a substitute library that logs its calls, then compares the log lines,
// the files written and the message boxes with what is expected. Tests create the log object
// first, then the encoder, then change its Choices, directly or through the settings sheet, and
// call Encode last. A successful run logs DoInit, one line per format and DoEnd, so line counts
// show how far an encode went. The helper here returns empty text for a file that cannot be
// opened, so a missing output fails the content comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The message boxes shown (caption and text); each presses Cancel of the
// property sheet over it, as a user closing the sheet after the message.
struct Box
{
    std::string caption, text;
};
// Shared with the plain function below, which cannot capture a fixture; SetUp empties it for the
// next test.
std::vector<Box> s_boxes;
// Replaces the shell's message box while a test runs. Null texts are recorded as empty, since a
// std::string must not be built from a null pointer.
int RecordBoxAndCloseSheet(HWND owner, const char* text, const char* caption, UINT)
{
    s_boxes.push_back({caption ? caption : "", text ? text : ""});
    // The owner is a page of the sheet, so its parent is the sheet. The Cancel is posted, not
    // sent, so it is handled after this function has returned and the page has finished refusing
    // OK. Without an owner nothing is posted.
    if (HWND sheet = owner ? ::GetParent(owner) : nullptr)
        ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    return IDOK;
}

class NetcastEncoderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_hInstance = ::GetModuleHandleA(nullptr);
        // Registers the progress bar class; a dialog whose template names an unregistered control
        // class cannot be created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs running at the same time out of each other's folder.
        m_folder = std::string(temp) + "nxnetcast-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        m_wave = m_folder + "\\source.wav";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // an encode reads it. It need not be real audio: the tests expect the output to hold this
        // same text.
        std::ofstream(m_wave, std::ios::binary) << "RIFF-and-samples";
        s_boxes.clear();
        SetShellMessageBoxFunction(RecordBoxAndCloseSheet);
    }
    void TearDown() override
    {
        SetShellMessageBoxFunction(nullptr);
        removeTree(m_folder);
    }
    // Deletes the contents first, because RemoveDirectoryA removes only empty folders and an
    // encode of several formats leaves a folder of files.
    static void removeTree(const std::string& path)
    {
        WIN32_FIND_DATAA entry;
        HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                const std::string name = entry.cFileName;
                // Following ".." would climb out of the folder and delete its surroundings. In a
                // do-while loop continue jumps to the condition, so FindNextFileA still moves on.
                if (name == "." || name == "..")
                    continue;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(path + "\\" + name);
                else
                    ::DeleteFileA((path + "\\" + name).c_str());
            } while (::FindNextFileA(find, &entry));
            ::FindClose(find);
        }
        ::RemoveDirectoryA(path.c_str());
    }
    std::string m_folder, m_wave;
};

// Each case: the formats and variants chosen; the files written (relative
// to the output path, "" for the output path itself) with their codes.
struct FormatCase
{
    const char* name;
    bool formats[NetcastFormatCount];
    // One entry each for 28.8, ISDN and Dual ISDN, in that order. In the cases below 28.8 gives
    // code 4 for variant 2 and code 5 for variant 3; Dual ISDN gives 8 for variant 0 and 9 for
    // variant 1. The entry of a format that is not chosen has no effect, like the 3 in the last
    // case.
    int variants[3];
    std::vector<std::pair<std::string, int>> files;
};

TEST_F(NetcastEncoderTest, TheChosenFormatsGiveOneFileOrAFolderOfFilesWithTheirCodes)
{
    const FormatCase cases[] = {
        {"28.8 Stereo alone", {false, false, true, false, false}, {3, 0, 0}, {{"", 5}}},
        {"14.4 and ISDN Stereo", {true, false, false, true, false}, {3, 1, 0}, {{"14_4.18", 0}, {"dnet.50", 7}}},
        {"28.8 Mono, 28.8 Wide and Dual ISDN Mono",
         {false, true, true, false, true},
         {2, 0, 0},
         {{"28_8.36", 1}, {"dnet.20", 4}, {"dnet.100", 8}}},
        {"Dual ISDN Stereo alone", {false, false, false, false, true}, {3, 0, 1}, {{"", 9}}},
    };
    int n = 0;
    for (const FormatCase& c : cases)
    {
        NetcastDoubleLog library;
        // A fresh path per case, out0.ra, out1.ra and so on, since the same path is a file in one
        // case and a folder in the next.
        const std::string output = m_folder + "\\out" + std::to_string(n++) + ".ra";
        NetcastEncoder encoder(m_wave.c_str(), output.c_str());
        ASSERT_TRUE(encoder.IsLoaded()) << library.Library();
        // Every entry is written, false ones too, because a new encoder starts with 28.8 Stereo
        // already chosen.
        for (int f = 0; f < NetcastFormatCount; ++f)
            encoder.Choices().formats[f] = c.formats[f];
        for (int g = 0; g < 3; ++g)
            encoder.Choices().variants[g] = c.variants[g];

        EXPECT_EQ(NetcastEncoder::EncodeDone, encoder.Encode()) << c.name;

        const auto lines = library.Lines();
        // Two lines more than files, for DoInit and DoEnd: the case with three formats gives five.
        // It is an ASSERT because the loop below indexes by this count.
        ASSERT_EQ(c.files.size() + 2, lines.size()) << c.name;
        EXPECT_EQ("DoInit none", lines.front()) << c.name;
        EXPECT_EQ("DoEnd", lines.back()) << c.name;
        for (size_t i = 0; i < c.files.size(); ++i)
        {
            const std::string& line = lines[i + 1];
            // One format alone is written to the output path itself; with several, the output path
            // becomes a folder and the files lie in it.
            const std::string file = c.files[i].first.empty() ? output : output + "\\" + c.files[i].first;
            EXPECT_EQ(file, NetcastDoubleLog::Field(line, "out")) << c.name;
            EXPECT_EQ(std::to_string(c.files[i].second), NetcastDoubleLog::Field(line, "slot")) << c.name;
            EXPECT_EQ(m_wave, NetcastDoubleLog::Field(line, "in")) << c.name;
            EXPECT_EQ("0", NetcastDoubleLog::Field(line, "r0")) << c.name;
            EXPECT_EQ("16", NetcastDoubleLog::Field(line, "r16")) << c.name;
            EXPECT_EQ("yes", NetcastDoubleLog::Field(line, "bar")) << c.name << ": the progress bar";
            EXPECT_EQ("RIFF-and-samples", ReadFile(file)) << c.name;
        }
    }
}

TEST_F(NetcastEncoderTest, TheSettingsPageHandsItsTextsAndOptionsToEveryEncode)
{
    NetcastDoubleLog library;
    const std::string output = m_folder + "\\song.ra";
    NetcastEncoder encoder(m_wave.c_str(), output.c_str());
    // Set here and left alone in the sheet, so it shows that OK keeps a field the user did not
    // touch.
    encoder.Choices().copyright = "(c) the tests";
    encoder.Choices().formats[NetcastFormat144Mono] = true;
    const std::string title(200, 'T');
    std::string shownOutput;
    vlwtest::BoxAnswerer sheet([&](HWND window, const vlwtest::SeenBox& seen) {
        // The answerer still exists while Encode runs below, so the settings sheet is told apart
        // by its caption and other windows get 0 instead of a button.
        if (seen.caption != LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION))
            return 0;
        // The controls are children of the page, not of the sheet's frame, so they have to be
        // looked up in the page's window.
        HWND page = reinterpret_cast<HWND>(::SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0));
        char text[MAX_PATH] = "";
        ::GetDlgItemTextA(page, IDC_NETCAST_OUTPUT, text, sizeof text);
        // Kept for a check after the sheet has closed, when its controls are gone.
        shownOutput = text;
        EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"realaudio-settings").empty());
        // Typed: the fields know they were changed.
        for (const auto& field : {std::make_pair(IDC_NETCAST_TITLE, title.c_str()),
                                  std::make_pair(IDC_NETCAST_AUTHOR, "A. Composer")})
        {
            ::SetDlgItemTextA(page, field.first, field.second);
            ::SendDlgItemMessageA(page, field.first, EM_SETMODIFY, TRUE, 0);
        }
        ::SendDlgItemMessageA(page, IDC_NETCAST_PERFECT_PLAY, BM_CLICK, 0, 0);
        return IDOK;
    });

    EXPECT_EQ(1, encoder.EditSettings());
    EXPECT_EQ(output, shownOutput);
    EXPECT_EQ(NetcastEncoder::EncodeDone, encoder.Encode());

    const auto lines = library.Lines();
    // DoInit, two encodes and DoEnd: 14.4 was added to the 28.8 Stereo that is chosen from the
    // start.
    ASSERT_EQ(4u, lines.size()) << "14.4 and 28.8 Stereo";
    for (const std::string& line : {lines[1], lines[2]})
    {
        EXPECT_EQ(title, NetcastDoubleLog::Field(line, "title")) << "200 characters reach the block whole";
        EXPECT_EQ("A. Composer", NetcastDoubleLog::Field(line, "author"));
        EXPECT_EQ("(c) the tests", NetcastDoubleLog::Field(line, "copyright"));
        // The click toggles the box, so 1 also shows that it was clear when the sheet opened.
        EXPECT_EQ("1", NetcastDoubleLog::Field(line, "perfect"));
        EXPECT_EQ("0", NetcastDoubleLog::Field(line, "selective"));
    }
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(NetcastEncoderTest, TheFormatsPageRefusesNoFormatAndDisablesTheGroupOfAClearedFormat)
{
    NetcastDoubleLog library;
    NetcastEncoder encoder(m_wave.c_str(), (m_folder + "\\song.ra").c_str());
    // Holds eight states: the four variant buttons before the click, then the same four after it.
    std::vector<BOOL> enabled;
    vlwtest::BoxAnswerer sheet([&](HWND window, const vlwtest::SeenBox& seen) {
        if (seen.caption != LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION))
            return 0;
        ::SendMessageA(window, PSM_SETCURSEL, 1, 0);
        // Asked for after the switch to the second page; a handle taken earlier would be that of
        // the first page.
        HWND page = reinterpret_cast<HWND>(::SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0));
        // Counts through the control ids, so the four variant ids must stay consecutive.
        for (int id = IDC_NETCAST_288_NARROW; id <= IDC_NETCAST_288_STEREO; ++id)
            enabled.push_back(::IsWindowEnabled(::GetDlgItem(page, id)));
        // Clearing the one chosen format leaves none.
        EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"realaudio-formats").empty());
        ::SendDlgItemMessageA(page, IDC_NETCAST_288, BM_CLICK, 0, 0);
        for (int id = IDC_NETCAST_288_NARROW; id <= IDC_NETCAST_288_STEREO; ++id)
            enabled.push_back(::IsWindowEnabled(::GetDlgItem(page, id)));
        // The page refuses this OK and shows its message, and RecordBoxAndCloseSheet then posts
        // the Cancel that ends the sheet. Without that the modal call would not return.
        return IDOK;
    });

    // OK is refused with the message; the test's box then cancels the sheet.
    EXPECT_EQ(0, encoder.EditSettings());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(LoadProgramString(IDS_NETCAST_NO_FORMAT), s_boxes[0].text);
    EXPECT_EQ(LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION), s_boxes[0].caption);
    // Enabled while 28.8 is chosen, disabled as soon as it is cleared.
    EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE}), enabled);
    // The cleared format stays cleared in Choices even though the sheet ended with Cancel.
    for (bool chosen : encoder.Choices().formats)
        EXPECT_FALSE(chosen);
    EXPECT_EQ(3, encoder.Choices().variants[0]) << "the variant stays for when 28.8 is chosen again";
    EXPECT_EQ(NetcastEncoder::EncodeNotPossible, encoder.Encode()) << "no format";
    // Encode turns back before it calls the library, so not even DoInit is logged.
    EXPECT_TRUE(library.Lines().empty());
}

TEST_F(NetcastEncoderTest, CancelDuringTheFirstOfThreeFormatsEncodesNoFurther)
{
    NetcastDoubleLog library;
    // Counts from 1, so the cancel falls into the first encode. It is set before Encode, which
    // runs to its end without returning to the test.
    NetcastDoubleLog::CancelDuringEncode(1);
    NetcastEncoder encoder(m_wave.c_str(), (m_folder + "\\song.ra").c_str());
    encoder.Choices().formats[NetcastFormat144Mono] = true;
    encoder.Choices().formats[NetcastFormatIsdn] = true;

    EXPECT_EQ(NetcastEncoder::EncodeCancelled, encoder.Encode());

    const auto lines = library.Lines();
    // The 14.4 encode with code 0 comes first and is the only one logged; 28.8 and ISDN get no
    // line. DoEnd still follows DoAbort, so the library is closed after a cancel too.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("DoInit none", lines[0]);
    EXPECT_EQ("0", NetcastDoubleLog::Field(lines[1], "slot"));
    EXPECT_EQ("DoAbort", lines[2]);
    EXPECT_EQ("DoEnd", lines[3]);
}

TEST_F(NetcastEncoderTest, AnEncodeThatFailsFailsTheWholeEncodeAndEncodesNoFurther)
{
    const struct
    {
        const char* name;
        bool severalFormats;
        // With TRUE and no output the encoder cannot rely on the answer alone and has to look for
        // the file as well.
        bool answered; // the encoder answers TRUE but writes nothing
    } cases[] = {{"one format, no output", false, true},
                 {"one format, answered FALSE", false, false},
                 {"the first of three formats, no output", true, true}};
    int n = 0;
    for (const auto& c : cases)
    {
        NetcastDoubleLog library;
        NetcastDoubleLog::FailEncode(1, c.answered);
        const std::string output = m_folder + "\\failed" + std::to_string(n++) + ".ra";
        // An output of an earlier run lies where the encoder writes: its
        // presence must not pass for this encode's output.
        std::ofstream(output, std::ios::binary) << "earlier";
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(output.c_str())) << c.name;
        // With several formats the output path has to become a folder, which a file of the same
        // name would prevent.
        if (c.severalFormats)
            ::DeleteFileA(output.c_str());
        NetcastEncoder encoder(m_wave.c_str(), output.c_str());
        // When these stay false, the 28.8 Stereo of a new encoder is the one format left.
        encoder.Choices().formats[NetcastFormat144Mono] = c.severalFormats;
        encoder.Choices().formats[NetcastFormatIsdn] = c.severalFormats;

        EXPECT_EQ(NetcastEncoder::EncodeFailed, encoder.Encode()) << c.name;

        const auto lines = library.Lines();
        // DoInit, the failed encode and DoEnd. In the third case two more formats were waiting and
        // are not tried.
        ASSERT_EQ(3u, lines.size()) << c.name << ": one encode only";
        EXPECT_EQ("DoEnd", lines[2]) << c.name;
    }
}

TEST_F(NetcastEncoderTest, AMissingLibraryOrOneWithoutTheEntryPointsIsNotUsed)
{
    NetcastDoubleLog library;
    // The first name cannot be loaded at all; the second loads in every Windows process but lacks
    // the encoder's entry points.
    for (const char* name : {"no-such-netcaster.dll", "kernel32.dll"})
    {
        // Has to come before the encoder is made, since IsLoaded is asked right after
        // construction.
        NetcastEncoder::UseLibrary(name);
        NetcastEncoder encoder(m_wave.c_str(), (m_folder + "\\song.ra").c_str());
        EXPECT_FALSE(encoder.IsLoaded()) << name;
        // Encode may be called without a loaded library and gives the same result as for no chosen
        // format.
        EXPECT_EQ(NetcastEncoder::EncodeNotPossible, encoder.Encode()) << name;
    }
}

} // namespace
