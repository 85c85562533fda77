// A pause of the current song's playback around an edit, taken only when
// the edit needs it (an audio clip or the tempo map changes under the play
// thread). Hints sent under it reach the views while the pause holds.
#pragma once

#include <optional>

#include "seqeng/realtime/transport/Pauser.h"

class CPlaybackPause
{
public:
    explicit CPlaybackPause(bool needed);

private:
    std::optional<CPauser> m_pauser;
};
