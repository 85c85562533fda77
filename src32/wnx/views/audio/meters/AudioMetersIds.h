// Ids of the audio meters view: its controls and strings.
#pragma once

// Controls.
#define IDC_AM_CLOSE 1
#define IDC_AM_TEST 100
#define IDC_AM_DISK_BAR 101
#define IDC_AM_DISK_TEXT 102
#define IDC_AM_SHOW_OUTPUTS 103
#define IDC_AM_BAR_FIRST 200   // 200 + channel
#define IDC_AM_READOUT_FIRST 300 // 300 + channel

// Strings.
#define IDS_AM_SHOW_OUTPUTS 3220
#define IDS_AM_TEST 3221
#define IDS_AM_STOP 3222
#define IDS_AM_CLOSE 3223
#define IDS_AM_DISK_SPACE 3224
#define IDS_AM_TITLE_TEST 3225
#define IDS_AM_TITLE_INPUT 3226
#define IDS_AM_TITLE_OUTPUT 3227
#define IDS_AM_TITLE 3228
