/*
 * Fills a StartSettings from the user's registry key and from the INI file, in two separate calls
 * that set different members. Entries that are missing get the defaults given here, and some
 * folders default to a folder read just before, so the order of those lines matters.
 */
#include "src32/wnx/shell/settings/StartSettings.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"

StartSettings Settings;

namespace {

std::string iniText(const char* key, const std::string& defaultText, bool* present = nullptr)
{
    char text[MAX_PATH] = "";
    // A marker default tells a missing key from an empty one.
    static const char kMissing[] = "\x01";
    GetIniString(nullptr, key, kMissing, text, sizeof text);
    // An entry that is present but empty also yields defaultText; only the present flag tells the
    // two cases apart.
    const bool missing = std::string(text) == kMissing;
    if (present)
        *present = !missing;
    return missing || !text[0] ? defaultText : std::string(text);
}

std::string withoutTrailingSlash(std::string folder)
{
    // A root such as "C:\" is three characters long and keeps its backslash, since "C:" alone
    // means the current folder of that drive.
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

void ReadRegistryStartSettings(StartSettings* s)
{
    CRegKey key("", CRegKey::Read, CRegKey::User);
    s->splashDelay = key.GetDword("SplashDelay", 1000);
    s->winAutoActivate = static_cast<int>(key.GetDword("WinAutoActivate", 0));
    s->winEat1stClick = static_cast<int>(key.GetDword("WinEat1stClick", 1));
    s->dosViewKeys = static_cast<int>(key.GetDword("DosViewKeys", 0));
    s->toolTips = static_cast<int>(key.GetDword("ToolTips", 1));
}

void ReadIniStartSettings(StartSettings* s)
{
    const std::string program = withoutTrailingSlash(ProgramFolder());
    int octave = GetIniInt(nullptr, "BaseOctave", 0);
    // Keeps the octave within -8 to 89: 200 becomes 89 and -20 becomes -8.
    if (octave > 88)
        octave = 89;
    if (octave < -7)
        octave = -8;
    s->baseOctave = octave;
    s->rpnMsbLsb = GetIniInt(nullptr, "RPN_MSB_LSB", 0);
    s->rewindAtEnd = GetIniInt(nullptr, "RewindAtEnd", 1);
    s->askSysxAutoSend = GetIniInt(nullptr, "AskSysxAutoSend", 0);
    s->postRedraws = GetIniInt(nullptr, "PostRedraws", 1);
    s->soundOnSound = GetIniInt(nullptr, "SoundOnSound", 1);
    s->cachePatches = GetIniInt(nullptr, "CachePatches", 1);
    // Read before the layout and Panorix folders, which take it as their default.
    s->workFileDir = iniText("WorkFileDir", program);
    s->layoutFileDir = iniText("LayoutFileDir", s->workFileDir);
    s->panorixFileDir = iniText("PanorixFileDir", s->workFileDir);
    s->qslFileDir = iniText("QSLFileDir", program);
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    bool wavePresent = false;
    s->waveFileDir = iniText("WaveFileDir", windows, &wavePresent);
    char waveText[MAX_PATH] = "";
    GetIniString(nullptr, "WaveFileDir", "", waveText, sizeof waveText);
    // Three cases: a missing entry gives the Windows folder, an empty one the program's folder,
    // any other its own text. iniText returns the default for the first two, hence the flag and
    // the second read.
    if (wavePresent && !waveText[0])
        s->waveFileDir = program;
    s->helpFile = ProgramFile("NORVZL.HLP");
}
