// The track view's resource ids: its strings, its two context menus, its
// options dialog and the commands of those menus.
#pragma once

// Commands of the context menus, handled by the frame of the view.
#define CMD_TV_TRACK_PROPERTIES 391
#define CMD_TV_INSERT_TRACK 870
#define CMD_TV_DELETE_TRACK 871
#define CMD_TV_VIEW_OPTIONS 878

// Column headers, by column kind (the Source header has an id of its own).
#define IDS_TV_COL_NUMBER 1240
#define IDS_TV_COL_NAME 1241
#define IDS_TV_COL_STATUS 1242
#define IDS_TV_COL_SOURCE 1243
#define IDS_TV_COL_KEY 1244
#define IDS_TV_COL_VEL 1245
#define IDS_TV_COL_TIME 1246
#define IDS_TV_COL_PORT 1247
#define IDS_TV_COL_CHANNEL 1248
#define IDS_TV_COL_BANK 1249
#define IDS_TV_COL_PATCH 1250
#define IDS_TV_COL_VOLUME 1251
#define IDS_TV_COL_PAN 1252
#define IDS_TV_COL_SIZE 1253
#define IDS_TV_TITLE 1254
#define IDS_TV_ARCHIVED 1263
#define IDS_TV_MUTED 1264
#define IDS_TV_NOT_APPLICABLE 1316
#define IDS_TV_TIP_ZOOM_OUT_VERT 1545
#define IDS_TV_TIP_ZOOM_IN_VERT 1546
#define IDS_TV_TIP_ZOOM_OUT_TIME 1547
#define IDS_TV_TIP_ZOOM_IN_TIME 1548
#define IDS_TV_TIP_SNAP 1554
#define IDS_TV_TOO_MANY_AUDIO 1659
#define IDS_TV_SNAP_TEXT 1791

// The "TRACK_VIEW_OPTIONS" dialog's check boxes.
#define IDC_TVOPT_VERTICAL_RULES 127
#define IDC_TVOPT_CLIP_NAMES 128
#define IDC_TVOPT_CLIP_CONTENTS 129
#define IDC_TVOPT_RIGHT_CLICK_NOW 130
