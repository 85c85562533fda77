// Control ids of the "Marker" dialog and the help context it runs under.
#pragma once

#define IDC_MARKER_NAME 702
#define IDC_MARKER_LOCK 5136
// The time edit is the field dialogs' single-time control (32535).
#define IDC_MARKER_TIME 32535
// Help in the dialog opens the Markers view's topic, whatever view opened it.
#define HELP_MARKER_DIALOG 308

// The marker view's strings.
#define IDS_MARKERVIEW_ADD 937
#define IDS_MARKERVIEW_DELETE 938
#define IDS_MARKERVIEW_CHANGE 939
#define IDS_MARKERVIEW_LOCKED 1686
#define IDS_MARKERVIEW_HEAD_SMPTE 1352
#define IDS_MARKERVIEW_HEAD_LOCK 1353
#define IDS_MARKERVIEW_HEAD_MBT 1354
#define IDS_MARKERVIEW_HEAD_NAME 1355
#define IDS_MARKERVIEW_PRINT_FACE 1318
#define IDS_MARKERVIEW_PRINT_MBT 1320
#define IDS_MARKERVIEW_PRINT_TITLE 1703

// The marker view's child controls (their row in the view's table).
#define IDC_MARKERVIEW_LIST 0
#define IDC_MARKERVIEW_ADD 1
#define IDC_MARKERVIEW_DELETE 2
#define IDC_MARKERVIEW_CHANGE 3
#define IDC_MARKERVIEW_LOCKED 4
