// Ids of the meter/key view, its strings and the "MeterChange" dialog.
#pragma once

// Strings.
#define IDS_METERVIEW_ADD 933
#define IDS_METERVIEW_DELETE 934
#define IDS_METERVIEW_CONFIRM 935
#define IDS_METERVIEW_CHANGE 936
#define IDS_METERVIEW_ASK_DELETE 1340

// The view's child controls (their row in the view's table).
#define IDC_METERVIEW_LIST 0
#define IDC_METERVIEW_ADD 1
#define IDC_METERVIEW_DELETE 2
#define IDC_METERVIEW_CONFIRM 3
#define IDC_METERVIEW_CHANGE 4

// The "MeterChange" dialog.
#define IDC_METER_BEATS 718
#define IDC_METER_BEAT_VALUE 719
#define IDC_METER_MEASURE 720
#define IDC_METER_KEY 721
#define IDC_METER_MEASURE_LABEL 722
#define IDC_METER_TIP 163

// Help context of the dialog: the Meter/Key view's topic.
#define HELP_METER_DIALOG 307
