// String ids of the undo history, its dialog and the names of the undo
// actions.
#pragma once

// The history: menu texts, the dialog's rows and questions.
#define IDS_CONFIRM_NO_UNDO 37
#define IDS_UNDO_PREFIX 1023
#define IDS_UNDO_KEY 1024
#define IDS_REDO_PREFIX 1025
#define IDS_REDO_KEY 1026
#define IDS_UNDO_START_ROW 1117
#define IDS_UNDO_CLEAR_QUESTION 1146

// Names of the actions on events, tempo changes and markers.
#define IDS_UNDO_INSERT_EVENT 1015
#define IDS_UNDO_DELETE_EVENT 1016
#define IDS_UNDO_MODIFY_EVENT 1147
#define IDS_UNDO_ADD_TEMPO 1682
#define IDS_UNDO_MODIFY_TEMPO 1683
#define IDS_UNDO_ADD_MARKER 1522
#define IDS_UNDO_DELETE_MARKER 1685
#define IDS_UNDO_CHANGE_MARKER 1523

// Names of composite and snapshot actions.
#define IDS_UNDO_DRAW_TEMPOS 1019
#define IDS_UNDO_DRAW_VELOCITIES 1021
#define IDS_UNDO_FADER_SNAPSHOT 1022
#define IDS_UNDO_DRAG_MOVE 1031
#define IDS_UNDO_DRAG_COPY 1032
#define IDS_UNDO_INSERT_TRACK 1033
#define IDS_UNDO_DELETE_TRACK 1034
#define IDS_UNDO_DRAW_AUDIO_VOLUME 1460
#define IDS_UNDO_SPLIT_CLIPS 1497
#define IDS_UNDO_COMBINE_CLIPS 1498
#define IDS_UNDO_CLIP_PROPERTIES 1499
#define IDS_UNDO_CHANGE_METER_KEY 1519
#define IDS_UNDO_RECORDING 1520
#define IDS_UNDO_AUTO_PUNCH 1521
#define IDS_UNDO_STEP_RECORD 1528
#define IDS_UNDO_OVERWRITE 1533

// The history dialog's list and its Clear button; its help context, and
// that of the question whether to go on without undo.
#define IDC_UNDO_LIST 143
#define IDC_UNDO_CLEAR 1000
#define HELP_UNDO_CLEAR 253
#define HELP_CONFIRM_NO_UNDO 1014
