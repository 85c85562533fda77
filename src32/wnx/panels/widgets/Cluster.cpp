/*
 * Keeps a list of child widgets and carries layout, visibility, availability, play following and
 * link resolving through the tree. Visibility and moves travel down from a cluster to its
 * children, while availability is gathered from the children upwards and FitToChildren climbs from
 * parent to parent. Changes to the list rerun availability from the root, except during a bulk
 * change. CWidget::SetParent keeps the child's parent pointer and this list in step, so AddChild
 * and RemoveChild alone do only half the work.
 */
#include "src32/wnx/panels/widgets/Cluster.h"

#include <algorithm>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

CWCluster::CWCluster(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    framed = 1;
    showValue = 0;
    // Only a cluster without a parent takes the wallpaper here; a nested one keeps the empty face
    // set by CWidget.
    if (!parent && GetPanelColourCount() >= 256)
    {
        backFace = GetPanelFace(FaceWallpaper);
        backFaceInUse = reinterpret_cast<uintptr_t>(backFace.GetImp());
    }
}

CWCluster::~CWCluster()
{
    // Children leave the list themselves as they are deleted.
    while (!m_children.empty())
        delete m_children.back();
}

bool CWCluster::IsRoot() const
{
    return m_panel && m_panel->GetRootCluster() == this;
}

// Starts at the root because a cluster's state is the OR of its children's, so one change can
// alter every ancestor.
void CWCluster::updateRootAvailability()
{
    if (m_panel && !m_panel->InBulkChange() && m_panel->GetRootCluster())
        m_panel->GetRootCluster()->UpdateAvailability();
}

// Appending puts the newcomer beneath its siblings, as HitTest asks the first child first.
void CWCluster::AddChild(CWidget* widget)
{
    if (!widget)
        return;
    m_children.push_back(widget);
    updateRootAvailability();
}

void CWCluster::RemoveChild(CWidget* widget)
{
    auto it = std::find(m_children.begin(), m_children.end(), widget);
    if (it != m_children.end())
        m_children.erase(it);
    updateRootAvailability();
}

void CWCluster::DeleteChildren()
{
    if (m_panel)
        m_panel->BeginBulkChange();
    // Each deletion shortens the list through SetParent and RemoveChild; the bulk change spares a
    // walk from the root per child.
    while (!m_children.empty())
        delete m_children.back();
    if (m_panel)
        m_panel->EndBulkChange();
    else
        updateRootAvailability();
}

void CWCluster::FollowTrack(long now, long since)
{
    if (!m_available)
        return;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->FollowTrack(now, since);
}

void CWCluster::WriteValueToTrack(CSeq* song, long time)
{
    if (!m_available)
        return;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->WriteValueToTrack(song, time);
}

void CWCluster::SetBounds(int x, int y, int width, int height)
{
    // The shift is taken before bounds is overwritten and before the root is pinned to 0,0. A root
    // at 0,0 given (10, 20, 100, 50) becomes 0,0,110,70 and its children still move by 10,20.
    const int32_t dx = PanelSpan(bounds.left, x);
    const int32_t dy = PanelSpan(bounds.top, y);
    if (IsRoot())
    {
        width = PanelClamp32(int64_t(x) + width);
        height = PanelClamp32(int64_t(y) + height);
        x = y = 0;
    }
    bounds = {x, y, PanelClamp32(int64_t(x) + width), PanelClamp32(int64_t(y) + height)};
    const int32_t L = PanelClamp32(int64_t(x) + 1);
    const int32_t T = PanelClamp32(int64_t(y) + 1);
    const int32_t R = PanelClamp32(int64_t(bounds.right) - 1);
    const int32_t B = bounds.bottom;
    int32_t h = 0;
    const char* label = GetLabel();
    if (showLabel && label && *label)
    {
        h = labelTextHeight;
        labelRect = {L, T, R, PanelClamp32(int64_t(T) + h)};
    }
    else
        labelRect = {L, T, R, T};
    valueRect = {L, T, R, T};
    // The label height is taken off at both ends: with y 0, height 100 and a label of 12, the
    // inside runs from 13 to 87.
    innerRect = {L, PanelClamp32(int64_t(T) + h), R, PanelClamp32(int64_t(B) - 1 - h)};
    faceRect = innerRect;
    if (dx != 0 || dy != 0)
    {
        for (CWidget* child : m_children)
            child->SetBounds(PanelClamp32(int64_t(child->bounds.left) + dx), PanelClamp32(int64_t(child->bounds.top) + dy),
                             PanelSpan(child->bounds.left, child->bounds.right),
                             PanelSpan(child->bounds.top, child->bounds.bottom));
    }
}

// Returns 0 and leaves the rectangle untouched when there are no children; hidden children count
// too.
int CWCluster::GetContentBounds(PanelRect* rect) const
{
    if (m_children.empty())
        return 0;
    PanelRect all = m_children[0]->bounds;
    for (CWidget* child : m_children)
    {
        all.left = std::min(all.left, child->bounds.left);
        all.top = std::min(all.top, child->bounds.top);
        all.right = std::max(all.right, child->bounds.right);
        all.bottom = std::max(all.bottom, child->bounds.bottom);
    }
    if (rect)
        *rect = all;
    return 1;
}

void CWCluster::FitToChildren(int flag)
{
    if (m_panel)
        m_panel->InvalidatePanelRect(bounds, true);
    if (m_children.empty())
        return;
    if (flag == 0)
    {
        GetContentBounds(&faceRect);
        // The right margin copies the left gap, held to 0..12, and the edge only ever grows. With
        // left 0, right 100 and children spanning 8..120, right becomes 128.
        int32_t m = std::min(std::max(PanelSpan(bounds.left, faceRect.left), 0), 12);
        bounds.right = std::max(bounds.right, PanelClamp32(int64_t(faceRect.right) + m));
        m = std::min(std::max(PanelSpan(bounds.top, faceRect.top), 0), 12);
        bounds.bottom = std::max(bounds.bottom, PanelClamp32(int64_t(faceRect.bottom) + m));
        labelRect.left = PanelClamp32(int64_t(faceRect.left) + 1);
        labelRect.right = PanelClamp32(int64_t(faceRect.right) - 1);
        if (m_parent)
            m_parent->FitToChildren(0);
        else if (m_panel)
            m_panel->InvalidatePanelRect(bounds, true);
    }
    if (m_panel)
        m_panel->InvalidatePanelRect(bounds, true);
}

void CWCluster::SetParentShown(int shown)
{
    // Children receive the combined state, so hiding a cluster hides its subtree without changing
    // their own visible flags.
    m_parentShown = shown && m_visible;
    for (CWidget* child : m_children)
        child->SetParentShown(m_parentShown);
}

CWidget* CWCluster::HitTest(int x, int y)
{
    if (!IsShown() || x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
        return nullptr;
    for (CWidget* child : m_children)
    {
        if (CWidget* hit = child->HitTest(x, y))
            return hit;
    }
    return this;
}

int CWCluster::UpdateAvailability()
{
    int available = 0;
    // Every child is called even after one is available, since the call also refreshes that
    // child's own state.
    for (size_t i = 0; i < m_children.size(); ++i)
        available |= m_children[i]->UpdateAvailability() ? 1 : 0;
    if (available != m_available)
    {
        m_available = available;
        if (m_panel)
            m_panel->InvalidatePanelRect(bounds, true);
    }
    return m_available;
}

void CWCluster::GetDefaultBackFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceWallpaper);
}

void CWCluster::ResolveLinks()
{
    CWidget::ResolveLinks();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->ResolveLinks();
}
