// Control ids of the "Marker" dialog and the help context it runs under.
#pragma once

#define IDC_MARKER_NAME 702
#define IDC_MARKER_LOCK 5136
// The time edit is the field dialogs' single-time control (32535).
#define IDC_MARKER_TIME 32535
// Help in the dialog opens the Markers view's topic, whatever view opened it.
#define HELP_MARKER_DIALOG 308
