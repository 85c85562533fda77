/*
 * Holds a widget's value and spreads each change to the variable behind it, the screen, one of its
 * two actions and its radio ring. SetValue is the push side; Prepare and Commit are the pull side,
 * in which a queued widget rereads its formula and stays locked against echoes until the commit.
 * The text setters compile formulas into linked nodes, and the track or port text set last decides
 * the target that availability and port lookups use. SetBounds derives the inner rectangles from
 * the outer one, so label, text height or flag changes show in the layout only after it runs
 * again.
 */
#include "src32/wnx/panels/widgets/Widget.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/PanelDisposal.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"
#include "seqeng/model/tracks/Track.h"

namespace {

// Shared by the widgets of all panels: SetValue raises it on entry and lowers it on exit, so a
// change made from inside another sees 2 or more.
int g_changeDepth = 0;
// Starts at 1 because a widget id of 0 means none has been given yet.
int32_t g_nextWidgetId = 1;

int ClampInt(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

// One shared object, built on first use. Widgets copy the colours in their constructor, so later
// changes here reach only widgets made afterwards.
PanelSystemColours& GetPanelSystemColours()
{
    static PanelSystemColours colours;
    return colours;
}

int GetWidgetChangeDepth()
{
    return g_changeDepth;
}

// Both rings start as a ring of one, the widget pointing at itself; other code tests for that
// rather than for null. ActionNoOff marks the off action as absent, which leaves the low value to
// the main action.
CWidget::CWidget(CPanelModel* panel, CWCluster* parent)
    : CDependent(panel), nextLinked(this), nextRadio(this), mainAction(panel, this), offAction(panel, this)
{
    offAction.Compile(ActionNoOff, nullptr, nullptr, nullptr, 0, 0);
    const PanelSystemColours& colours = GetPanelSystemColours();
    onColour = colours.buttonFace;
    offColour = colours.buttonFace;
    labelColour = colours.buttonText;
    valueColour = colours.buttonText;
    backFace = GetPanelFace(FaceEmpty);
    foreFace = GetPanelFace(FaceEmpty);
    if (m_panel)
    {
        valueTextHeight = m_panel->GetValueTextHeight();
        labelTextHeight = m_panel->GetLabelTextHeight();
        m_panel->AddWidget(this);
    }
    // Comes last because joining a cluster can call UpdateAvailability and SetParentShown on this
    // widget at once. During construction those calls reach CWidget's versions, not a derived
    // class's.
    SetParent(parent);
}

CWidget::~CWidget()
{
    if (nextLinked != this)
        LeaveGroup(nextLinked, this, 1);
    LeaveRadioRing(this);
    mainAction.Compile(ActionNone, nullptr, nullptr, nullptr, 0, 0);
    offAction.Compile(ActionNoOff, nullptr, nullptr, nullptr, 0, 0);
    replaceFormula(&m_trackFormula, nullptr);
    replaceFormula(&m_portFormula, nullptr);
    replaceFormula(&m_valueFormula, nullptr);
    m_hasTrackText = m_hasPortText = m_hasValueText = m_hasLabel = false;
    if (m_panel)
        m_panel->RemoveWidgetFromView(this);
    // Takes the widget out of its cluster's list; the delete loops in CWCluster end only because
    // of this.
    if (m_parent)
        SetParent(nullptr);
    UnlinkAll();
}

int32_t CWidget::GetWidgetId()
{
    if (m_widgetId == 0)
        m_widgetId = g_nextWidgetId++;
    return m_widgetId;
}

// The slot takes the new node before the old one is unlinked and dropped, so it never points at a
// dropped node.
void CWidget::replaceFormula(CDependent** slot, CDependent* node)
{
    CDependent* old = *slot;
    *slot = node;
    if (old)
    {
        Unlink(old);
        DropCompiledNode(old);
    }
}

CDependent* CWidget::CompileWidgetFormula(const char* text, bool required)
{
    if (!m_panel)
        return nullptr;
    CDependent* node = CompilePanelText(m_panel, text, required);
    if (!node)
        return nullptr;
    // An assignment is linked through its target variable, and SetValueFormula must undo that same
    // link. A computed expression is linked as input only: the widget follows it but cannot drive
    // it.
    if (node->GetDependentKind() == KindFormula)
        Link(node->GetBoundVariable(), LinkBoth);
    else
        Link(node, node->IsVariable() ? LinkBoth : LinkInput);
    return node;
}

// Setting the same parent again is not a no-op: the widget leaves the list and rejoins at its end,
// beneath its siblings. A null parent only detaches it, and m_parentShown keeps its last value.
void CWidget::SetParent(CWCluster* parent)
{
    if (static_cast<CWidget*>(parent) == this)
        return;
    if (m_parent)
        m_parent->RemoveChild(this);
    m_parent = parent;
    if (parent)
    {
        parent->AddChild(this);
        parent->SetParentShown(parent->IsShown());
    }
}

// Null and empty differ: GetLabel gives null for the first and an empty text for the second.
void CWidget::SetLabel(const char* text)
{
    m_hasLabel = text != nullptr;
    m_label = text ? text : "";
}

void CWidget::SetValueFormula(const char* text)
{
    CDependent* old = m_valueFormula;
    m_valueFormula = nullptr;
    if (old)
    {
        // An assignment was linked through its target.
        if (old->GetDependentKind() == KindFormula && old->GetBoundVariable())
            Unlink(old->GetBoundVariable());
        Unlink(old);
        DropCompiledNode(old);
    }
    // The text is kept even if compiling yields no node, so GetValueFormulaText still returns what
    // was set.
    m_hasValueText = text != nullptr;
    m_valueText = text ? text : "";
    if (!text)
        return;
    m_valueFormula = CompileWidgetFormula(text, false);
    if (GetKind() == WidgetCluster)
    {
        if (m_valueFormula)
        {
            // Same rule as ApplyValueVisibility: a nested cluster whose value equals low is
            // hidden, while one without a parent stays shown.
            SetVisible(m_value != low || !m_parent);
            dropShadow = 1;
        }
        else
        {
            SetVisible(1);
            dropShadow = 0;
        }
    }
}

// The answer is passed on as the required flag, so with one of these action kinds even a blank
// text is compiled. It is asked only when a track or port text is set, so an action changed later
// does not recompile the formula.
int CWidget::addressesTarget() const
{
    auto addresses = [](int kind) {
        switch (kind)
        {
        case 1: case 2: case ActionSysx: case ActionRpn: case ActionNrpn: case ActionNote: case ActionKeyAft:
        case ActionControl: case ActionPatch: case ActionChanAft: case ActionWheel: case ActionSysxBank:
        case ActionTrackParameter:
            return true;
        default:
            return false;
        }
    };
    return addresses(mainAction.GetKind()) || addresses(offAction.GetKind());
}

void CWidget::SetTrackText(const char* text)
{
    m_hasTrackText = false;
    m_trackText.clear();
    replaceFormula(&m_trackFormula, nullptr);
    if (text)
    {
        m_toPort = 0;
        m_hasTrackText = true;
        m_trackText = text;
        m_trackFormula = CompileWidgetFormula(text, addressesTarget() != 0);
    }
    // A new target can change the state of the enclosing clusters too, so the walk starts at the
    // root; during a bulk change it is skipped.
    if (m_panel && !m_panel->InBulkChange() && m_panel->GetRootCluster())
        m_panel->GetRootCluster()->UpdateAvailability();
}

void CWidget::SetPortText(const char* text)
{
    m_hasPortText = false;
    m_portText.clear();
    replaceFormula(&m_portFormula, nullptr);
    if (text)
    {
        m_toPort = 1;
        m_hasPortText = true;
        m_portText = text;
        m_portFormula = CompileWidgetFormula(text, addressesTarget() != 0);
    }
    if (m_panel && !m_panel->InBulkChange() && m_panel->GetRootCluster())
        m_panel->GetRootCluster()->UpdateAvailability();
}

// Goes through the text path so that a number and a formula are stored alike. Sixteen bytes hold
// the longest 32-bit number, 11 characters and the terminator.
void CWidget::SetTrackNumber(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetTrackText(text);
}

void CWidget::SetPortNumber(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetPortText(text);
}

// Counts from 1 where GetTrackIndex counts from 0, and both give -1 without a track target. A
// formula value of 300 gives number 256 and index 255; a value of 0 gives number 1 and index 0.
int CWidget::GetTrackNumber() const
{
    if (m_toPort || !m_trackFormula)
        return -1;
    return ClampInt(m_trackFormula->GetValue(), 1, 256);
}

int CWidget::GetTrackIndex() const
{
    if (m_toPort || !m_trackFormula)
        return -1;
    const int value = m_trackFormula->GetValue();
    // Computed in 64 bits: the formula may give the smallest integer.
    const long long index = static_cast<long long>(value) - 1;
    return index < 0 ? 0 : index > 255 ? 255 : static_cast<int>(index);
}

// For a track target this is the port of the track found by the host, or -1 if the formula, the
// lookup function or the track is missing. A port formula's value is returned unclamped.
int CWidget::GetTargetPort() const
{
    if (!m_toPort)
    {
        const int index = GetTrackIndex();
        if (index < 0 || !GetPanelHost().LookupTrack)
            return -1;
        CTrack* track = GetPanelHost().LookupTrack(index);
        return track ? track->GetPort() : -1;
    }
    return m_portFormula ? m_portFormula->GetValue() : -1;
}

// Null for a computed expression, which has no single variable to write to.
CVariable* CWidget::GetValueVariable() const
{
    if (!m_valueFormula)
        return nullptr;
    if (m_valueFormula->IsVariable())
        return static_cast<CVariable*>(m_valueFormula);
    if (m_valueFormula->GetDependentKind() == KindFormula)
        return m_valueFormula->GetBoundVariable();
    return nullptr;
}

void CWidget::SetVisible(int visible)
{
    m_visible = visible;
    SetParentShown(visible);
}

void CWidget::SetParentShown(int shown)
{
    m_parentShown = shown && m_visible;
}

CWidget* CWidget::HitTest(int x, int y)
{
    if (IsShown() && x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
        return this;
    return nullptr;
}

int CWidget::GetContentBounds(PanelRect* rect) const
{
    if (rect)
        *rect = bounds;
    return 1;
}

void CWidget::GetDefaultForeFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceEmpty);
}

void CWidget::GetDefaultBackFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceEmpty);
}


void CWidget::InvalidateBounds(bool erase)
{
    if (!m_panel || !m_panel->HasWindow())
        return;
    // The extra 5 units take in the drop shadow, which lies outside bounds.
    m_panel->InvalidatePanelRect(dropShadow ? PanelGrownBy(bounds, 5) : bounds, erase);
}

int CWidget::UpdateAvailability()
{
    InvalidateBounds(false);
    if (m_toPort)
        m_available = 1;
    else
    {
        const int index = GetTrackIndex();
        const PanelHost& host = GetPanelHost();
        // The index is tested first so that -1 never reaches the host. A missing LookupTrack makes
        // the widget unavailable, whereas a missing EnsureTrack counts as agreement.
        m_available = index >= 0 && host.LookupTrack && host.LookupTrack(index) &&
                      (!host.EnsureTrack || host.EnsureTrack(index));
    }
    return m_available;
}

void CWidget::SetBounds(int x, int y, int width, int height)
{
    const int32_t right = PanelClamp32(int64_t(x) + width);
    const int32_t bottom = PanelClamp32(int64_t(y) + height);
    const int32_t L = PanelClamp32(int64_t(x) + 1);
    const int32_t T = PanelClamp32(int64_t(y) + 1);
    const int32_t R = PanelClamp32(int64_t(right) - 1);
    const int32_t B = PanelClamp32(int64_t(bottom) - 1);
    bounds = {x, y, right, bottom};
    innerRect = {L, T, R, B};
    if (showValue)
    {
        const int32_t h = PanelClamp32(int64_t(T) + valueTextHeight);
        valueRect = {L, T, R, h < B ? h : B};
    }
    else
        valueRect = {L, T, R, T};
    if (showLabel && m_hasLabel && !m_label.empty())
    {
        const int32_t top = PanelClamp32(int64_t(B) - labelTextHeight);
        labelRect = {L, top > T ? top : T, R, B};
    }
    else
        labelRect = {L, B, R, B};
    // In a short widget the label can start above the end of the value strip, so the two edges are
    // put in order to keep the face from turning inside out. With y 0, height 20 and both texts 12
    // high, the value ends at 13, the label starts at 7 and the face is 7..13.
    const int32_t top = labelRect.top < valueRect.bottom ? labelRect.top : valueRect.bottom;
    const int32_t bottomFace = labelRect.top > valueRect.bottom ? labelRect.top : valueRect.bottom;
    faceRect = {L, top, R, bottomFace};
    // Trims the longer side equally at both ends. A 40 by 60 widget at 0,0 with both texts 12 high
    // has a face 38 wide and 34 high; k is 2, so it becomes 3..37 by 13..47. An odd difference
    // leaves the longer side one unit over.
    if (squareFace)
    {
        const int64_t w = int64_t(faceRect.right) - faceRect.left;
        const int64_t h = int64_t(faceRect.bottom) - faceRect.top;
        if (w > h)
        {
            const int64_t k = (w - h) / 2;
            faceRect.left = PanelClamp32(faceRect.left + k);
            faceRect.right = PanelClamp32(faceRect.right - k);
        }
        else if (h > w)
        {
            const int64_t k = (h - w) / 2;
            faceRect.top = PanelClamp32(faceRect.top + k);
            faceRect.bottom = PanelClamp32(faceRect.bottom - k);
        }
    }
}

CAction* CWidget::PickActionForValue()
{
    if (m_value == low && offAction.GetKind() != ActionNoOff)
        return &offAction;
    return &mainAction;
}

void CWidget::ApplyValueVisibility()
{
    if (!HidesAtLow())
        return;
    const int shown = m_value != low || !m_parent;
    // Acts only on a real change, so moving between two values above low does not notify the panel
    // again.
    if (shown != m_visible)
    {
        SetVisible(shown);
        dropShadow = 1;
        if (m_panel)
            m_panel->WidgetShownChanged(this);
    }
}

int CWidget::SetValue(int value, int flush, CDependent* exclude, int force)
{
    // The flush below may close this widget's panel; it goes once this
    // change is over.
    PanelDispatch dispatch;
    // Declared after dispatch and so destroyed before it: the depth is back down when the dispatch
    // ends. The early return is balanced in the same way.
    struct Depth
    {
        Depth() { ++g_changeDepth; }
        ~Depth() { --g_changeDepth; }
    } depth;
    // While m_updating is set, a change that comes back round through links or formulas stops here
    // with 0; only force gets past.
    if (!force && (m_updating || value == m_value))
        return 0;
    const int old = m_value;
    m_queued = 0;
    m_updating = 1;
    // Low may be the larger end. With low 100 and high 20, a value of 150 is clamped to 100, which
    // equals low and so selects the off action if there is one.
    const int lo = low < high ? low : high;
    const int hi = low < high ? high : low;
    m_value = ClampInt(value, lo, hi);
    if (m_valueFormula)
    {
        if (CVariable* alias = m_valueFormula->GetBoundVariable())
            alias->SetValue(value, 0, nullptr, force);
    }
    ApplyValueVisibility();
    if (IsShown() && m_panel)
        m_panel->RedrawWidgetValue(this, old);
    if (m_available)
    {
        CAction* action = (m_value != low || offAction.GetKind() == ActionNoOff) ? &mainAction : &offAction;
        action->SetValue(m_value, 0, nullptr, 0);
        MarkDirty(action);
    }
    // Only the outermost change restores the ring; value changes made from within it run at a
    // greater depth and skip this step.
    if (g_changeDepth == 1 && nextRadio != this)
        RestoreRadioRing(this);
    // Runs while m_updating is still set, so unforced changes that the flush sends back to this
    // widget are ignored.
    if (flush)
        FlushDirtyList(exclude);
    if (GetKind() == WidgetCluster)
        InvalidateBounds(false);
    m_queued = 0;
    m_updating = 0;
    return 1;
}

// SetValue clears m_updating on its way out and would refuse to run if it were already set, so the
// lock is taken after the call. The queued flag is cleared here as well because SetValue returns
// early when the value is unchanged. The lock holds until Commit.
int CWidget::Prepare()
{
    if (m_queued && !m_updating)
    {
        if (m_valueFormula)
            SetValue(m_valueFormula->GetValue(), 0, nullptr, 0);
        m_queued = 0;
        m_updating = 1;
    }
    return 1;
}

int CWidget::Commit(long)
{
    if (GetKind() == WidgetCluster)
        InvalidateBounds(false);
    m_queued = 0;
    m_updating = 0;
    return 1;
}

int CWidget::Describe(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const CWidgetFactory* factory = GetFactory();
    std::snprintf(buffer, static_cast<size_t>(size), "%s = %s( %d )", m_hasLabel ? m_label.c_str() : "",
                  factory ? factory->GetName() : "", m_value);
    // Measures what is in the buffer, since snprintf returns the untruncated length.
    return static_cast<int>(std::strlen(buffer));
}

const CWidgetFactory* CWidget::GetFactory() const
{
    return GetWidgetFactory(GetKind());
}

int CWidget::RecordActionEvent(CAction* action, int track, const CEvent& event)
{
    return m_panel ? m_panel->RecordActionEvent(action, track, event) : 0;
}
