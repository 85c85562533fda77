// CWrkFile: the song player. Work files, MIDI files and bundles are loaded
// into the program's current song and played by the engine's transport.
#pragma once

#include "playlist/app/media/MediaFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CWrkFile : public CMediaFile
{
public:
    explicit CWrkFile(const char* path);
    int Open() override;
    int Close() override;
    int Play() override;
    int Stop() override;
    int Scan(int percent) override;
    const char* TimeTextAtPercent(int percent) override;
    const char* PositionText(int* percent) override;
    int FindMediaLength() override { return 0; }
    long FindCurrentPosition() override { return 0; }
    long GetLength() override { return 0; }

private:
    const char* timeText(long tick);
    char m_szPath[MAX_PATH];
};

// Replaces the current song by a new empty one (also the transport's play
// song). False when no song could be made.
bool EmptyCurrentSong();
