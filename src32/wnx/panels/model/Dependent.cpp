#include "src32/wnx/panels/model/Dependent.h"

#include <cstring>
#include <new>

#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelDisposal.h"

namespace {

// The nodes waiting for the flush, in the order they were queued; the
// flush guard is set while a flush runs. Both belong to the user-interface
// thread.
std::vector<CDependent*>& DirtyList()
{
    static std::vector<CDependent*> list;
    return list;
}
int g_flushing = 0;

} // namespace

CDependent::CDependent(CPanelModel* panel) : m_panel(panel) {}

CDependent::~CDependent()
{
    UnlinkAll();
    ForgetDirty(this);
}

void CDependent::UnlinkAll()
{
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        CDependent* node = m_links[i];
        if (node)
            Unlink(node);
    }
    m_links.clear();
    m_linkKinds.clear();
}

int CDependent::SetValue(int value, int flush, CDependent* exclude, int)
{
    if (value == m_value)
        return 0;
    MarkDirty(this);
    m_value = value;
    MarkDependentsDirty();
    if (flush)
        FlushDirtyList(exclude);
    return 1;
}

int CDependent::Prepare()
{
    if (m_queued && !m_updating)
    {
        m_queued = 0;
        m_updating = 1;
    }
    return 1;
}

int CDependent::Commit(long)
{
    m_queued = 0;
    m_updating = 0;
    return 1;
}

int CDependent::GetText(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    Describe(buffer, size);
    return static_cast<int>(std::strlen(buffer));
}

int CDependent::addOneLink(CDependent* node, int kind)
{
    try
    {
        m_links.push_back(node);
        try
        {
            m_linkKinds.push_back(kind);
        }
        catch (const std::bad_alloc&)
        {
            m_links.pop_back();
            return 0;
        }
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    if (node)
        node->AddRef();
    return static_cast<int>(m_links.size());
}

int CDependent::Link(CDependent* node, int kind)
{
    const bool farSide = node && kind != LinkOutput;
    if (farSide && !node->addOneLink(this, kind == LinkBoth ? LinkBoth : LinkOutput))
        return 0;
    const int count = addOneLink(node, kind);
    if (!count && farSide)
    {
        // Memory ran out for this side: the far side's new slot (its last)
        // goes again with its reference, or it would point at this node
        // after this node has gone.
        node->m_links.pop_back();
        node->m_linkKinds.pop_back();
        Release();
    }
    return count;
}

int CDependent::removeOneSide(CDependent* node)
{
    int found = 0;
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        if (m_links[i] == node)
        {
            // The slot stays, so that later 1-based indexes keep pointing at
            // their nodes.
            m_links[i] = nullptr;
            m_linkKinds[i] = LinkNone;
            ++found;
        }
    }
    return found;
}

void CDependent::Unlink(CDependent* node)
{
    if (!node || node == this)
        return;
    // The far side first: releasing the node may delete it (an alias whose
    // last reference this was).
    // Each slot held one reference.
    for (int n = node->removeOneSide(this); n > 0; --n)
        Release();
    for (int n = removeOneSide(node); n > 0; --n)
        node->Release();
}

CDependent* CDependent::GetLinkAt(int index) const
{
    if (index < 1 || index > static_cast<int>(m_links.size()))
        return nullptr;
    return m_links[static_cast<size_t>(index - 1)];
}

int CDependent::GetLinkKindAt(int index) const
{
    if (index < 1 || index > static_cast<int>(m_links.size()))
        return LinkNone;
    return m_linkKinds[static_cast<size_t>(index - 1)];
}

CDependent* CDependent::GetLinkedInput(int index) const
{
    return (GetLinkKindAt(index) & LinkInput) ? GetLinkAt(index) : nullptr;
}

CDependent* CDependent::GetLinkedOutput(int index) const
{
    return (GetLinkKindAt(index) & LinkOutput) ? GetLinkAt(index) : nullptr;
}

void CDependent::MarkDependentsDirty()
{
    // Indexes, not iterators: queuing never adds links, but a node's
    // Prepare elsewhere may, and the slots never move.
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        if (m_links[i] && (m_linkKinds[i] & LinkOutput))
            MarkDirty(m_links[i]);
    }
}

void MarkDirty(CDependent* node)
{
    if (!node || node->m_queued || node->m_updating || node->m_listed)
        return;
    try
    {
        DirtyList().push_back(node);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    node->m_queued = 1;
    node->m_listed = 1;
}

void ForgetDirty(CDependent* node)
{
    if (!node || !node->m_listed)
        return;
    std::vector<CDependent*>& list = DirtyList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        // A running flush walks the list by index: the slot stays, empty.
        if (list[i] == node)
            list[i] = nullptr;
    }
    node->m_listed = 0;
}

int GetDirtyCount()
{
    int count = 0;
    for (CDependent* node : DirtyList())
        count += node ? 1 : 0;
    return count;
}

void EmptyDirtyList()
{
    std::vector<CDependent*>& list = DirtyList();
    for (CDependent* node : list)
    {
        if (node)
            node->m_listed = 0;
    }
    list.clear();
}

int FlushDirtyList(CDependent* exclude)
{
    // A commit may close the panel of the nodes still listed.
    PanelDispatch dispatch;
    if (g_flushing)
        return 1;
    g_flushing = 1;
    const long now = PanelNow();
    std::vector<CDependent*>& list = DirtyList();
    size_t done = 0;
    while (list.size() > done)
    {
        const size_t end = list.size();
        for (size_t i = done; i < end; ++i)
        {
            CDependent* node = list[i];
            if (node && !node->Prepare())
            {
                EmptyDirtyList();
                g_flushing = 0;
                return 0;
            }
        }
        for (size_t i = done; i < end; ++i)
        {
            CDependent* node = list[i];
            if (!node || node == exclude)
                continue;
            if (!node->Commit(now))
            {
                EmptyDirtyList();
                g_flushing = 0;
                return 0;
            }
        }
        done = end;
    }
    EmptyDirtyList();
    g_flushing = 0;
    return 1;
}

long PanelNow()
{
    return GetPanelHost().GetNow ? GetPanelHost().GetNow() : 0;
}
