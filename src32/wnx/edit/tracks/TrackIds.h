// Control and string ids of the Track menu's commands: Clone, Sort and the
// property prompts.
#pragma once

// Messages.
#define IDS_CLONE_TO_OCCUPIED_TRACK 20
#define IDS_UNDO_CLONE_TRACK 3850

// The "Clone" dialog.
#define IDC_CLONE_EVENTS 2064
#define IDC_CLONE_PARAMETERS 2065
#define IDC_CLONE_TO_TRACK 2066

// The "TrackSort" dialog: the keys and the two orders.
#define IDC_SORT_NAME 900
#define IDC_SORT_MUTED 901
#define IDC_SORT_ARCHIVED 902
#define IDC_SORT_SELECTED 903
#define IDC_SORT_SIZE 904
#define IDC_SORT_PORT 905
#define IDC_SORT_CHANNEL 906
#define IDC_SORT_DESCENDING 910
#define IDC_SORT_ASCENDING 911

// The "TRACK_PORT" dialog and the texts before its port names.
#define IDC_TRACK_PORT_LIST 4116
#define IDS_PORT_AUDIO_PREFIX 1488
#define IDS_PORT_MIDI_PREFIX 1489

// The labels of the property prompts.
#define IDS_PROMPT_KEY_PLUS 10
#define IDS_PROMPT_VEL_PLUS 11
#define IDS_PROMPT_TIME_PLUS 12
#define IDS_PROMPT_CHANNEL 14
#define IDS_PROMPT_PATCH 15
#define IDS_PROMPT_VOLUME 16
#define IDS_PROMPT_PAN 17
#define IDS_PROMPT_TRACK_NAME 22
#define IDS_PROMPT_BANK 80
