// Chasing: before playback starts inside a song, the last patch, wheel,
// controller, RPN and NRPN value (and, for instruments that use notes as
// controllers, the last note) at or before the start on every port and
// channel is sent once, patches first.
#pragma once

#include "seqeng/SeqApi.h"

#include <cstdint>

class CEvent;
class CTrack;
class CPlayingList;
class ICookOutput;

// What an event sets, and at once its place in the sending order; 0 for an
// event that is never chased.
SEQENG_API uint32_t ChaseKey(const CEvent& event, const CTrack& track);

// The streams are positioned at their first event at or after time.
SEQENG_API void ChaseControllers(long time, CPlayingList& list, ICookOutput& output);

// The controllers at tick 0 or earlier of unmuted audio tracks whose
// streams hold audio and start at 0 are sent at once. Returns the list's
// count.
SEQENG_API int SendTimeZeroAudioControllers(CPlayingList& list, ICookOutput& output);
