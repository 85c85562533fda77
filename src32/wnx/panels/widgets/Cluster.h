// The container widget: every panel has a root cluster, and clusters inside
// it group widgets. A cluster owns its children (the first is on top),
// passes availability, visibility, play following, snapshots and records
// down the tree, and with a value formula is shown only while its value
// differs from its low end.
#pragma once

#include <vector>

#include "src32/wnx/panels/widgets/Widget.h"

class CWCluster : public CWidget
{
public:
    CWCluster(CPanelModel* panel, CWCluster* parent);
    ~CWCluster() override;

    int GetKind() const override { return WidgetCluster; }
    int GetChildCount() const override { return static_cast<int>(m_children.size()); }
    CWidget* GetChild(int index) const { return m_children[static_cast<size_t>(index)]; }
    void FollowTrack(long now, long since) override;
    void WriteValueToTrack(CSeq* song, long time) override;
    void SetBounds(int x, int y, int width, int height) override;
    int GetContentBounds(PanelRect* rect) const override;
    void SetParentShown(int shown) override;
    CWidget* HitTest(int x, int y) override;
    int HidesAtLow() const override { return GetValueFormulaNode() != nullptr; }
    int UpdateAvailability() override;
    void GetDefaultBackFace(CSharedBitmap* face) const override;
    void SetDefaultColours() override {}
    int Write(CFile& file) override;
    void ResolveLinks() override;
    int ReadChildren(PanelInput& in) override;

    void AddChild(CWidget* widget);
    void RemoveChild(CWidget* widget);
    void DeleteChildren();
    void FitToChildren(int flag);
    bool IsRoot() const;

private:
    void updateRootAvailability();

    std::vector<CWidget*> m_children;
};
