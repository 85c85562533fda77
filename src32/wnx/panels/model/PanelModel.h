// The part of a panel that holds its dependency graph and widget tree,
// without any window: the alias list, the sets of nodes, the root cluster,
// the live flag and bulk changes, and the tracks the panel was made for.
// The panel view adds the window; until it has one, the window services
// below do nothing.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "src32/wnx/panels/model/PanelRect.h"

class CAction;
class CDependent;
class CEvent;
class CExpression;
class CFormula;
class CMultiStream;
class CTrack;
class CVariable;
class CWCluster;
class CWidget;

class CPanelModel
{
public:
    CPanelModel();
    virtual ~CPanelModel();

    // The alias of a name (any case), made and entered when missing; null
    // when memory runs out.
    CVariable* FindOrCreateAlias(const char* name);
    CVariable* FindAlias(const char* name) const;
    const std::vector<CVariable*>& GetVariables() const { return m_variables; }

    void AddVariable(CVariable* alias);
    void RemoveVariable(CVariable* alias);
    void AddExpression(CExpression* node) { m_expressions.insert(node); }
    void RemoveExpression(CExpression* node) { m_expressions.erase(node); }
    void AddFormula(CFormula* node) { m_formulas.insert(node); }
    void RemoveFormula(CFormula* node) { m_formulas.erase(node); }
    void AddAction(CAction* action) { m_actions.insert(action); }
    void RemoveAction(CAction* action) { m_actions.erase(action); }
    void AddWidget(CWidget* widget) { m_widgets.insert(widget); }
    // Called by a widget's destructor: the capture, focus, group and parent
    // let go of it.
    virtual void RemoveWidgetFromView(CWidget* widget);
    const std::set<CAction*>& GetActions() const { return m_actions; }
    const std::set<CWidget*>& GetWidgets() const { return m_widgets; }
    size_t GetExpressionCount() const { return m_expressions.size(); }
    size_t GetFormulaCount() const { return m_formulas.size(); }

    CWCluster* GetRootCluster() const { return m_root.get(); }

    // 0 while the panel is built, loaded or assigned, and for good once it
    // waits to be deleted (PanelDisposal.h): actions send nothing.
    int IsLive() const { return m_disposed ? 0 : m_live; }
    void SetLive(int live) { m_live = live; }
    bool IsDisposed() const { return m_disposed; }
    void MarkDisposed() { m_disposed = true; }
    // Bulk changes: while one runs, availability is not recomputed; the
    // outermost end recomputes it once.
    void BeginBulkChange() { ++m_batchDepth; }
    void EndBulkChange();
    int InBulkChange() const { return m_batchDepth > 0; }

    // The tracks the panel was made for or stored with (number to track).
    std::map<int, CTrack*>& PanelTracks() { return m_panelTracks; }

    // The heights of the value number's and the label's lines that widgets
    // lay themselves out with: the panel's window measures its fonts and
    // sets them before it makes any widget. Every widget made for the panel
    // takes them when it is made, whether the automatic track panel builds
    // it or a record read from a song or a file brings it, so that each
    // keeps room for its label and value. 0 without a window.
    void SetTextHeights(int valueHeight, int labelHeight);
    int GetValueTextHeight() const { return m_valueTextHeight; }
    int GetLabelTextHeight() const { return m_labelTextHeight; }

    // Empties the panel in one bulk change: widgets, actions, aliases,
    // formulas and expressions.
    void ClearPanel();
    // Every action that sets a parameter of the track (-1: any) reads it
    // back into its alias.
    void RefreshTrackProperties(int track);
    int GetUpdateMode() const { return m_updateMode; }
    void SetUpdateMode(int mode) { m_updateMode = mode; }

    // Window services; the panel view overrides them. Without a window they
    // do nothing.
    virtual bool HasWindow() const { return false; }
    virtual void InvalidatePanelRect(const PanelRect&, bool /*erase*/) {}
    virtual void RedrawWidgetValue(CWidget*, int /*oldValue*/) {}
    virtual void WidgetShownChanged(CWidget*) {}
    // The widget that holds the mouse capture during a drag.
    CWidget* GetCaptureWidget() const { return m_captureWidget; }
    void SetCaptureWidget(CWidget* widget) { m_captureWidget = widget; }
    CWidget* GetFocusWidget() const { return m_focusWidget; }
    void SetFocusWidget(CWidget* widget) { m_focusWidget = widget; }
    // Play following: the merged events of a track and how many of them
    // have played (-1 when unknown); 0 when the track has no record.
    virtual int GetTrackPlayback(int track, CMultiStream** stream, int* played);
    // Widget recording: 1 when the recording kept the event.
    virtual int RecordActionEvent(CAction*, int /*track*/, const CEvent&) { return 0; }
    // An action of the panel goes: the recording forgets what it kept of it.
    virtual void ForgetRecordedAction(CAction*) {}

protected:
    std::unique_ptr<CWCluster> m_root;

private:
    std::vector<CVariable*> m_variables; // sorted by name, without regard to case
    std::set<CExpression*> m_expressions;
    std::set<CFormula*> m_formulas;
    std::set<CAction*> m_actions;
    std::set<CWidget*> m_widgets;
    std::map<int, CTrack*> m_panelTracks;
    CWidget* m_captureWidget = nullptr;
    CWidget* m_focusWidget = nullptr;
    int m_live = 1;
    bool m_disposed = false;
    int m_batchDepth = 0;
    int m_updateMode = 1;
    int m_valueTextHeight = 0;
    int m_labelTextHeight = 0;

    CPanelModel(const CPanelModel&) = delete;
    CPanelModel& operator=(const CPanelModel&) = delete;
};
