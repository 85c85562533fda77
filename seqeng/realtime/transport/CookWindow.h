// The entries of one play-buffer window in the order they play. Cooking
// gathers them stream by stream, in list order and each stream in its own
// order; a counting sort by tick then orders them as a merge by tick would,
// keeping the gathering order among entries of one tick. That costs a few
// steps for each entry and one for each tick of the window, where a merge
// that visits streams in turn pays for its ordering at every event.
//
// A window holds at most the entries that fit in the buffer. Every entry
// added is counted by its tick, kept or not, so when there were more the
// window can tell how far a buffer goes: all entries before some tick and
// the first few of that tick. Cooking then gathers again up to there.
//
// The playing list keeps one window, so cooking allocates nothing once the
// window has grown to the song's needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CStream;

class CCookWindow
{
public:
    // One play entry, with where it came from.
    struct Item
    {
        int32_t tick;
        uint32_t data;
        uint32_t device;
        // The stream's place among the streams walked (Walked), or one of
        // the sources below; and the event's index there (the map entry's
        // for a tempo or meter entry).
        int32_t source;
        int32_t index;
        uint16_t track;
        uint16_t extra;
        // On the first entry of an event: how many entries the event writes
        // (a patch may write three, which go into a buffer together); 0 on
        // the others.
        uint8_t group;
        // The event goes to the deferred send queue when it is written.
        uint8_t deferred;
    };
    enum
    {
        kTempoSource = -1,
        kMeterSource = -2
    };
    // A stream the window walked, with its play index before the walk.
    struct Walked
    {
        CStream* stream;
        int startIndex;
    };
    // The longest window that is sorted in one go, in ticks; a longer one
    // ends at that length.
    static const long kMaxSpan = 1L << 16;

    // Starts a window of up to room entries from first to end (exclusive,
    // at least first + 1, at most first + kMaxSpan); walked is the most
    // streams it may walk. False, with nothing started, when memory is
    // short.
    bool Begin(long first, long end, int room, int walked);
    long First() const { return m_first; }
    long End() const { return m_end; }

    // Notes an entry (first <= tick < End); it is kept while room is left.
    void Add(const Item& item)
    {
        ++m_counts[static_cast<size_t>(item.tick - m_first)];
        if (m_count < m_room)
        {
            m_inOrder = m_inOrder && item.tick >= m_lastTick;
            m_lastTick = item.tick;
            m_items[static_cast<size_t>(m_count)] = item;
        }
        ++m_count;
    }
    // Whether more entries were added than the buffer has room for.
    bool Overflowed() const { return m_count > m_room; }
    // After an overflow: the tick at which the buffer fills and how many
    // entries of that tick still fit.
    void Limit(long* tick, int* fitting) const;
    // Empties the window for another gathering of the same ticks.
    void Clear();

    // Orders the kept entries by tick, keeping the order of adding among
    // the entries of one tick.
    void Sort();
    int Count() const { return m_count < m_room ? m_count : m_room; }
    // The k-th entry in that order.
    const Item& Sorted(int k) const { return m_items[static_cast<size_t>(m_order[static_cast<size_t>(k)])]; }

    // The streams walked, in list order.
    void AddWalked(CStream* stream, int startIndex) { m_walked.push_back({stream, startIndex}); }
    int WalkedCount() const { return static_cast<int>(m_walked.size()); }
    const Walked& GetWalked(int i) const { return m_walked[static_cast<size_t>(i)]; }
    // Room for the streams a window may walk; false when memory is short.
    bool ReserveWalked(int walked);

private:
    long m_first = 0;
    long m_end = 0;
    int m_room = 0;
    int m_count = 0;
    // Entries added at each tick of the window, then the sort's places.
    std::vector<int32_t> m_counts;
    std::vector<Item> m_items;
    // Whether the entries were added in tick order, the last one's tick.
    bool m_inOrder = true;
    int32_t m_lastTick = 0;
    // The indexes of the kept entries in tick order.
    std::vector<int32_t> m_order;
    std::vector<Walked> m_walked;
};
