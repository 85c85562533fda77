// String, dialog and control ids of Compact Audio Data and Clean Audio Disk.
#pragma once

#define IDS_AUDIO_NO_UNDO_WARNING 1465
#define IDS_COMPACT_SCANNING_TRACKS 1466
#define IDS_CLEAN_WORK_FILE_UNREADABLE 1500
#define IDS_CLEAN_DELETE_ALL 1501
#define IDS_CLEAN_FILES_FOUND 1529

#define IDC_CLEAN_INTRO 164
#define IDC_CLEAN_WARNING 163
#define IDC_CLEAN_WARNING_TEXT 167
#define IDC_CLEAN_LIST 1002
#define IDC_CLEAN_FIND 1003
#define IDC_CLEAN_PLAY 1004
#define IDC_CLEAN_STATUS 1005
#define IDC_CLEAN_DELETE 1006
#define IDC_CLEAN_DELETE_ALL 1007
#define IDC_CLEAN_HELP 1055

// Help contexts: Clean Audio Disk's, and the save question's.
#define HELP_CLEAN_AUDIO_DISK 119
#define HELP_SAVE_CHANGES 1015
