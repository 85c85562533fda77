// File > Utilities > Clean Audio Disk: the dialog "CleanAudioDisk" that
// finds the engine's wave files in the audio data folder that no work file
// on the computer refers to any more, plays them through MCI and deletes
// them through the audio engine's file system.
#pragma once

// The frame's handler: runs the dialog modally over the frame. Nonzero
// unless the dialog could not be made.
int CleanAudioDiskDialog();
