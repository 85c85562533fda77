// The audio view's cache of whole-clip overview pictures at the view's
// current time zoom, 16 entries of one screen width of columns each, and a
// scratch entry for raw samples and for clips too wide to cache. A clip's
// picture is computed once per zoom and then only indexed, so scrolling
// redraws a cached clip without reading audio.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CFileRef;
struct WaveClipSource;

class AudioViewPictureCache
{
public:
    enum
    {
        EntryCount = 16
    };

    // capacity: columns per buffer (the screen's width + 1).
    explicit AudioViewPictureCache(long capacity) : m_capacity(capacity) {}
    AudioViewPictureCache(const AudioViewPictureCache&) = delete;
    AudioViewPictureCache& operator=(const AudioViewPictureCache&) = delete;

    // Once: the entries and their buffers; false when they already exist or
    // memory runs out.
    bool Allocate();
    void Free();
    // Forgets every picture; the buffers stay.
    void Clear();
    // The zoom the pictures are made at: pixels per samples.
    void SetRatio(int num, int den);

    // The columns (or, with at least one column per sample, the raw
    // samples) of from..to-1 of the clip, or null. The pointer stays valid
    // until the next call. *pending gets a picture the engine still renders.
    const void* GetPicture(const WaveClipSource& clip, long from, long to, long columns, CFileRef** pending);

    long Capacity() const { return m_capacity; }
    bool IsAllocated() const { return !m_entries.empty(); }
    // The entry (1..16) holding the body's picture, 0 when none.
    int EntryOf(const void* body) const;
    long RecordedRefCount(int entry) const { return m_entries[entry].refCount; }

private:
    struct Entry
    {
        const void* key = nullptr;
        long refCount = 0;
        std::unique_ptr<uint32_t[]> buffer;
    };

    long m_capacity;
    int m_num = 1;
    int m_den = 512;
    std::vector<Entry> m_entries;
};
