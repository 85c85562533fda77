// The track view's cache of whole-clip waveform pictures: 32 slots keyed by
// the clip's shared audio body and the pixel width the picture was made
// for, each at most one screen wide, plus a scratch entry for the visible
// part of clips wider than the screen. Pictures are (minimum, maximum)
// pairs of 16-bit sample values, one pair per pixel column. No windows.
#pragma once

#include <cstdint>

// What the cache needs of an audio event; the track view adapts CAudEvent.
class IClipWaveSource
{
public:
    virtual ~IClipWaveSource() = default;
    // Identity of the shared body; 0 for none.
    virtual const void* Body() const = 0;
    virtual long Duration() const = 0;
    // Number of clip handles sharing the body now.
    virtual long Sharers() const = 0;
    // count (min, max) pairs of samples from..end-1 into pairs; 0 on
    // failure. *pending is set to a handle when the overview is still
    // being computed.
    virtual int Picture(long from, long end, int16_t* pairs, long count, void** pending) const = 0;
};

class ClipWavePictureCache
{
public:
    enum { kSlots = 32 };

    ClipWavePictureCache() = default;
    ~ClipWavePictureCache() { Free(); }
    ClipWavePictureCache(const ClipWavePictureCache&) = delete;
    ClipWavePictureCache& operator=(const ClipWavePictureCache&) = delete;

    // Allocates the slots for a screen cxScreen pixels wide; 1, or 0 when
    // memory runs out or the cache was already made.
    int Init(int cxScreen);
    void Free();
    // Forgets every picture (a new song; audio data compacted).
    void Clear();
    // The first pair to draw for the columns of first..end (samples within
    // the event) of an event cxWhole pixels wide shown over cxVisible
    // columns; null when there is no picture now. *pending gets the
    // engine's handle of a picture still being computed.
    const int16_t* GetPicture(const IClipWaveSource& ev, int cxWhole, long first, long end, int cxVisible,
                              void** pending);

    // For tests: the slot holding body at width cx, 0 when none.
    int FindSlot(const void* body, int cx) const;
    long StampAt(int slot) const;

private:
    struct Entry
    {
        const void* key = nullptr;
        int cx = 0;
        long stamp = 0;
        int16_t* samples = nullptr;
    };

    Entry* m_entries = nullptr; // kSlots + 1; 0 is the scratch entry
    int m_cxScreen = 0;
};
