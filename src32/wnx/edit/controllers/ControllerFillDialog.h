// The "CONTROL_FILL" dialog: the kind, the number from the instrument's
// name lists, the channel, the begin and end values and the time range.
#pragma once

struct DialogField;
class CTrkEvtSelection;
class CInstrument;

// Runs the dialog over the command's seven fields; true on OK.
bool DoControllerFillDialog(DialogField* fields, int count, CTrkEvtSelection* selection);

// The instrument whose name lists the number box offers: that of the first
// selected track's port and channel, else of the current track, else the
// default instrument.
CInstrument* ControllerFillInstrument(CTrkEvtSelection* selection);
