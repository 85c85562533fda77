/*
 * Takes over the settings of another installation. MigrateIniSettings copies its INI and
 * instrument files over this program's, then MoveIniSettingsToRegistry walks the kMoved table and
 * has MoveSetting carry each value it finds from the INI file to the user's registry key. The
 * steps depend on their order: this program's audio driver entry is saved before the INI file is
 * replaced and put back after it, and the move to the registry comes last because it works on the
 * copied file.
 */
#include "src32/wnx/shell/migration/IniMigration.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/migration/MigrationIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "util/module/BackupFile.h"

namespace {

const char kMainSection[] = "Deridod";

// The table of settings, in the order they move. A null key ends a
// section's run and, where marked, deletes the whole section after it.
const MovedSetting kMoved[] = {
    {"Deridod", "RememberWindows", false},
    {"Deridod", "WinAutoActivate", false},
    {"Deridod", "WinEat1stClick", false},
    {"Deridod", "DosViewKeys", false},
    {"Deridod", "RemoteControl", false},
    {"Deridod", "AutoSaveMinutes", false},
    {"Deridod", "AutoSaveChanges", false},
    {"Deridod", "Wallpaper", true},
    {"Open Views", "Tempo", false},
    {"Open Views", "Meter", false},
    {"Open Views", "Marker", false},
    {"Open Views", "BigTime", false},
    {"Open Views", "Faders", false},
    {"Open Views", "Sysx", false},
    {"Open Views", "PlayList", false},
    {"Open Views", "Qsl", false},
    {"Open Views", "AudioMeters", false},
    {"Recent Files List", "File0", true},
    {"Recent Files List", "File1", true},
    {"Recent Files List", "File2", true},
    {"Recent Files List", "File3", true},
    {"Staff View", "BeamRests", false},
    {"Staff View", "ShowPedalEvents", false},
    {"Staff View", "ShowChordGrids", false},
    {"Staff View", "PointSizeDisplay", false},
    {"Staff View", "RastralSizePrint", false},
    {"Staff View", "SnapTo", false},
    {"Staff View", "Resolution", false},
    {"Staff View", "Fill", false},
    {"Staff View", "Trim", false},
    {"Control Bar", "State", false},
    {"Control Bar", "X", false},
    {"Control Bar", "Y", false},
    {"Play List view", "ShowFullPath", false},
    {"Color Assignments", "Window Background", false},
    {"Color Assignments", "Window Text", false},
    {"Color Assignments", "Rules", false},
    {"Color Assignments", "Major Rules", false},
    {"Color Assignments", "Values", false},
    {"Color Assignments", "Drawing", false},
    {"Color Assignments", "Erasing", false},
    {"Color Assignments", "Event List Note", false},
    {"Color Assignments", "Event List KeyAft", false},
    {"Color Assignments", "Event List Control", false},
    {"Color Assignments", "Event List Patch", false},
    {"Color Assignments", "Event List ChanAft", false},
    {"Color Assignments", "Event List Wheel", false},
    {"Color Assignments", "Event List Sysx", false},
    {"Color Assignments", "Event List Special", false},
    {"Color Assignments", "Note that is on", false},
    {"Color Assignments", "Events", false},
    {"Color Assignments", "Events from inactive Clips", false},
    {"Color Assignments", "Clips playing on MIDI ports", false},
    {"Color Assignments", "Clips playing on Audio ports", false},
    {"Big Time", "FontName", true},
    {"Big Time", "FontSize", false},
    {"Big Time", "FontColor", true},
    {"Big Time", "SMPTE", false},
    {"Controllers View", "Xres", false},
    {"Controllers View", "Control", false},
    {"Lyrics view", "Font1Name", true},
    {"Lyrics view", "Font1Size", false},
    {"Lyrics view", "Font1Weight", false},
    {"Lyrics view", "Font1Italic", false},
    {"Lyrics view", "Font2Name", true},
    {"Lyrics view", "Font2Size", false},
    {"Lyrics view", "Font2Weight", false},
    {"Lyrics view", "Font2Italic", false},
    {"Piano-roll View", "SnapAmount", false},
    {"Piano-roll View", "SnapPPQ", false},
    {"Piano-roll View", "Xres", false},
    {"Piano-roll View", "Yres", false},
    {"Piano-roll View", "VelCY", false},
    {"Piano-roll View", "ScanBack", false},
    {"Track View", "ParamCX", false},
    {"Track View", "VerticalRules", false},
    {"Track View", "DrawClipNames", false},
    {"Track View", "DrawClipContents", false},
    {"Track View", "SetNowOnRightClick", false},
    {"Track View", "ZoomX", false},
    {"Track View", "ZoomY", false},
    {"Track View", "SelectMode", false},
    {"Tempo View", "Xres", false},
    {"Tempo View", "Yres", false},
    {"Audio View", "HUnits", false},
    {"Audio View", "HZoomNumer", false},
    {"Audio View", "HZoomDenom", false},
    {"Audio View", "VZoomNumer", false},
    {"Audio View", "VZoomDenom", false},
    {"Audio View", "SnapNumer", false},
    {"Audio View", "SnapDenom", false},
};
// Taken from the table itself, so a new row is moved without a change elsewhere. It must stand
// next to the other rows of its section, since MoveIniSettingsToRegistry finds a section's end by
// comparing neighbours.
const int kMovedCount = static_cast<int>(sizeof kMoved / sizeof kMoved[0]);

// Sections deleted whole once the named section's keys have moved.
struct DeletedAfter
{
    const char* after;
    const char* deleted;
};
// Each pair takes effect after the last row of its first section. Deleting "Track View" after its
// own rows also clears keys of that section that the table does not list.
const DeletedAfter kDeleted[] = {{"Deridod", "Window Placements"}, {"Track View", "Track View"}};

// The value goes under the user's product key; 1 when it was written.
int WriteValue(const char* section, const char* key, DWORD type, const BYTE* data, DWORD size)
{
    // The main section stands for the product key itself, hence the empty name; another section,
    // such as "Staff View", becomes a subkey of the same name. The comparison ignores case, as INI
    // section names do.
    CRegKey regKey(::lstrcmpiA(section, kMainSection) == 0 ? "" : section, CRegKey::Write, CRegKey::User);
    if (!regKey.IsOpen())
        return 0;
    return ::RegSetValueExA(regKey, key, 0, type, data, size) == ERROR_SUCCESS ? 1 : 0;
}

int MoveSetting(const char* section, const char* key, bool text)
{
    if (!section || !key)
        return 0;
    char value[MAX_PATH] = "";
    GetIniString(section, key, "", value, text ? MAX_PATH : 32);
    // A missing key and an empty value look the same here. Both are left alone, so the move
    // creates no empty registry values.
    if (!value[0])
        return 0;
    int written;
    // The size of a REG_SZ value includes the terminating zero, hence the 1 added to the length.
    if (text)
        written = WriteValue(section, key, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>(std::strlen(value) + 1));
    else
    {
        // Reads decimal digits up to the first other character: "12" gives 12, text without a
        // leading number gives 0, and "-1" is stored as 0xFFFFFFFF.
        const DWORD number = static_cast<DWORD>(std::strtol(value, nullptr, 10));
        written = WriteValue(section, key, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    // A value the registry did not take stays in the INI file.
    if (!written)
        return 0;
    // The null value takes the key out of the INI file. A second run then finds nothing to move
    // and does not overwrite what the registry holds by then.
    PutIniString(section, key, nullptr);
    return 1;
}

void CopyWithBackup(const std::string& from, const std::string& to)
{
    // CopyFileA is told to overwrite its target, so the backup has to be made first, while the old
    // content is still there.
    BackupFile(to.c_str());
    ::CopyFileA(from.c_str(), to.c_str(), FALSE);
}

void TellWhereAudioDataStays(const std::string& chosenFolder, const std::string& programFolder)
{
    // With the same folder on both sides the audio data does not end up apart from the program, so
    // there is nothing to tell. The paths are compared as text, ignoring case.
    if (::lstrcmpiA(chosenFolder.c_str(), programFolder.c_str()) == 0)
        return;
    char dataDir[MAX_PATH] = "";
    ::GetPrivateProfileStringA("Aud", "DataDir", "", dataDir, sizeof dataDir, (chosenFolder + "AUD.INI").c_str());
    if (!dataDir[0])
        return;
    const std::string format = LoadProgramString(IDS_MIGRATE_AUDIO_DATA_KEPT);
    // Room for the format, the folder and the terminating zero. With a format of 40 characters
    // holding one %s and a folder of 12, the buffer has 53 bytes and the text needs 51.
    std::vector<char> text(format.size() + std::strlen(dataDir) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), dataDir);
    ShellMessageBox(nullptr, text.data(), LoadProgramString(IDS_MIGRATE_WIZARD_CAPTION).c_str(),
                    MB_OK | MB_ICONINFORMATION);
}

} // namespace

int MoveIniDwordToRegistry(const char* section, const char* key)
{
    return MoveSetting(section, key, false);
}

int MoveIniStringToRegistry(const char* section, const char* key)
{
    return MoveSetting(section, key, true);
}

int MovedSettingCount()
{
    return kMovedCount;
}

const MovedSetting& MovedSettingAt(int index)
{
    // The index is not checked; it must lie between 0 and MovedSettingCount() - 1.
    return kMoved[index];
}

void MoveIniSettingsToRegistry()
{
    for (int i = 0; i < kMovedCount; ++i)
    {
        const MovedSetting& setting = kMoved[i];
        if (setting.text)
            MoveIniStringToRegistry(setting.section, setting.key);
        else
            MoveIniDwordToRegistry(setting.section, setting.key);
        // A section ends at the table's last row or where the next row names another section.
        // "Wallpaper" is followed by an "Open Views" row, so it closes "Deridod" and "Window
        // Placements" is deleted at that point. Rows of one section set apart would trigger the
        // deletion early, before the later ones were read.
        const bool lastOfSection = i + 1 == kMovedCount || std::strcmp(kMoved[i + 1].section, setting.section) != 0;
        if (!lastOfSection)
            continue;
        for (const DeletedAfter& deleted : kDeleted)
            if (std::strcmp(deleted.after, setting.section) == 0)
                ::WritePrivateProfileStringA(deleted.deleted, nullptr, nullptr, GetIniPath());
    }
}

void MigrateIniSettings(const std::string& chosenFolder, const std::string& programFolder)
{
    // Has to be read before the copy below replaces the file it comes from.
    char audioDriver[MAX_PATH] = "";
    GetIniString(nullptr, "AudExtDLL", "", audioDriver, sizeof audioDriver);

    // The system's cached copy of the INI file is written out before the
    // file is copied and replaced.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, GetIniPath());
    CopyWithBackup(chosenFolder + "NORVZL.INI", GetIniPath());
    // The old installation's driver library is not this program's.
    PutIniString(nullptr, "AudExtDLL", audioDriver);

    for (const char* name : {"MASTER.INS", "VLWSEQ.INI", "INSTRMAP.INI", "AUD.INI"})
        CopyWithBackup(chosenFolder + name, programFolder + name);
    // Looks in the chosen folder's AUD.INI, so the answer does not depend on whether the copy
    // above succeeded.
    TellWhereAudioDataStays(chosenFolder, programFolder);
    for (const char* name : {"AUDMM.INI", "S8.INI"})
        CopyWithBackup(chosenFolder + name, programFolder + name);

    // Run before the copy, this would move the values of the replaced INI file and leave the
    // copied ones behind in the new file.
    MoveIniSettingsToRegistry();
}
