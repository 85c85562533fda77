// Control ids of the staff view's event property dialogs ("NoteParams" is
// the program's shared Note Properties template).
#pragma once

#define IDC_STAFF_EVENT_TEXT 1047
#define IDC_STAFF_EVENT_CRESCENDO 1050
#define IDC_STAFF_EVENT_DIMINUENDO 1051
#define IDC_STAFF_EVENT_LENGTH 515
#define IDC_STAFF_EVENT_CHANNEL 5168
#define IDC_STAFF_EVENT_VALUE 1041
