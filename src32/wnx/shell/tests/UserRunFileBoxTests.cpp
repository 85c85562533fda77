// Where the file boxes start in the programs' prefix, run by the host-side
// step scripts/user-run.sh in a fresh program folder and prefix prepared as
// tools/run.sh prepares them: the folder's INI names its songs folder as
// "WorkFileDir" and "WaveFileDir", so File > Open and Insert > Wave File
// start there, and a bare file name typed into either box names a file of
// that folder, as it does for a person who types it.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

namespace {

// Half a second of a 440 Hz tone, 22,050 Hz mono 16-bit, as a wave file.
void WriteToneWave(const std::string& path)
{
    const uint32_t rate = 22050, samples = rate / 2, dataBytes = samples * 2;
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i)
        data[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate));
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(dataBytes));
}

// A common file dialog (its name field and its type list).
bool IsFileBox(HWND box)
{
    return ::GetDlgItem(box, cmb1) && (::GetDlgItem(box, cmb13) || ::GetDlgItem(box, edt1));
}

std::string FrameCaption(HWND frame)
{
    char caption[256] = "";
    ::GetWindowTextA(frame, caption, sizeof caption);
    return caption;
}

// Runs command in the program, types name into the file box it opens and
// presses OK; true once the caption of the frame meets done() (the file was
// found and taken), with the program's other boxes answered meanwhile.
template <typename Done>
bool ChooseInFileBox(FolderProgram& program, HWND frame, UINT command, const std::string& name, Done done)
{
    ::PostMessageA(frame, WM_COMMAND, command, 0);
    HWND box = nullptr;
    if (!program.AnswerUntil(
            [&](const ProgramWindows& found) {
                for (HWND dialog : found.dialogs)
                    if (IsFileBox(dialog))
                        box = dialog;
                return box != nullptr;
            },
            IsFileBox))
        return false;
    ::SendMessageA(FileDialogNameField(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    return program.AnswerUntil([&](const ProgramWindows&) { return !::IsWindow(box) && done(FrameCaption(frame)); });
}

TEST(UserRun, TheOpenAndWaveFileBoxesStartInTheSongFolder)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    // Files of the songs folder only: the program's folder has neither.
    const std::string wave = ProgramFile("Songs\\Tone.wav");
    WriteToneWave(wave);
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(ProgramFile("TwoTracks.mid").c_str()));

    FolderProgram main;
    HWND frame = main.StartMainProgram();
    ASSERT_NE(nullptr, frame) << main.BoxesSeen();

    // File > Open, "TwoTracks.mid": the example song of the songs folder.
    EXPECT_TRUE(ChooseInFileBox(main, frame, CMD_FILE_OPEN, "TwoTracks.mid", [](const std::string& caption) {
        return caption.find("TwoTracks") != std::string::npos;
    })) << "the Open box did not find TwoTracks.mid where it started; caption \"" << FrameCaption(frame)
        << "\"; " << main.BoxesSeen();

    // Insert > Wave File, "Tone.wav": a clip on the current track, which
    // changes the song.
    EXPECT_TRUE(ChooseInFileBox(main, frame, CMD_INSERT_WAVE_FILE, "Tone.wav", [](const std::string& caption) {
        return caption.find("* - ") != std::string::npos;
    })) << "the Wave File box did not find Tone.wav where it started; caption \"" << FrameCaption(frame)
        << "\"; " << main.BoxesSeen();

    // Closed without saving (the question answered No).
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, main.WaitForExit()) << main.BoxesSeen();
    ::DeleteFileA(wave.c_str());
}

} // namespace
