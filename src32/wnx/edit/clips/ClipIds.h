// Control and string ids of the clip commands' dialogs.
#pragma once

#define IDC_SPLIT_AT_TIME 900
#define IDC_SPLIT_REPEATEDLY 901
#define IDC_SPLIT_AT_MARKERS 902
#define IDC_SPLIT_WHEN_SILENT 903
#define IDC_SPLIT_TIME 117
#define IDC_SPLIT_START_MEASURE 118
#define IDC_SPLIT_EVERY 119
#define IDC_SPLIT_SILENCE 120
#define IDC_UNLINK_NEW_GROUP 900
#define IDC_UNLINK_INDEPENDENT 901
