// Ids of the tempo view (its panes, buttons, strings and pictures) and of
// the "Tempo" and "TempoFill" dialogs.
#pragma once

// The dialogs' controls.
#define IDC_TEMPO_VALUE 1552
#define IDC_TEMPO_TAP 289
#define IDC_TEMPO_CHANGE_RECENT 900
#define IDC_TEMPO_INSERT_NEW 901
#define IDC_TEMPO_STRETCH 127
#define IDC_TEMPO_TIP 163
#define IDC_TEMPO_FILL_BEGIN 103
#define IDC_TEMPO_FILL_END 104
#define IDC_TEMPO_FILL_STEP 1552

// Strings: the ruler's hint, the buttons' tool tips and picture names.
#define IDS_GRID_RULER_SELECTS_ALL 1535
#define IDS_GRID_ZOOM_OUT_VERTICAL 1545
#define IDS_GRID_ZOOM_IN_VERTICAL 1546
#define IDS_GRID_ZOOM_OUT_TIME 1547
#define IDS_GRID_ZOOM_IN_TIME 1548
#define IDS_GRID_TIP_SELECT 1550
#define IDS_GRID_TIP_DRAW 1551
#define IDS_GRID_TIP_ERASE 1552
#define IDS_GRID_BUTTON_DRAW 1555
#define IDS_GRID_BUTTON_LINE 1556
#define IDS_GRID_BUTTON_ERASE 1557
#define IDS_GRID_BUTTON_SELECT 1559
#define IDS_GRID_BIG_MAGNIFIER 1560
#define IDS_GRID_SMALL_MAGNIFIER 1561
#define IDS_GRID_TIP_LINE 1577
