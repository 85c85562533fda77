// What sending events asks of the transport: its play song and whether it
// is playing. The transport answers through the two queries it registers
// when the engine opens; until then there is no play song and nothing plays.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CSeq;

class SEQENG_API SendPlayState
{
public:
    typedef CSeq* (*PlaySongQuery)();
    typedef BOOL (*IsPlayingQuery)();

    // Null queries answer "no play song" and "not playing".
    static void SetQueries(PlaySongQuery playSong, IsPlayingQuery isPlaying);
    static CSeq* GetPlaySong();
    static BOOL IsPlaying();
};
