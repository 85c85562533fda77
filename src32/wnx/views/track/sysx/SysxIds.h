// Strings and ids of the system-exclusive bank view and of the sending of
// banks.
#pragma once

// The view's type id, also its help context.
#define CMD_VIEW_SYSX 311

#define IDS_NOT_DURING_PLAYBACK 57
#define IDS_SYSX_ASK_AUTO_SEND 60
#define IDS_SYSX_SEND_PROBLEM 61
#define IDS_SYSX_SEND_BUTTON 923
#define IDS_SYSX_SEND_ALL_BUTTON 924
#define IDS_SYSX_AUTO_BUTTON 927
#define IDS_SYSX_PORT_BUTTON 928
#define IDS_SYSX_DELETE_BUTTON 930
#define IDS_SYSX_BANK_PORT 1110
#define IDS_SYSX_DELETE_BANK 1112
#define IDS_SYSX_SEND_CAPTION 1158
#define IDS_SYSX_SEND_STATUS 1159
#define IDS_SYSX_HEAD_BANK 1163
#define IDS_SYSX_HEAD_NAME 1164
#define IDS_SYSX_HEAD_LENGTH 1165
#define IDS_SYSX_HEAD_AUTO 1166
#define IDS_SYSX_HEAD_PORT 1167
#define IDS_SYSX_EMPTY_BANK 1169
