// The driver library's module instance, kept by its entry function, and the
// ids of its strings.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#define IDS_MM_LEFT 1
#define IDS_MM_RIGHT 2
#define IDS_MM_MONO 6
#define IDS_MM_TAKE 119

// Strings of the profiler and the settings dialogs.
#define IDS_MM_SIZE_UNITS 4
#define IDS_MM_OFFSET_UNITS 5
#define IDS_MM_PROFILE_TITLE 103
#define IDS_MM_PROFILE_ASK 104
#define IDS_MM_PROFILE_ASK2 105
#define IDS_MM_PROFILE_SHIPPED 106
#define IDS_MM_PROFILE_DONE 107
#define IDS_MM_PROFILE_FAILED 111
#define IDS_MM_PROFILE_FAILED2 112
#define IDS_MM_PROFILE_CANCELLED 113
#define IDS_MM_NONE 114
#define IDS_MM_PROFILE_FIRST 115
#define IDS_MM_PROFILE_FIRST2 116
#define IDS_MM_PROFILE_FIRST3 117
#define IDS_MM_PROFILE_FIRST4 118
#define IDS_MM_RATE 120
#define IDS_MM_PLAY_ITEM 121
#define IDS_MM_RECORD_ITEM 122
#define IDS_MM_PROFILE_SOME_RATES 123
#define IDS_MM_LOW_LATENCY_NOTICE 124
#define IDS_MM_QUEUE_BUFFERS 126
#define IDS_MM_CONFIG_TITLE 127
#define IDS_MM_PLAY_DEVICE 128
#define IDS_MM_RECORD_DEVICE 129

// Dialogs and their controls.
#define IDD_MM_CONFIG 101
#define IDD_MM_ADVANCED 102
#define IDD_MM_PROFILE 104
#define IDD_MM_ADVANCED_SMALL 1048
#define IDI_MM_PROFILE_FIRST 105  // 105..110, the profiler's animation
#define IDC_MM_PROFILE_ICON 1028
#define IDC_MM_PROFILE_DEVICE 1029

HINSTANCE MMGetInstance();
