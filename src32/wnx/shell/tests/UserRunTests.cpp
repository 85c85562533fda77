// The program as a person first meets it, run by the host-side step
// scripts/user-run.sh in a fresh program folder and prefix prepared the way
// tools/run.sh prepares them: NORVBRIX.EXE starts with the example song to
// play, its start-up boxes are answered as a user would (No to profiling
// the audio hardware, OK to the rest), its frame and control bar show on
// the virtual desktop (the bar's Now read-out is read back from the screen
// itself, so a bar that windows report as visible but that the desktop
// does not draw fails), and it ends by itself at the song's end. The step
// checks the notes that the first run's output port received.
// Then every program of the folder is started as a person starts it: the
// main program without a box about the notation font, its staff view, the
// keyboard program from its command (Ctrl+K), and the playlist program. And
// the instrument definitions of the folder name what a song plays: the
// General MIDI sounds on every channel but the drum channel, whose patch
// list names drum sets and whose keys name drums.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <ddeml.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/realtime/entry/SeqEngine.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FolderProgram.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "tests/support/shots/WindowShot.h"
#include "util/tests/WindowTestSupport.h"

namespace {

// Whether the screen shows the bar's Now read-out (measure:beat:tick, cyan
// on black) where the bar's window is: most of it black, some of it cyan.
bool NowReadOutOnScreen(HWND bar)
{
    HWND now = nullptr;
    for (HWND child = ::GetWindow(bar, GW_CHILD); child && !now; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgCtrlID(child) == 0)
            now = child;
    RECT r;
    if (!now || !::GetClientRect(now, &r) || r.right <= 0 || r.bottom <= 0)
        return false;
    ::MapWindowPoints(now, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left, height = r.bottom - r.top;

    CTestCanvas picture(width, height, RGB(255, 0, 255));
    HDC screen = ::GetDC(nullptr);
    const bool read = picture.IsValid() && ::BitBlt(picture.Dc(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    if (!read)
        return false;
    int black = 0, cyan = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const COLORREF pixel = picture.At(x, y);
            black += pixel == RGB(0, 0, 0);
            cyan += pixel == RGB(0, 255, 255);
        }
    return black * 2 >= width * height && cyan > 0;
}

TEST(UserRun, HostProgram)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";

    std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" -PLAY " + ProgramFile("Songs\\TwoTracks.mid");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));

    // Until it ends by itself at the song's end (bounded so that a program
    // that plays on for ever fails instead of hanging; nothing is timed).
    std::vector<std::string> captions;
    bool sawFrame = false, sawBar = false, sawBarDrawn = false, shot = false;
    const DWORD begin = ::GetTickCount();
    DWORD code = STILL_ACTIVE;
    while (::GetTickCount() - begin < 90000)
    {
        if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
        {
            ::GetExitCodeProcess(process.hProcess, &code);
            break;
        }
        const ProgramWindows found = FindProgramWindows(process.dwProcessId);
        for (HWND box : found.dialogs)
        {
            char caption[128] = "";
            ::GetWindowTextA(box, caption, sizeof caption);
            captions.push_back(caption);
            // A Yes/No box (the audio hardware profiling) is answered No.
            ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
        }
        if (!found.frame || !found.dialogs.empty())
            continue;
        sawFrame = true;
        if (found.controlBar)
        {
            sawBar = true;
            // The program paints what the bar still has to paint before
            // each look: on a loaded machine the looks can otherwise all
            // come before its paint, and the song ends the program.
            if (!sawBarDrawn)
                ::RedrawWindow(found.controlBar, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            sawBarDrawn = sawBarDrawn || NowReadOutOnScreen(found.controlBar);
            if (!shot)
                shot = !vlwtest::SaveWindowShot(found.frame, L"user-run-playing").empty();
        }
    }
    if (code == STILL_ACTIVE)
        ::TerminateProcess(process.hProcess, 3);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);

    EXPECT_EQ(0u, code) << "the program did not end by itself at the song's end";
    EXPECT_TRUE(sawFrame);
    EXPECT_TRUE(sawBar) << "no control bar";
    EXPECT_TRUE(sawBarDrawn) << "the control bar's window is there, but the screen does not show it";
    for (const std::string& caption : captions)
        EXPECT_FALSE(caption.empty()) << "a start-up box without a caption";
}

bool AnyBoxSays(const std::vector<std::string>& boxes, const char* words)
{
    for (const std::string& box : boxes)
        if (box.find(words) != std::string::npos)
            return true;
    return false;
}

TEST(UserRun, EveryProgramOfTheFolderStarts)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";

    // The main program with the example song: its start-up builds the
    // notation font from the file beside it, with no box about it.
    FolderProgram main;
    HWND frame = main.StartMainProgram(ProgramFile("Songs\\TwoTracks.mid"));
    ASSERT_NE(nullptr, frame) << main.BoxesSeen();
    EXPECT_FALSE(AnyBoxSays(main.Boxes(), "notation font")) << main.BoxesSeen();

    ::PostMessageA(frame, WM_COMMAND, CMD_VIEW_STAFF, 0);
    EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) { return VisibleChildOfClass(frame, "SV.1") != nullptr; }))
        << "no staff view; " << main.BoxesSeen();

    // Ctrl+K's command starts the keyboard program beside the main program.
    ::PostMessageA(frame, WM_COMMAND, CMD_KEYBOARD, 0);
    HWND keyboard = nullptr;
    EXPECT_TRUE(main.AnswerUntil([&](const ProgramWindows&) {
        keyboard = ::FindWindowA("VelmoraWorksKeyboard", nullptr);
        return keyboard != nullptr;
    })) << main.BoxesSeen();
    EXPECT_FALSE(AnyBoxSays(main.Boxes(), "Keyscape")) << main.BoxesSeen();
    if (keyboard)
    {
        DWORD keyboardProcess = 0;
        ::GetWindowThreadProcessId(keyboard, &keyboardProcess);
        ::PostMessageA(keyboard, WM_CLOSE, 0, 0);
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, keyboardProcess);
        if (process)
        {
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process, 30000)) << "the keyboard program did not end";
            ::CloseHandle(process);
        }
    }
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, main.WaitForExit()) << main.BoxesSeen();

    // The playlist program.
    FolderProgram playlist;
    ASSERT_TRUE(playlist.Start("\"" + ProgramFile("SRK.EXE") + "\""));
    HWND list = nullptr;
    ASSERT_TRUE(playlist.AnswerUntil([&](const ProgramWindows&) {
        list = ::FindWindowA("Songrack", nullptr);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(list, &owner);
        return list && owner == playlist.Id() && ::IsWindowVisible(list);
    })) << playlist.BoxesSeen();
    ::PostMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, playlist.WaitForExit()) << playlist.BoxesSeen();
}

// The instrument definitions and assignments of the folder, read as the
// main program reads them at start-up (after the engine opened).
TEST(UserRun, TheFolderNamesTheGeneralMidiSoundsDrumKeysAndControllers)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    ASSERT_TRUE(SeqReadInstrumentFile(ProgramFile("MASTER.INS").c_str()));
    ASSERT_TRUE(CTheInstrMap::ReadFile(ProgramFile("INSTRMAP.INI").c_str()));

    CInstrument* melodic = CTheInstrMap::Get(0, 0);
    CNameList* sounds = melodic ? melodic->GetPatchNameList(0) : nullptr;
    ASSERT_NE(nullptr, sounds);
    for (int patch = 0; patch < 128; ++patch)
        EXPECT_TRUE(sounds->Get(patch) && *sounds->Get(patch)) << "patch " << patch << " has no name";
    EXPECT_STREQ("Acoustic Grand Piano", sounds->Get(0));
    EXPECT_STREQ("Distortion Guitar", sounds->Get(30));
    EXPECT_STREQ("Gunshot", sounds->Get(127));

    // Channel 10 of the first ports plays the drums.
    for (int port : {0, 1, 15})
    {
        CInstrument* drums = CTheInstrMap::Get(port, 9);
        ASSERT_NE(nullptr, drums);
        EXPECT_STREQ("General MIDI Drums", drums->GetName()) << "port " << port + 1;
        EXPECT_EQ(1, drums->GetIsDrum(0, 0));
        CNameList* keys = drums->GetNoteNameList(0, 0);
        ASSERT_NE(nullptr, keys);
        for (int key = 35; key <= 81; ++key)
            EXPECT_TRUE(keys->Get(key) && *keys->Get(key)) << "drum key " << key << " has no name";
        EXPECT_STREQ("Bass Drum 1", keys->Get(36));
        EXPECT_STREQ("Acoustic Snare", keys->Get(38));
        EXPECT_STREQ("Closed Hi-Hat", keys->Get(42));
        EXPECT_STREQ("Open Triangle", keys->Get(81));
        CNameList* kits = drums->GetPatchNameList(0);
        ASSERT_NE(nullptr, kits);
        EXPECT_STREQ("Standard Set", kits->Get(0));
    }
    EXPECT_STRNE("General MIDI Drums", CTheInstrMap::Get(0, 0)->GetName());

    CNameList* controllers = CInstrument::GetDefaultCtrlNames();
    ASSERT_NE(nullptr, controllers);
    EXPECT_STREQ("Standard", controllers->GetTitle());
    EXPECT_STREQ("Modulation Wheel", controllers->Get(1));
    EXPECT_STREQ("Channel Volume", controllers->Get(7));
    EXPECT_STREQ("Pan", controllers->Get(10));
    EXPECT_STREQ("Sustain Pedal", controllers->Get(64));
    EXPECT_STREQ("All Notes Off", controllers->Get(123));
    CNameList* parameters = CInstrument::GetDefaultRpnNames();
    ASSERT_NE(nullptr, parameters);
    EXPECT_STREQ("Pitch Bend Sensitivity", parameters->Get(0));
    SeqClose();
}

// A song as a musician brings one: a guitar on channel 1 and drums on
// channel 10, written as a Standard MIDI File into the folder's songs.
std::string WriteGuitarAndDrums()
{
    auto track = [](const std::string& name, std::vector<unsigned char> events) {
        std::vector<unsigned char> body = {0x00, 0xFF, 0x03, static_cast<unsigned char>(name.size())};
        body.insert(body.end(), name.begin(), name.end());
        body.insert(body.end(), events.begin(), events.end());
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        std::vector<unsigned char> chunk = {'M', 'T', 'r', 'k', 0, 0, static_cast<unsigned char>(body.size() >> 8),
                                            static_cast<unsigned char>(body.size() & 0xFF)};
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    };
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    for (const auto& chunk : {track("Guitar", {0x00, 0xC0, 30, 0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0}),
                              track("Drums", {0x00, 0x99, 36, 100, 0x30, 0x89, 36, 0, 0x00, 0x99, 42, 100, 0x30,
                                              0x89, 42, 0})})
        file.insert(file.end(), chunk.begin(), chunk.end());
    const std::string path = ProgramFile("Songs\\GuitarAndDrums.mid");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    return path;
}

HDDEDATA CALLBACK IgnoreDde(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

// Runs a script in the main program through its DDE service.
bool RunInProgram(const std::string& script)
{
    DWORD dde = 0;
    if (::DdeInitializeA(&dde, IgnoreDde, APPCLASS_STANDARD | APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    HSZ service = ::DdeCreateStringHandleA(dde, "DERIDOD", CP_WINANSI);
    HSZ topic = ::DdeCreateStringHandleA(dde, "System", CP_WINANSI);
    HCONV conversation = ::DdeConnect(dde, service, topic, nullptr);
    HDDEDATA done = nullptr;
    if (conversation)
    {
        DWORD result = 0;
        done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(script.c_str())),
                                      static_cast<DWORD>(script.size() + 1), conversation, nullptr, 0, XTYP_EXECUTE,
                                      20000, &result);
        ::DdeDisconnect(conversation);
    }
    ::DdeFreeStringHandle(dde, topic);
    ::DdeFreeStringHandle(dde, service);
    ::DdeUninitialize(dde);
    return done != nullptr;
}

// A line of another process's list box (wide: across processes the narrow
// form gives only the first character).
std::string ListLine(HWND list, int index)
{
    wchar_t text[256] = L"";
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0 || length >= 256)
        return std::string();
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    char narrow[256] = "";
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// In the running main program, Insert > Bank/Patch Change on the current
// track lists the patches by the names of the track's instrument.
TEST(UserRun, TheBankPatchDialogNamesTheSoundsOfTheTracksChannel)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";
    const std::string song = WriteGuitarAndDrums();
    FolderProgram main;
    HWND frame = main.StartMainProgram(song);
    ASSERT_NE(nullptr, frame) << main.BoxesSeen();

    // The program answers scripts once its start-up is over, which can come
    // after its track view shows.
    ASSERT_TRUE(main.AnswerUntil([](const ProgramWindows&) { return RunInProgram("(SetCurrentTrack 0)"); }))
        << main.BoxesSeen();

    // Each track made current in turn; the dialog names the channel it is
    // for and lists the patches of that channel's instrument.
    std::vector<std::string> channelsSeen;
    // What each track's turn met, shown when a channel is missing.
    std::string turns;
    for (int number = 0; number < 4; ++number)
    {
        turns += "[track " + std::to_string(number) + ": ";
        if (!RunInProgram("(SetCurrentTrack " + std::to_string(number) + ")"))
        {
            turns += "the script did not run] ";
            continue;
        }
        ::PostMessageA(frame, WM_COMMAND, CMD_INSERT_BANK_PATCH, 0);
        HWND dialog = nullptr;
        const DWORD begin = ::GetTickCount();
        while (!dialog && ::GetTickCount() - begin < 20000)
        {
            for (HWND box : FindProgramWindows(main.Id()).dialogs)
                if (::GetDlgItem(box, 703))
                    dialog = box;
            ::Sleep(50);
        }
        if (!dialog)
        {
            turns += "no dialog] ";
            continue;
        }
        char channel[16] = "";
        ::GetDlgItemTextA(dialog, 4117, channel, sizeof channel);
        HWND list = ::GetDlgItem(dialog, 703);
        const std::string first = ListLine(list, 0), ninth = ListLine(list, 8), thirty = ListLine(list, 30);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        main.AnswerUntil([](const ProgramWindows&) { return true; });
        channelsSeen.push_back(channel);
        turns += std::string("channel ") + channel + "] ";
        if (std::string(channel) == "1")
        {
            EXPECT_EQ("Acoustic Grand Piano", first);
            EXPECT_EQ("Distortion Guitar", thirty);
        }
        else if (std::string(channel) == "10")
        {
            EXPECT_EQ("Standard Set", first);
            EXPECT_EQ("Room Set", ninth);
        }
    }
    EXPECT_NE(channelsSeen.end(), std::find(channelsSeen.begin(), channelsSeen.end(), "1")) << turns;
    EXPECT_NE(channelsSeen.end(), std::find(channelsSeen.begin(), channelsSeen.end(), "10")) << turns;
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, main.WaitForExit()) << main.BoxesSeen();
    ::DeleteFileA(song.c_str());
}

} // namespace
