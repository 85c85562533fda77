// Control ids of the MIDI ports dialog, its two warnings and the instrument
// assignment dialog (the dialogs themselves are named by text).
#pragma once

#define IDC_PORTS_INPUTS 143
#define IDC_PORTS_OUTPUTS 144
#define IDC_PORTS_MOVE_TO_TOP 1000

#define IDC_ASSIGN_DEFINE 711
#define IDC_ASSIGN_PORTS 712
#define IDC_ASSIGN_INSTRUMENTS 713
#define IDC_ASSIGN_SAVE 714

#define HELP_MIDI_PORTS 411
#define HELP_INSTRUMENTS 416

#define IDS_CLOSE_BUTTON 1063
