/*
 * Brings the program up from its command line to a shown frame with a song, and winds it down at
 * the end. InitApplication is one ordered run: options, settings, splash, frame, then the tables
 * and menus, and last the song and the windows that wait for the user. When the frame, the view
 * registry or the accelerator tables fail, it closes the splash and returns 0. The show command is
 * carried through the whole start and decides which optional windows appear. TermApplication
 * stores the frame's placement for the next start to load.
 */
#include "src32/wnx/shell/nxinit/Application.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/RecentFiles.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/DialogToolkit.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/StartOptions.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/nxinit/WindowPlacement.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/ports/FirstRunPortSetup.h"
#include "src32/wnx/shell/ports/MidiPortsDialog.h"
#include "src32/wnx/shell/startup/QuickStart.h"
#include "src32/wnx/shell/startup/Splash.h"
#include "src32/wnx/shell/tips/TipOfTheDay.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

int (*FirstRunPortSetupStep)() = FirstRunPortSetup;
void (*MissingPortsStep)() = AskForMissingPorts;

namespace {

const char kMainWindow[] = "Main Window";

void reportUnknownOptions(const StartOptions& options)
{
    // The resource text serves as the printf format and receives the letter as its one argument,
    // so a translation has to keep exactly one character placeholder. Each unknown letter gets its
    // own box.
    const std::string format = LoadProgramString(IDS_UNKNOWN_OPTION);
    for (char letter : options.unknown)
    {
        char text[256];
        std::snprintf(text, sizeof text, format.c_str(), letter);
        ErrorBox(text);
    }
}

} // namespace

int InitApplication(const char* commandLine, int showCommand)
{
    const StartOptions options = ParseStartOptions(commandLine, LoadProgramString(IDS_OPTION_PLAY).c_str(),
                                                   LoadProgramString(IDS_OPTION_ICON).c_str());
    // This replaces the caller's show command, and the tests against SW_SHOWMINNOACTIVE below then
    // also leave out the splash, the saved placement, the control bar and the tips.
    if (options.minimised)
        showCommand = SW_SHOWMINNOACTIVE;
    reportUnknownOptions(options);

    ReadScreenSize();
    // Read ahead of the splash, whose delay comes from these settings; a delay of 0 shows none.
    ReadRegistryStartSettings(&Settings);
    DosViewKeys = Settings.dosViewKeys;
    if (Settings.splashDelay && showCommand != SW_SHOWMINNOACTIVE)
        ShowSplash(Settings.splashDelay);

    // Runs after the splash decision, so nothing read here changes whether this start shows one.
    ReadIniStartSettings(&Settings);

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    InitDialogToolkit();

    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The work area is the default rectangle: left 0, top 0, right 1920 and bottom 1040 give a
    // frame of 1920 by 1040.
    int x = work.left, y = work.top, width = work.right - work.left, height = work.bottom - work.top;
    // A start that is to be minimised or maximised keeps its show command. Otherwise the saved
    // placement may replace the show command along with the rectangle, and the later tests see the
    // replaced value.
    if (showCommand != SW_SHOWMINNOACTIVE && showCommand != SW_SHOWMAXIMIZED)
        LoadWindowPlacement(kMainWindow, &showCommand, &x, &y, &width, &height);

    if (!CreateFrameWindow(showCommand, x, y, width, height))
    {
        CloseSplash(1);
        return 0;
    }
    if (!StartViewRegistry())
    {
        CloseSplash(1);
        return 0;
    }
    // The plug-in menu is built from the filters found now; without an
    // Edit > Audio menu the frame goes on without it.
    BuildPlugInMenu();
    SetInstrumentTreeDialog(RunInstrumentTreeDialog);
    if (!LoadAcceleratorTables(g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr)))
    {
        CloseSplash(1);
        return 0;
    }
    ResetEventFilters(-1, 1);

    static const char* const kFormats[] = {"CF_NORVANTA_40", "CF_VLWSEQ", "Standard MIDI File",
                                           "CF_NorvantaPanorix"};
    // The index in ClipboardFormats follows the order of kFormats, so the names, their order and
    // the count of 4 change together with the code that reads the array.
    for (int i = 0; i < 4; ++i)
        ClipboardFormats[i] = ::RegisterClipboardFormatA(kFormats[i]);

    // A failure here is reported but does not end the start.
    if (!SeqReadInstrumentFile(ProgramFile("MASTER.INS").c_str()))
        ErrorBoxId(IDS_MASTER_INS_FAILED);
    CTheInstrMap::ReadFile(ProgramFile("INSTRMAP.INI").c_str());

    RebuildRecentFilesMenu();
    ::ShowWindow(FrameWindow, showCommand);
    ::UpdateWindow(FrameWindow);
    LoadTransportSettings();
    LoadRecordOptions();
    if (showCommand != SW_SHOWMINNOACTIVE)
        ShowControlBar();
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIICONARRANGE, 0, 0);

    // The splash goes before the steps below, which may put up windows that wait for an answer.
    CloseSplash(0);
    if (FirstRunPortSetupStep)
        FirstRunPortSetupStep();

    bool opened = false;
    if (!options.file.empty())
    {
        // Played from the command line, the song closes the program when
        // its playback ends.
        if (options.play)
            g_bPlayAndExit = 1;
        // The play-and-exit flag is already set while the file opens and is withdrawn if that
        // fails. The play command is posted, not sent, so it waits in the queue until messages are
        // dispatched again.
        opened = OpenFileCommand(options.file.c_str());
        if (opened && options.play)
            ::PostMessageA(FrameWindow, WM_COMMAND, CMD_PLAY, 0);
        else
            g_bPlayAndExit = 0;
    }
    else
        NewSongFromTemplate(LoadProgramString(IDS_TEMPLATE_NORMAL).c_str());

    // A start that plays a file skips these windows, since they would hold up the playback. A file
    // that failed to open leaves opened false, so the tip and the quick start still appear.
    if (!options.play)
    {
        if (MissingPortsStep)
            MissingPortsStep();
        if (!opened && showCommand != SW_SHOWMINNOACTIVE)
        {
            ShowTipOfTheDay(0);
            OpenQuickStart(0);
        }
    }
    return 1;
}

// Reads the placement while the frame window still exists. A minimised frame is not saved, so the
// earlier stored placement stays in force for the next start.
void TermApplication()
{
    TerminateViewRegistry();
    ClearUndoHistory();
    TermDialogToolkit();
    if (FrameWindow && !::IsIconic(FrameWindow))
    {
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement needs the length filled in beforehand.
        placement.length = sizeof placement;
        if (::GetWindowPlacement(FrameWindow, &placement))
            SaveWindowPlacement(kMainWindow, placement);
    }
    ReleasePlugInSupport();
    FreePrinterSettings();
}
