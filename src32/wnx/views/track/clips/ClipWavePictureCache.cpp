/*
 * Hands out waveform samples, two values per pixel column, from a fixed set of buffers that Init
 * must allocate first. Slots from 1 up keep whole pictures, found again by body and width; slot 0
 * is scratch space for pictures wider than the screen. GetPicture's pointer leads into these
 * buffers, so a later call may overwrite what it shows, and Free ends its life.
 */
#include "src32/wnx/views/track/clips/ClipWavePictureCache.h"

#include <new>

#include "util/module/MulDiv32.h"

int ClipWavePictureCache::Init(int cxScreen)
{
    if (m_entries || cxScreen <= 0)
        return 0;
    Entry* entries = new (std::nothrow) Entry[kSlots + 1];
    if (!entries)
        return 0;
    // The members are set only after all buffers exist; a failure part way releases those made so
    // far.
    for (int i = 0; i <= kSlots; ++i)
    {
        entries[i].samples = new (std::nothrow) int16_t[2 * (cxScreen + 1)]();
        if (!entries[i].samples)
        {
            for (int j = 0; j < i; ++j)
                delete[] entries[j].samples;
            delete[] entries;
            return 0;
        }
    }
    m_entries = entries;
    m_cxScreen = cxScreen;
    return 1;
}

void ClipWavePictureCache::Free()
{
    if (!m_entries)
        return;
    for (int i = 0; i <= kSlots; ++i)
        delete[] m_entries[i].samples;
    delete[] m_entries;
    m_entries = nullptr;
}

void ClipWavePictureCache::Clear()
{
    if (!m_entries)
        return;
    for (int i = 0; i <= kSlots; ++i)
    {
        m_entries[i].key = nullptr;
        m_entries[i].stamp = 0;
    }
}

const int16_t* ClipWavePictureCache::GetPicture(const IClipWaveSource& ev, int cxWhole, long first, long end,
                                                int cxVisible, void** pending)
{
    if (pending)
        *pending = nullptr;
    void* waiting = nullptr;
    const long dur = ev.Duration();
    if (!m_entries || cxVisible > m_cxScreen || cxVisible <= 0 || dur <= 0)
        return nullptr;
    if (cxWhole > m_cxScreen)
    {
        // Too wide for a slot: only the visible part, computed each time.
        const int ok = ev.Picture(first, end, m_entries[0].samples, cxVisible, &waiting);
        if (pending)
            *pending = waiting;
        return ok && !waiting ? m_entries[0].samples : nullptr;
    }
    int hit = 0;
    int freeSlot = 0;
    for (int i = 1; i <= kSlots && !hit; ++i)
    {
        // A null body never matches, so its picture is computed anew on each call.
        if (m_entries[i].key == ev.Body() && m_entries[i].cx == cxWhole && ev.Body())
            hit = i;
        else if (!m_entries[i].key && !freeSlot)
            freeSlot = i;
    }
    if (!hit)
    {
        hit = freeSlot;
        if (!hit)
        {
            // With no slot free, the lowest stamp loses its place. Stamps are sharer counts, not
            // times, and ties go to the lower slot: 3, 1, 1 evicts slot 2.
            hit = 1;
            for (int i = 2; i <= kSlots; ++i)
                if (m_entries[i].stamp < m_entries[hit].stamp)
                    hit = i;
        }
        Entry& entry = m_entries[hit];
        const int ok = ev.Picture(0, dur, entry.samples, cxWhole, &waiting);
        if (pending)
            *pending = waiting;
        if (!ok || waiting)
        {
            // The buffer may already be partly overwritten, so its old key must not match again.
            entry.key = nullptr;
            return nullptr;
        }
        entry.key = ev.Body();
        entry.cx = cxWhole;
        entry.stamp = ev.Sharers();
    }
    // Skips to the visible part: width 200, first 480 and duration 1920 give column 50, hence
    // index 100.
    return m_entries[hit].samples + 2 * MulDiv32(m_entries[hit].cx, first, dur);
}

int ClipWavePictureCache::FindSlot(const void* body, int cx) const
{
    if (!m_entries)
        return 0;
    for (int i = 1; i <= kSlots; ++i)
        if (m_entries[i].key == body && m_entries[i].cx == cx && body)
            return i;
    return 0;
}

long ClipWavePictureCache::StampAt(int slot) const
{
    return m_entries && slot >= 0 && slot <= kSlots ? m_entries[slot].stamp : 0;
}
