#include "src32/wnx/shell/nxinit/DialogToolkit.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/ColorSettings.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/MarkerPick.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/Wallpaper.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// The product key, opened afresh for each use and kept open until the
// next; in safe mode it stays closed and the colour settings read as their
// defaults.
HKEY productKey()
{
    static std::unique_ptr<CRegKey> key;
    key.reset(new CRegKey("", CRegKey::Write, CRegKey::User));
    return *key;
}

// The track lists of field dialogs show the current song's track names.
bool trackName(int number, char* text, int size)
{
    CTrack* track = nullptr;
    if (!CurrentSeq || !CurrentSeq->GetTracks()->Lookup(number, &track) || !track)
        return false;
    const char* name = track->GetName();
    ::lstrcpynA(text, name ? name : "", size);
    return true;
}

// The active selection's range, brought up to date first (the control bar
// and the field dialogs' selection keys show it).
bool selectionTimes(long* from, long* thru)
{
    CTrkEvtSelection* sel = GetActiveSelection();
    if (!sel)
        return false;
    sel->RecomputeIfDirty();
    *from = sel->GetFrom();
    *thru = sel->GetThru();
    return true;
}

} // namespace

void InitDialogToolkit()
{
    SetControlResourceModule(g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr));
    ShellHooks& hooks = GetShellHooks();
    hooks.uiFont = UiFont;
    hooks.uiItalicFont = UiItalicFont;
    hooks.aveCharWidth = AveCharWidth;
    hooks.lineHeight = LineHeight;
    hooks.palette = HalftonePalette;
    hooks.errorBoxId = [](HWND, int id) { ErrorBoxId(static_cast<UINT>(id)); };
    hooks.errorBox = [](HWND, const char* text) { ErrorBox(text); };
    hooks.getHelpContext = [] { return static_cast<int>(HelpContext); };
    hooks.setHelpContext = [](int context) { HelpContext = static_cast<unsigned long>(context); };
    hooks.frameWindow = [] { return FrameWindow; };
    hooks.mdiClient = [] { return MdiClientWindow; };
    hooks.updateAllViews = [](int hint, long value) { UpdateAllViews(nullptr, static_cast<unsigned>(hint), value); };
    hooks.lastEventTime = [] { return CurrentSeq ? CurrentSeq->GetLastEventStartTime() : 0L; };
    hooks.currentSong = [] { return CurrentSeq; };
    hooks.trackName = trackName;
    hooks.selectionTimes = selectionTimes;
    hooks.pickMarkerTime = PickMarkerTime;
    hooks.productKey = productKey;

    InitSemiStatic();
    InitChkBit();
    InitSpinCtrl();
    InitEnvCtl();
    InitColors();
}

void TermDialogToolkit()
{
    TermColors();
    // The fonts and the palette are deleted with the program's GDI objects.
    ShellHooks& hooks = GetShellHooks();
    hooks.uiFont = hooks.uiItalicFont = nullptr;
    hooks.palette = nullptr;
}

void SelectWallpaper()
{
    CRegKey key("", CRegKey::Read, CRegKey::User);
    char path[MAX_PATH] = "";
    key.GetString("Wallpaper", "", path, sizeof path);
    if (path[0])
        SetWallpaper(WallpaperFile, path);
    else
        SetWallpaper(WallpaperBuiltIn, nullptr);
}
