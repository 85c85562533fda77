// The highest number of audio tracks that may play at once: the limit the
// host gives when it opens the engine. 2147483647 (INT_MAX) means no limit,
// which is also the value until a limit is set.
#pragma once

#include "seqeng/SeqApi.h"

SEQENG_API int SeqGetMaxPlayingAudioTracks();
SEQENG_API void SeqSetMaxPlayingAudioTracks(int maxTracks);
