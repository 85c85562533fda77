/*
 * Serves a clip's columns in one of three ways: raw samples at one or more columns per sample, a
 * fresh picture of the visible range when the whole clip is wider than a buffer, and otherwise an
 * index into a cached whole-clip picture keyed by the clip's body. Allocate must have succeeded
 * before GetPicture is of use. The entries do not record their zoom, so a new ratio from SetRatio
 * has to go with a Clear.
 */
#include "src32/wnx/views/audio/pictures/AudioViewPictureCache.h"

#include <new>

#include "src32/wnx/views/audio/pictures/WaveClipSource.h"
#include "util/module/MulDiv32.h"

bool AudioViewPictureCache::Allocate()
{
    if (!m_entries.empty() || m_capacity <= 0)
        return false;
    try
    {
        // Index 0 is the scratch entry, so cached pictures start at 1 and EntryOf can return 0 for
        // none.
        m_entries.resize(EntryCount + 1);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (Entry& entry : m_entries)
    {
        // The buffer holds capacity columns, or as many 16-bit samples.
        entry.buffer.reset(new (std::nothrow) uint32_t[m_capacity]);
        if (!entry.buffer)
            return false;
    }
    return true;
}

void AudioViewPictureCache::Free()
{
    m_entries.clear();
}

void AudioViewPictureCache::Clear()
{
    for (Entry& entry : m_entries)
    {
        entry.key = nullptr;
        entry.refCount = 0;
    }
}

void AudioViewPictureCache::SetRatio(int num, int den)
{
    m_num = num > 0 ? num : 1;
    m_den = den > 0 ? den : 1;
}

int AudioViewPictureCache::EntryOf(const void* body) const
{
    for (int i = 1; i < static_cast<int>(m_entries.size()); ++i)
        if (body && m_entries[i].key == body)
            return i;
    return 0;
}

const void* AudioViewPictureCache::GetPicture(const WaveClipSource& clip, long from, long to, long columns,
                                              CFileRef** pending)
{
    const long duration = clip.Duration();
    if (duration <= 0 || m_entries.empty())
        return nullptr;
    *pending = nullptr;
    Entry& scratch = m_entries[0];
    if (columns >= to - from)
    {
        // One or more columns per sample: the samples themselves.
        if (to - from > m_capacity)
            return nullptr;
        return clip.ReadSamples(from, to, reinterpret_cast<int16_t*>(scratch.buffer.get())) ? scratch.buffer.get()
                                                                                           : nullptr;
    }
    // The width of the whole clip in columns: at the ratio 1/512, 512000 samples make 1000.
    const long whole = MulDiv32(duration, m_num, m_den);
    if (whole > m_capacity)
    {
        // Too wide to cache: only the visible range, at every paint.
        if (columns > m_capacity)
            return nullptr;
        if (!clip.ReadPicture(from, to, scratch.buffer.get(), columns, pending) || *pending)
            return nullptr;
        return scratch.buffer.get();
    }
    const void* body = clip.Body();
    int chosen = EntryOf(body);
    if (!chosen)
    {
        for (int i = 1; i <= EntryCount && !chosen; ++i)
            if (!m_entries[i].key)
                chosen = i;
        if (!chosen)
        {
            // With no free entry, the one whose body had the fewest references when it was filled
            // gives way; on a tie the lower index goes.
            chosen = 1;
            for (int i = 2; i <= EntryCount; ++i)
                if (m_entries[i].refCount < m_entries[chosen].refCount)
                    chosen = i;
        }
        // The entry is free before its buffer is written: a fill that fails
        // or is pending must not leave the old key over new columns.
        Entry& entry = m_entries[chosen];
        entry.key = nullptr;
        entry.refCount = 0;
        // One column beyond the width, so that an index equal to whole is filled too, as far as
        // the buffer allows.
        long n = whole + 1;
        if (n > m_capacity)
            n = m_capacity;
        // A pending picture leaves the entry free, so the next call asks for it again.
        if (!clip.ReadPicture(0, duration, entry.buffer.get(), n, pending) || *pending)
            return nullptr;
        entry.key = body;
        entry.refCount = clip.RefCount();
    }
    // Cached columns begin at sample 0: at 1/512, sample 51200 is column 100.
    return m_entries[chosen].buffer.get() + MulDiv32(from, m_num, m_den);
}
