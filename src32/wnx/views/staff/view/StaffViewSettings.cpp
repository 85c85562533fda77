/*
 * Loads the staff views' shared settings from the registry and the INI file, bounds them, and
 * hands them on. Raw values are gathered first in a stored form, and one function turns that into
 * the usable settings, so the limits sit in one place. The result replaces the global
 * StaffSettings, from which the layout values are copied into each view when asked. A layout
 * therefore keeps its old values until they are applied to it again.
 */
#include "src32/wnx/views/staff/view/StaffViewSettings.h"

#include <algorithm>
#include <cstdint>

#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/views/staff/engine/StaffLayoutView.h"
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"

StaffViewSettings StaffSettings;

namespace {

const char kStaffViewSettingsStaffViewKey[] = "Staff View";

long clampLong(long value, long low, long high)
{
    return std::min(high, std::max(low, value));
}

} // namespace

StaffViewSettings KeepStaffSettingsInRange(const StaffViewStoredSettings& stored)
{
    StaffViewSettings s;
    s.beamRests = stored.beamRests != 0;
    s.showPedalEvents = stored.showPedalEvents != 0;
    s.showChordGrids = stored.showChordGrids != 0;
    // A stored 200 becomes 128 and a stored 3 becomes 7.
    s.displayPointSize = static_cast<int>(clampLong(stored.displayPointSize, 7, 128));
    s.rastralSizePrint = static_cast<int>(clampLong(stored.rastralSizePrint, 0, 8));
    s.printProductLine = stored.printProductLine != 0;
    s.printWindowText = stored.printWindowText != 0;
    s.lyricsLeadingHyphen = stored.lyricsLeadingHyphen != 0;
    // The count is kept in 16 bits before it is bounded.
    s.preScanMeasures = static_cast<int>(clampLong(static_cast<int16_t>(stored.preScanMeasures), 1, 1024));
    // The low 16 bits are kept without any bounding: -1 becomes 65535 and 65536 becomes 0.
    s.minHiliteDur = static_cast<uint16_t>(stored.minHiliteDur);
    s.chanSeparateVoices = stored.chanSeparateVoices != 0;
    return s;
}

void ReadStaffViewSettings()
{
    StaffViewStoredSettings stored;
    {
        CRegKey key(kStaffViewSettingsStaffViewKey, CRegKey::Read, CRegKey::User);
        // Registry DWORDs are read as signed, so that -1 means below range.
        auto dword = [&key](const char* name, long fallback) {
            // A stored 0xFFFFFFFF arrives as -1, so a point size of that value ends at the lower
            // limit of 7, not at the upper one of 128.
            return static_cast<long>(static_cast<int32_t>(key.GetDword(name, static_cast<DWORD>(fallback))));
        };
        stored.beamRests = dword("BeamRests", 0);
        stored.showPedalEvents = dword("ShowPedalEvents", 1);
        stored.showChordGrids = dword("ShowChordGrids", 1);
        stored.displayPointSize = dword("PointSizeDisplay", 26);
        stored.rastralSizePrint = dword("RastralSizePrint", 2);
    }
    stored.printProductLine = GetIniInt(nullptr, "StaffViewPrintDeridodText", 0);
    stored.printWindowText = GetIniInt(nullptr, "StaffViewPrintWindowText", 0);
    stored.lyricsLeadingHyphen = GetIniInt(nullptr, "StaffViewLyricsLeadingHyphen", 0);
    stored.preScanMeasures = GetIniInt(nullptr, "StaffViewPreScanMeasures", 16);
    stored.minHiliteDur = GetIniInt(nullptr, "StaffViewMinHiliteDur", 0);
    stored.chanSeparateVoices = GetIniInt(nullptr, "StaffViewChanSeparateVoices", 1);
    StaffSettings = KeepStaffSettingsInRange(stored);
    // Passes on the bounded size, not the stored one, so it must follow the assignment above.
    SetRastralSizePrint(StaffSettings.rastralSizePrint);
}

// Writes what StaffSettings holds at this moment, so a changed flag must be stored there first.
void WriteStaffDisplayFlags()
{
    CRegKey key(kStaffViewSettingsStaffViewKey, CRegKey::Write, CRegKey::User);
    key.SetDword("BeamRests", StaffSettings.beamRests ? 1 : 0);
    key.SetDword("ShowPedalEvents", StaffSettings.showPedalEvents ? 1 : 0);
    key.SetDword("ShowChordGrids", StaffSettings.showChordGrids ? 1 : 0);
}

void ApplyStaffSettings(StaffLayoutView& layout)
{
    layout.settings.preScanMeasures = StaffSettings.preScanMeasures;
    layout.settings.chanSeparateVoices = StaffSettings.chanSeparateVoices;
    layout.settings.showPedalEvents = StaffSettings.showPedalEvents;
    layout.settings.showChordGrids = StaffSettings.showChordGrids;
}
