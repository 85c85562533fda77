/*
 * Holds two registered function pointers and forwards each question to its own, answering null or
 * FALSE itself while that pointer is null.
 */
#include "seqeng/realtime/send/PlayState.h"

namespace
{
SendPlayState::PlaySongQuery s_playSong = nullptr;
SendPlayState::IsPlayingQuery s_isPlaying = nullptr;
}

void SendPlayState::SetQueries(PlaySongQuery playSong, IsPlayingQuery isPlaying)
{
    s_playSong = playSong;
    s_isPlaying = isPlaying;
}

CSeq* SendPlayState::GetPlaySong()
{
    return s_playSong ? s_playSong() : nullptr;
}

BOOL SendPlayState::IsPlaying()
{
    return s_isPlaying ? s_isPlaying() : FALSE;
}
