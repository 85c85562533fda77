// What the audio view's picture cache reads of a clip: its body's identity
// and reference count, its length, raw samples and overview pictures. The
// view hands in clips of the audio engine; tests hand in clips of their own
// that fail or stay pending on demand.
#pragma once

#include <cstdint>

class CAudEvent;
class CFileRef;

struct WaveClipSource
{
    virtual ~WaveClipSource() = default;
    // The shared body: clips that share one share a cached picture.
    virtual const void* Body() const = 0;
    virtual long RefCount() const = 0;
    virtual long Duration() const = 0;
    virtual bool ReadSamples(long from, long to, int16_t* buffer) const = 0;
    // count (minimum, maximum) columns over from..to-1; false on failure.
    // *pending gets a picture still being rendered (then the columns are
    // not complete).
    virtual bool ReadPicture(long from, long to, uint32_t* columns, long count, CFileRef** pending) const = 0;
};

// A clip of the audio engine.
class EngineClipSource : public WaveClipSource
{
public:
    explicit EngineClipSource(const CAudEvent* clip) : m_clip(clip) {}
    const void* Body() const override;
    long RefCount() const override;
    long Duration() const override;
    bool ReadSamples(long from, long to, int16_t* buffer) const override;
    bool ReadPicture(long from, long to, uint32_t* columns, long count, CFileRef** pending) const override;

private:
    const CAudEvent* m_clip;
};
