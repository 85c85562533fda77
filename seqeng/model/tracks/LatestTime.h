// The latest of a time over the elements of a typed container (a track's
// streams, a song's tracks), from 0: how a track and a song find their last
// event and their end.
#pragma once

template <class Container, class Element>
long LatestTime(const Container& elements, long (Element::*time)() const)
{
    long latest = 0;
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const long t = (elements.GetAt(i)->*time)();
        if (t > latest)
            latest = t;
    }
    return latest;
}
