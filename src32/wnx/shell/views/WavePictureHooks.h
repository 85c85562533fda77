// After the song's audio data were compacted, its clips' audio bodies may
// be new objects at the addresses of old ones: the views that cache
// waveform pictures by body forget them.
#pragma once

// The track view's forgetting of its clips' pictures; null while there is
// no track view.
extern void (*ClearTrackViewPictures)();

// Every cache of waveform pictures that a view keeps is emptied.
void ForgetViewWavePictures();
