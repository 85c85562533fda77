// Which audio input records into which track, as the track list's Source
// cells and the Track Properties dialog set it, and the switch of the
// song's clock to the audio clock that recording audio needs.
#pragma once

int RouteInputToTrack(int track, int input);  // input -1 unroutes; returns the track the input fed before, or -1
void SwitchToAudioClock();
// The first audio input that records into track (by input number), or -1.
int GetInputRoutedToTrack(int track);
