// Control and string ids of Velocity Scale and Fit to Time, and the
// messages of the timing commands.
#pragma once

#define IDC_VELSCALE_BEGIN 103
#define IDC_VELSCALE_END 104
#define IDC_VELSCALE_PERCENT 1308
#define IDC_FIT_TEMPO_MAP 901
#define IDC_FIT_EVENT_TIMES 902
#define IDC_FIT_STRETCH 128
#define IDC_FIT_FORMAT 4880

#define IDS_INVALID_VALUE 30
#define IDS_REFERENCE_TOO_SHORT 36
#define IDS_REFERENCE_SAME_TICK 38
#define IDS_TEMPO_OUT_OF_RANGE 39
