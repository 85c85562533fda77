/*
 * Keeps a first-in, first-out list for each channel and key, linked by index through one shared
 * node vector. Open adds at the newest end; TakeOldest unlinks at the other and puts the node on a
 * free list, which Open uses before it grows the vector.
 */
#include "seqeng/files/smf/SmfOpenNotes.h"

CSmfOpenNotes::CSmfOpenNotes() : m_nFree(None), m_nCount(0)
{
    Clear();
}

void CSmfOpenNotes::Clear()
{
    for (Slot& slot : m_slots)
        slot.oldest = slot.newest = None;
    m_nodes.clear();
    m_nFree = None;
    m_nCount = 0;
}

void CSmfOpenNotes::Open(int chan, int key, int index)
{
    int node = m_nFree;
    if (node != None)
    {
        m_nFree = m_nodes[node].next;
    }
    else
    {
        m_nodes.push_back(Node());
        node = static_cast<int>(m_nodes.size()) - 1;
    }
    m_nodes[node].index = index;
    m_nodes[node].next = None;
    m_nodes[node].chan = chan & 15;
    Slot& slot = m_slots[(chan & 15) * 128 + (key & 127)];
    if (slot.newest == None)
        slot.oldest = node;
    else
        m_nodes[slot.newest].next = node;
    slot.newest = node;
    ++m_nCount;
}

bool CSmfOpenNotes::TakeOldest(int chan, int key, int* index)
{
    Slot& slot = m_slots[(chan & 15) * 128 + (key & 127)];
    const int node = slot.oldest;
    if (node == None)
        return false;
    *index = m_nodes[node].index;
    slot.oldest = m_nodes[node].next;
    // An emptied slot must drop its newest link too, or the next Open would chain its note to a
    // freed node.
    if (slot.oldest == None)
        slot.newest = None;
    m_nodes[node].next = m_nFree;
    m_nodes[node].chan = None;
    m_nFree = node;
    --m_nCount;
    return true;
}

void CSmfOpenNotes::RemovedAt(int index, int chan)
{
    for (Node& node : m_nodes)
    {
        // After a removal at 5, an open note at 7 moves to 6.
        if (node.chan != None && (chan < 0 || node.chan == chan) && node.index > index)
            --node.index;
    }
}
