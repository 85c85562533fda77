// The staff views' shared settings: the display flags and sizes of the
// registry key "Staff View" and the values of the program's INI file. They
// are read anew whenever a staff view window is made; the Staff Layout
// dialog writes the three display flags back.
#pragma once

struct StaffLayoutView;

struct StaffViewSettings
{
    bool beamRests = false;          // "BeamRests"
    bool showPedalEvents = true;     // "ShowPedalEvents"
    bool showChordGrids = true;      // "ShowChordGrids"
    int displayPointSize = 26;       // "PointSizeDisplay", 7..128
    int rastralSizePrint = 2;        // "RastralSizePrint", 0..8
    bool printProductLine = false;   // INI "StaffViewPrintDeridodText"
    bool printWindowText = false;    // INI "StaffViewPrintWindowText"
    bool lyricsLeadingHyphen = false; // INI "StaffViewLyricsLeadingHyphen"
    int preScanMeasures = 16;        // INI "StaffViewPreScanMeasures", 1..1024
    int minHiliteDur = 0;            // INI "StaffViewMinHiliteDur", 16 bits
    bool chanSeparateVoices = true;  // INI "StaffViewChanSeparateVoices"
};

// What all staff views use now.
extern StaffViewSettings StaffSettings;

// The values as stored, before they are kept in range.
struct StaffViewStoredSettings
{
    long beamRests = 0;
    long showPedalEvents = 1;
    long showChordGrids = 1;
    long displayPointSize = 26;
    long rastralSizePrint = 2;
    long printProductLine = 0;
    long printWindowText = 0;
    long lyricsLeadingHyphen = 0;
    long preScanMeasures = 16;
    long minHiliteDur = 0;
    long chanSeparateVoices = 1;
};

// Flags become 0 or 1, sizes and counts are kept in their ranges.
StaffViewSettings KeepStaffSettingsInRange(const StaffViewStoredSettings& stored);

// Reads the registry and the INI file into StaffSettings; the rastral size,
// once in range, is written back at once.
void ReadStaffViewSettings();
// Writes "BeamRests", "ShowPedalEvents" and "ShowChordGrids".
void WriteStaffDisplayFlags();
// Copies what the layout engine reads into a view's layout.
void ApplyStaffSettings(StaffLayoutView& layout);
