// The event list view's resource ids: its strings, the Pick Tracks button's
// bitmap and the "EVENTKIND" dialog. Ids shared with the track view (the
// bank-select method names, "n/a") come from its headers.
#pragma once

// Kind names.
#define IDS_EV_KIND_NOTE 1300
#define IDS_EV_KIND_KEYAFT 1301
#define IDS_EV_KIND_CONTROL 1302
#define IDS_EV_KIND_PATCH 1303
#define IDS_EV_KIND_CHANAFT 1304
#define IDS_EV_KIND_WHEEL 1305
#define IDS_EV_KIND_SYSXBANK 1306
#define IDS_EV_KIND_TEXT 1357
#define IDS_EV_KIND_LYRIC 1457
#define IDS_EV_KIND_MCICMD 1458
#define IDS_EV_KIND_AUDIO 1459
#define IDS_EV_KIND_EXPRESSION 1477
#define IDS_EV_KIND_HAIRPIN 1478
#define IDS_EV_KIND_CHORD 1479
#define IDS_EV_KIND_SYSXDATA 1688
#define IDS_EV_KIND_RPN 1689
#define IDS_EV_KIND_NRPN 1690

// Column headers.
#define IDS_EV_COL_MARK 1307
#define IDS_EV_COL_TRACK 1308
#define IDS_EV_COL_SMPTE 1309
#define IDS_EV_COL_MBT 1310
#define IDS_EV_COL_CHANNEL 1311
#define IDS_EV_COL_KIND 1312
#define IDS_EV_COL_VALUE2 1313
#define IDS_EV_COL_VALUE3 1314
#define IDS_EV_COL_VALUES 1315

// Cell texts.
#define IDS_EV_CRESCENDO 1480
#define IDS_EV_DECRESCENDO 1481
#define IDS_EV_SAMPLES 1655

// Printing.
#define IDS_EV_PRINT_FONT 1318
#define IDS_EV_PRINT_HEADER 1319
#define IDS_EV_PRINT_MBT 1320

// The frame.
#define IDS_EV_PICK_BUTTON 1562
#define IDS_EV_PICK_TIP 1618
#define IDS_EV_ONE_TRACK 1108

// The right channel of a stereo import has no next track (the last track
// holds the left one).
#define IDS_EV_NO_TRACK_FOR_RIGHT 1694

// The "EVENTKIND" dialog: radio buttons 900 .. 916 in kind-table order.
#define IDC_EVENTKIND_FIRST 900
#define IDC_EVENTKIND_LAST 917
#define HELP_EVENTKIND 1011
