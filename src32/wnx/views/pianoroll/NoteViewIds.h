// Resource ids of the piano-roll view: the texts and tool tips of its
// buttons. The zoom, select, draw, erase and line texts and the snap box's
// strings are the program's shared ones (the same numbers as the grid
// and track views use).
#pragma once

#define IDS_NV_TIP_ZOOM_OUT_KEYS 1545
#define IDS_NV_TIP_ZOOM_IN_KEYS 1546
#define IDS_NV_TIP_ZOOM_OUT_TIME 1547
#define IDS_NV_TIP_ZOOM_IN_TIME 1548
#define IDS_NV_TIP_PICK_TRACK 1549
#define IDS_NV_TIP_SELECT 1550
#define IDS_NV_TIP_DRAW 1551
#define IDS_NV_TIP_ERASE 1552
#define IDS_NV_TIP_SCRUB 1553
#define IDS_NV_TIP_SNAP 1554
#define IDS_NV_BUTTON_DRAW 1555
#define IDS_NV_BUTTON_LINE 1556
#define IDS_NV_BUTTON_ERASE 1557
#define IDS_NV_BUTTON_SCRUB 1558
#define IDS_NV_BUTTON_SELECT 1559
#define IDS_NV_BUTTON_BIG_MAGNIFIER 1560
#define IDS_NV_BUTTON_SMALL_MAGNIFIER 1561
#define IDS_NV_BUTTON_PICK_TRACK 1562
#define IDS_NV_TIP_LINE 1577
#define IDS_NV_SNAP_TEXT 1791

// The undo steps of the controller pane's strokes.
#define IDS_NV_UNDO_DRAW_CONTROLLERS 1017
#define IDS_NV_UNDO_ERASE_CONTROLLERS 1018

// The time zoom shown at the right of the ruler's read-out strip.
#define IDS_NV_ZOOM_LABEL 1596
