// The song whose meter and tempo maps give times their text: the program
// points it at its current song. Without a song (or without maps) times are
// read against default maps: 4/4, 100 BPM, 30 frames per second at the
// default PPQ.
#pragma once

class ISeqTimeHost;
class CMeterMap;
class CTempoMap;

void SetValueSong(ISeqTimeHost* song);
ISeqTimeHost* GetValueSong();

int ValueSongPPQ();
CMeterMap& ValueSongMeterMap();
CTempoMap& ValueSongTempoMap();
