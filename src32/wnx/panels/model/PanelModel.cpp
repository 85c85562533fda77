/*
 * Keeps a panel's aliases, widgets and actions consistent as they come and go. Aliases stand in a
 * vector sorted by name, which AddVariable keeps in order and FindAlias relies on for its binary
 * search. Teardown empties the panel, then deletes the root, then the aliases, since widgets call
 * back into the model as they die.
 */
#include "src32/wnx/panels/model/PanelModel.h"

#include <algorithm>
#include <new>

#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"

CPanelModel::CPanelModel()
{
    m_root.reset(new CWCluster(this, nullptr));
    m_root->SetTrackNumber(1);
}

CPanelModel::~CPanelModel()
{
    ClearPanel();
    m_root.reset();
    // Whatever still holds an alias is gone; the aliases leave the list.
    while (!m_variables.empty())
    {
        CVariable* alias = m_variables.back();
        // Popped before the delete, so a RemoveVariable call for this alias would find nothing to
        // erase, and the loop still ends.
        m_variables.pop_back();
        delete alias;
    }
}

CVariable* CPanelModel::FindAlias(const char* name) const
{
    auto it = std::lower_bound(m_variables.begin(), m_variables.end(), name,
                               [](CVariable* a, const char* n) { return CompareAliasNames(a->GetName(), n) < 0; });
    if (it != m_variables.end() && CompareAliasNames((*it)->GetName(), name) == 0)
        return *it;
    return nullptr;
}

CVariable* CPanelModel::FindOrCreateAlias(const char* name)
{
    if (CVariable* alias = FindAlias(name))
        return alias;
    return new (std::nothrow) CVariable(this, name);
}

void CPanelModel::AddVariable(CVariable* alias)
{
    // Before the first alias whose name compares greater or equal.
    auto it = std::lower_bound(m_variables.begin(), m_variables.end(), alias, [](CVariable* a, CVariable* b) {
        return CompareAliasNames(a->GetName(), b->GetName()) < 0;
    });
    // An equal name goes in front of the existing one, so FindAlias then returns the newer alias.
    m_variables.insert(it, alias);
}

void CPanelModel::RemoveVariable(CVariable* alias)
{
    // Searched by pointer rather than by name, so of two aliases with equal names the right one
    // goes; one that is not listed is ignored.
    auto it = std::find(m_variables.begin(), m_variables.end(), alias);
    if (it != m_variables.end())
        m_variables.erase(it);
}

void CPanelModel::RemoveWidgetFromView(CWidget* widget)
{
    if (widget == m_root.get())
        return;
    if (m_captureWidget == widget)
        m_captureWidget = nullptr;
    if (m_focusWidget == widget)
        m_focusWidget = nullptr;
    if (CWidget* other = OtherGroupMember(widget, widget))
        LeaveGroup(other, widget, 0);
    if (widget->GetParent())
        widget->SetParent(nullptr);
    m_widgets.erase(widget);
}

void CPanelModel::SetTextHeights(int valueHeight, int labelHeight)
{
    m_valueTextHeight = valueHeight;
    m_labelTextHeight = labelHeight;
    // The widgets made already (the root) take them at their next layout.
    for (CWidget* widget : m_widgets)
    {
        widget->valueTextHeight = valueHeight;
        widget->labelTextHeight = labelHeight;
    }
}

void CPanelModel::EndBulkChange()
{
    // From depth 2 the count drops to 1 and nothing is recomputed; from 1 it drops to 0 and the
    // root updates. An end without a begin changes nothing.
    if (m_batchDepth > 0 && --m_batchDepth == 0 && m_root)
        m_root->UpdateAvailability();
}

void CPanelModel::ClearPanel()
{
    BeginBulkChange();
    // Every ring is taken apart before anything goes: a ring left open by a
    // damaged record would otherwise lead one widget's removal into a
    // widget deleted before it.
    for (CWidget* widget : m_widgets)
    {
        widget->nextLinked = widget;
        widget->nextRadio = widget;
    }
    if (m_root)
        m_root->DeleteChildren();
    m_widgets.clear();
    // The root outlives the clearing, so it goes back into the emptied set, where SetTextHeights
    // looks for it.
    if (m_root)
        m_widgets.insert(m_root.get());
    EndBulkChange();
}

void CPanelModel::RefreshTrackProperties(int track)
{
    if (!m_updateMode)
        return;
    // Works on a copy, because a refresh may remove actions; the lookup in the live set skips one
    // that has gone.
    const std::vector<CAction*> actions(m_actions.begin(), m_actions.end());
    for (CAction* action : actions)
    {
        if (m_actions.count(action) && action->IsTrackParameterOf(track))
            action->RefreshTrackParameter();
    }
}

int CPanelModel::GetTrackPlayback(int, CMultiStream** stream, int* played)
{
    // Either pointer may be null. The outputs are set although the answer is 0, so a caller finds
    // no stream and an unknown count.
    if (stream)
        *stream = nullptr;
    if (played)
        *played = -1;
    return 0;
}
