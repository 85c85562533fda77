#pragma once

// Which MIDI input feeds which track while recording, and the switch of the
// song's clock to the audio clock.

int RouteInputToTrack(int track, int input);  // input -1 unroutes; returns the track the input fed before, or -1
void SwitchToAudioClock();
