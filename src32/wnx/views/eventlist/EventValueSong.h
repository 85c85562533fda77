// The song whose maps and ticks per quarter note give the value kinds'
// times and durations their text, for the length of a scope: the event
// list formats and edits its cells against the song its events belong to.
#pragma once

#include "src32/wnx/shell/values/ValueSong.h"

class EventValueSongScope
{
public:
    explicit EventValueSongScope(ISeqTimeHost* song) : m_previous(GetValueSong())
    {
        if (song)
            SetValueSong(song);
    }
    ~EventValueSongScope() { SetValueSong(m_previous); }
    EventValueSongScope(const EventValueSongScope&) = delete;
    EventValueSongScope& operator=(const EventValueSongScope&) = delete;

private:
    ISeqTimeHost* m_previous;
};
