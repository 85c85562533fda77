// Ids of the engine's string table (AudStrings.rc).
#pragma once

// Code and string table meet only through these numbers, so a changed value must change in the
// table too.
#define IDS_AUD_PROCESSING          2
#define IDS_AUD_PREPARING_DISPLAY   3
#define IDS_AUD_LOADING             4
#define IDS_AUD_WRITING_COMPACTED   5
#define IDS_AUD_UPDATING_EVENTS     6
// AudUserConfigure shows this when Configure returns 0 and no wave device is held.
#define IDS_AUD_RESTART_NEEDED      7
#define IDS_AUD_SETTINGS_CAPTION    8

#define IDS_AUD_FAULT_CODE          27
#define IDS_AUD_FAULT_ADDRESS       28
#define IDS_AUD_FAULT_UNSTABLE      29
#define IDS_AUD_FAULT_ACCESS        30
#define IDS_AUD_FAULT_UNKNOWN       49
#define IDS_AUD_FAULT_CHOICE        50
#define IDS_AUD_FAULT_CAPTION       51
