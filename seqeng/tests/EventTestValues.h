// Events and stream contents as the stream, track and song tests build and
// compare them.
#pragma once

#include <vector>

#include "seqeng/model/streams/Stream.h"

namespace TestEvents
{
// A note at an absolute time.
inline CEvent NoteAt(long time, int key = 60)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    e.SetKey(key);
    return e;
}

// The absolute times of a stream's events.
inline std::vector<long> TimesOf(const CStream* s)
{
    std::vector<long> times;
    for (int i = 0; i < s->GetLength(); ++i)
    {
        long t;
        s->GetRefAt(i, &t);
        times.push_back(t);
    }
    return times;
}

inline std::vector<int> KeysOf(const CStream* s)
{
    std::vector<int> keys;
    for (int i = 0; i < s->GetLength(); ++i)
        keys.push_back(s->GetRefAt(i, nullptr).GetKey());
    return keys;
}
}
