// The "TRACK_PORT" dialog: one owner-drawn list of every output port, the
// audio outputs (negative numbers) first, each with its kind's picture.
#pragma once

// Shows the dialog with port 0 chosen; true on OK with the chosen port.
bool DoTrackPortDialog(int* port);
// The port a script's argument names: negative values wrap over the audio
// outputs and the others over the MIDI outputs; 0 when there are none of
// that kind.
int WrapScriptPort(long value, int audioPorts, int midiPorts);
