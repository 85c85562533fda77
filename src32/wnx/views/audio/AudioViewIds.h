// Control ids, strings and resources of the audio view and its panes.
#pragma once

// Children of the view window.
enum AudioViewChild
{
    AvZoomOutRows = 0,
    AvZoomInRows = 1,
    AvZoomOutTime = 2,
    AvZoomInTime = 3,
    AvPickTracks = 4,
    AvToolSelect = 5,
    AvToolScissors = 6,
    AvToolLine = 7,
    AvToolScrub = 8,
    AvSnap = 9,
    AvFormatMbt = 10,
    AvFormatSmpte = 11,
    AvFormatSamples = 12,
    AvSnapZero = 14,
    AvRowScroll = 15,
    AvTimeScroll = 16,
    AvHeaders = 17,
    AvRuler = 18,
    AvWavePane = 19,
    AvSizeGrip = 21
};

// The context menu's "Event Properties..." item.
enum
{
    CMD_AUDIO_EVENT_PROPERTIES = 233
};


// Strings the other views' tables already hold (same text).
#define IDS_AV_TIP_ZOOM_OUT_ROWS 1545
#define IDS_AV_TIP_ZOOM_IN_ROWS 1546
#define IDS_AV_TIP_ZOOM_OUT_TIME 1547
#define IDS_AV_TIP_ZOOM_IN_TIME 1548
#define IDS_AV_TIP_SELECT 1550
#define IDS_AV_TIP_SNAP 1554
#define IDS_AV_BUTTON_LINE 1556
#define IDS_AV_BUTTON_SELECT 1559
#define IDS_AV_BIG_MAGNIFIER 1560
#define IDS_AV_SMALL_MAGNIFIER 1561
#define IDS_AV_TIP_LINE 1577
#define IDS_AV_SNAP_TEXT 1791

// The audio view's own strings.
#define IDS_AV_BUTTON_SCRUB 1558
#define IDS_AV_BUTTON_TRKUPDN 1562
#define IDS_AV_BUTTON_SCISSORS 1585
#define IDS_AV_TIP_SCISSORS 1586
#define IDS_AV_TIP_PICK_TRACKS 1618
#define IDS_AV_FORMAT_SMPTE 1702
#define IDS_AV_FORMAT_MBT 1710
#define IDS_AV_FORMAT_SAMPLES 1705
#define IDS_AV_TIP_SCRUB 1706
#define IDS_AV_SNAPZERO_TEXT 1971
#define IDS_AV_TIP_SNAPZERO 1972

// Wave files dropped on the wave pane.
#define IDS_AV_NOT_A_WAVE 1104
#define IDS_AV_NO_TRACK_FOR_RIGHT 1709
#define IDS_AV_SNAP_EVENTS 1517

// The pointer's position read-out.
#define IDS_AV_READOUT_XY 1593
#define IDS_AV_READOUT_X 1594
#define IDS_AV_READOUT_Y 1595
