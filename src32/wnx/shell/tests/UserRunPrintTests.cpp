// Printing in the programs' prefix, run by the host-side step
// scripts/user-run.sh in a fresh program folder and prefix prepared as
// tools/run.sh prepares them: with the staff view of a song open, Print
// Preview shows its pages, Print Setup offers the folder's printer, and
// Print, its dialog answered OK, writes the pages into Printed.ps beside
// the programs. The step then reads that file with independent tools for
// what the pages hold.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

namespace {

// A format 0 song named "Harbour Lights" (its name is the song's title): a
// C major scale in quarter notes, written into the folder's songs.
std::string WritePrintedSong()
{
    const std::string title = "Harbour Lights";
    std::vector<unsigned char> body = {0x00, 0xFF, 0x03, static_cast<unsigned char>(title.size())};
    body.insert(body.end(), title.begin(), title.end());
    for (unsigned char key : {60, 62, 64, 65, 67, 69, 71, 72})
        body.insert(body.end(), {0x00, 0x90, key, 100, 0x60, 0x80, key, 0});
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                       'M', 'T', 'r', 'k', 0, 0, static_cast<unsigned char>(body.size() >> 8),
                                       static_cast<unsigned char>(body.size() & 0xFF)};
    file.insert(file.end(), body.begin(), body.end());
    const std::string path = ProgramFile("Songs\\HarbourLights.mid");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    return path;
}

std::string PrintedText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first box met after the first `before` boxes that has words in it.
std::string BoxWith(const FolderProgram& program, size_t before, const char* words)
{
    for (size_t i = before; i < program.Boxes().size(); ++i)
        if (program.Boxes()[i].find(words) != std::string::npos)
            return program.Boxes()[i];
    return std::string();
}

TEST(UserRun, TheStaffViewPrintsIntoTheFoldersPrintedFile)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    const std::string printed = ProgramFile("Printed.ps");
    ::DeleteFileA(printed.c_str());
    const std::string song = WritePrintedSong();

    FolderProgram main;
    HWND frame = main.StartMainProgram(song);
    ASSERT_NE(nullptr, frame) << main.BoxesSeen();
    ::PostMessageA(frame, WM_COMMAND, CMD_VIEW_STAFF, 0);
    ASSERT_TRUE(main.AnswerUntil([&](const ProgramWindows&) { return VisibleChildOfClass(frame, "SV.1") != nullptr; }))
        << "no staff view; " << main.BoxesSeen();
    const size_t startBoxes = main.Boxes().size();

    // Print Preview opens on the printer's pages, with no box about a
    // missing printer.
    ::PostMessageA(frame, WM_COMMAND, CMD_FILE_PRINT_PREVIEW, 0);
    HWND preview = nullptr;
    EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) {
        preview = VisibleChildOfClass(frame, "PRINT.1");
        return preview != nullptr;
    })) << "no print preview; " << main.BoxesSeen();
    EXPECT_EQ(startBoxes, main.Boxes().size()) << "boxes before the preview: " << main.BoxesSeen();
    if (preview)
    {
        ::PostMessageA(preview, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) { return !VisibleChildOfClass(frame, "PRINT.1"); }))
            << "the preview did not close";
    }

    // Print Setup shows the folder's printer, whose port is the file.
    const size_t setupBoxes = main.Boxes().size();
    ::PostMessageA(frame, WM_COMMAND, CMD_FILE_PRINT_SETUP, 0);
    EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) { return main.Boxes().size() > setupBoxes; }))
        << main.BoxesSeen();
    EXPECT_NE("", BoxWith(main, setupBoxes, "D:\\Printed.ps")) << "Print Setup offers another printer: "
                                                                << main.BoxesSeen();

    // Print, its dialog answered OK: every page lands in the file.
    const size_t printBoxes = main.Boxes().size();
    ::PostMessageA(frame, WM_COMMAND, CMD_FILE_PRINT, 0);
    EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) {
        return PrintedText(printed).find("%%EOF") != std::string::npos;
    })) << "nothing printed into " << printed << "; " << main.BoxesSeen();
    EXPECT_NE("", BoxWith(main, printBoxes, "D:\\Printed.ps")) << main.BoxesSeen();
    const std::string pages = PrintedText(printed);
    EXPECT_NE(std::string::npos, pages.find("%!PS-Adobe")) << "not PostScript";
    EXPECT_NE(std::string::npos, pages.find("%%Page: 1 1")) << "no first page";

    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, main.WaitForExit()) << main.BoxesSeen();
    ::DeleteFileA(song.c_str());
}

} // namespace
