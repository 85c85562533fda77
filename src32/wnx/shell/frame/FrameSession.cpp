#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/FrameSession.h"

#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/frame/FullFrame.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/print/PrintingDialog.h"
#include "src32/wnx/shell/program/EngineServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

std::string (*CurrentSongPath)() = [] { return IsSongUntitled() ? std::string() : std::string(GetSongFileName(0)); };

namespace {

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const char kRunOnceValue[] = "Norvanta Zelta Brix";

bool everyViewAgrees()
{
    if (!MdiClientWindow)
        return true;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (!::SendMessageA(child, WM_QUERYENDSESSION, 0, 0))
            return false;
    return true;
}

} // namespace

bool FrameMayClose()
{
    // A print job handles the program's messages between its pages: a
    // close that reaches the frame then is refused until the job has ended.
    return !g_bPlaying && !PrintJobRunning() && !FullFrameActive && !IsStatusCancelMode() && QuerySaveChanges() &&
           everyViewAgrees();
}

bool FrameMayEndSession()
{
    return !g_bPlaying && QuerySaveChanges() && everyViewAgrees();
}

// Windows splits the RunOnce line at blanks, so a path with a blank in it
// is quoted; the start-up parser takes quoted arguments whole.
static std::string QuotedIfBlank(const std::string& path)
{
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

std::string RestartCommandLine()
{
    std::string line = QuotedIfBlank(ProgramPath());
    const std::string song = CurrentSongPath ? CurrentSongPath() : std::string();
    if (!song.empty())
        line += " " + QuotedIfBlank(song);
    return line;
}

void OnFrameEndSession(bool ending)
{
    if (!ending)
        return;
    StopPlayback();
    CloseProgramEngine();
    const std::string line = RestartCommandLine();
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kRunOnceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key, kRunOnceValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                     static_cast<DWORD>(line.size() + 1));
    ::RegCloseKey(key);
}
