// The key and velocity offsets of a track or of MIDI echo applied to a note.
#pragma once

// key + offset, moved back into 0..127 by whole octaves, so the pitch class
// never changes: below 0 to the lowest such key, above 127 to the highest.
inline int OffsetKey(int key, int offset)
{
    const int k = key + offset;
    if (k < 0)
        return ((k % 12) + 12) % 12;
    if (k > 127)
        return 116 + (k - 116) % 12;
    return k;
}

// velocity + offset, held within 1..127; a velocity of 0 (a silent note)
// stays 0, and offset 0 changes nothing.
inline int OffsetVelocity(int velocity, int offset)
{
    if (offset == 0 || velocity == 0)
        return velocity;
    const int v = velocity + offset;
    return v < 1 ? 1 : v > 127 ? 127 : v;
}
