/*
 * Keeps linked widgets moving in proportion, and sends the members of a radio ring back to their
 * resting values. Both rings are circular singly linked lists in which a lone widget points to
 * itself, so leaving one means walking round to the predecessor. A linked widget's window, linkLow
 * to linkHigh, is fitted so that its value lies at the same fraction of the window as its
 * partners' values do. Joining and leaving change the links first and refit the windows
 * afterwards, and MoveGroup turns one member's value into targets for the rest through those
 * windows. Walks are capped by kPanelRingWalkMax, so a damaged ring cannot hold them forever.
 */
#include "src32/wnx/panels/widgets/WidgetGroups.h"

#include <cstdint>
#include <vector>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/PanelRect.h"
#include "src32/wnx/panels/widgets/Widget.h"

namespace {

int32_t MinOf(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxOf(int32_t a, int32_t b) { return a > b ? a : b; }

// A range may run downwards, with low above high, so its ends are sorted first.
int32_t ClampToRange(const CWidget* w, int32_t value)
{
    const int32_t lo = MinOf(w->low, w->high);
    const int32_t hi = MaxOf(w->low, w->high);
    return value < lo ? lo : value > hi ? hi : value;
}

// The members of a linked ring, starting at the member.
std::vector<CWidget*> LinkedRing(CWidget* start)
{
    // A copy of the pointers, so callers can change windows while they loop. start must not be
    // null and is the first entry; a null link ends the list early.
    std::vector<CWidget*> ring;
    CWidget* w = start;
    do
    {
        ring.push_back(w);
        w = w->nextLinked;
    } while (w && w != start && static_cast<int>(ring.size()) < kPanelRingWalkMax);
    return ring;
}

// Tells whether the window runs in the direction of the range; equal ends count as ascending.
bool SameWay(const CWidget* w)
{
    return (w->linkHigh >= w->linkLow) == (w->high >= w->low);
}

} // namespace

int IsInGroup(CWidget* ringMember, CWidget* widget)
{
    for (CWidget* w : LinkedRing(ringMember))
    {
        if (w == widget)
            return 1;
    }
    return 0;
}

int GroupSize(CWidget* widget)
{
    return static_cast<int>(LinkedRing(widget).size());
}

// Null means that the ring holds nobody but widget.
CWidget* OtherGroupMember(CWidget* ringMember, CWidget* widget)
{
    for (CWidget* w : LinkedRing(ringMember))
    {
        if (w != widget)
            return w;
    }
    return nullptr;
}

// Swaps the ends of all windows when every one runs against its range; a single member that runs
// with its range leaves the group as it is. Swapping all together keeps the proportion, since a
// fraction of 1/4 becomes 3/4 for everyone.
void NormalizeGroupWindows(CWidget* ringMember)
{
    const std::vector<CWidget*> ring = LinkedRing(ringMember);
    for (CWidget* w : ring)
    {
        if (SameWay(w))
            return;
    }
    for (CWidget* w : ring)
    {
        const int32_t start = w->linkLow;
        w->linkLow = w->linkHigh;
        w->linkHigh = start;
    }
}

// Refits the dragged window from its saved ends. The end farther from the other's value stays
// fixed, so the larger distance is the divisor. With the other at 20 in 0..100, the dragged widget
// at 80 and a saved high of 100, the low end becomes 75: 80 is a fifth of the way from 75 to 100.
void FitDraggedGroupWindow(CWidget* dragged, CWidget* other, int savedLow, int savedHigh)
{
    const int64_t v = other->GetValueRaw();
    const int64_t lo = other->linkLow;
    const int64_t hi = other->linkHigh;
    const int64_t w = dragged->GetValueRaw();
    const int64_t L = savedLow;
    const int64_t H = savedHigh;
    if ((v - lo < 0 ? lo - v : v - lo) < (v - hi < 0 ? hi - v : v - hi))
    {
        dragged->linkLow = hi != v ? PanelScale(H, -(H - w), hi - lo, hi - v) : savedLow;
        dragged->linkHigh = savedHigh;
        RefitGroupStarts(dragged);
    }
    else
    {
        dragged->linkHigh = v != lo ? PanelScale(L, w - L, hi - lo, v - lo) : savedHigh;
        dragged->linkLow = savedLow;
        RefitGroupEnds(dragged);
    }
}

// Moves the window starts while ends and values stay put. The member with the least room puts its
// start on its range limit and so sets the scale for the ring.
void RefitGroupStarts(CWidget* ringMember)
{
    const std::vector<CWidget*> ring = LinkedRing(ringMember);
    CWidget* chosen = nullptr;
    int64_t best = 0;
    for (CWidget* w : ring)
    {
        if (w->linkLow == w->linkHigh)
            continue;
        // Room is the distance from the window's start to the range limit behind it. It is
        // negative when the start lies outside the range, so such a member is preferred; on a tie
        // the later one wins.
        int64_t room;
        if (w->low < w->high)
            room = w->linkLow < w->linkHigh ? int64_t(w->linkLow) - w->low : int64_t(w->high) - w->linkLow;
        else
            room = w->linkLow < w->linkHigh ? int64_t(w->linkLow) - w->high : int64_t(w->low) - w->linkLow;
        if (!chosen || room <= best)
        {
            chosen = w;
            best = room;
        }
    }
    if (!chosen)
        return;
    CWidget* W = chosen;
    W->linkLow = SameWay(W) ? W->low : W->high;
    // A value at the window's end would make the divisor 0, so the other starts are left alone.
    if (W->GetValueRaw() == W->linkHigh)
        return;
    const int64_t span = int64_t(W->linkHigh) - W->linkLow;
    const int64_t denominator = int64_t(W->linkHigh) - W->GetValueRaw();
    // If the chosen window is now 0..100 with value 50, a member at 60 with end 80 gets start 40,
    // and both stand halfway.
    for (CWidget* M : ring)
        M->linkLow = PanelScale(M->linkHigh, -(int64_t(M->linkHigh) - M->GetValueRaw()), span, denominator);
}

// The mirror of RefitGroupStarts: starts stay, ends move, and room is measured ahead of the
// window.
void RefitGroupEnds(CWidget* ringMember)
{
    const std::vector<CWidget*> ring = LinkedRing(ringMember);
    CWidget* chosen = nullptr;
    int64_t best = 0;
    for (CWidget* w : ring)
    {
        if (w->linkLow == w->linkHigh)
            continue;
        int64_t room;
        if (w->low < w->high)
            room = w->linkLow < w->linkHigh ? int64_t(w->high) - w->linkHigh : int64_t(w->linkHigh) - w->low;
        else
            room = w->linkLow < w->linkHigh ? int64_t(w->low) - w->linkHigh : int64_t(w->linkHigh) - w->high;
        if (!chosen || room <= best)
        {
            chosen = w;
            best = room;
        }
    }
    if (!chosen)
        return;
    CWidget* W = chosen;
    W->linkHigh = SameWay(W) ? W->high : W->low;
    if (W->GetValueRaw() == W->linkLow)
        return;
    const int64_t span = int64_t(W->linkHigh) - W->linkLow;
    const int64_t denominator = int64_t(W->GetValueRaw()) - W->linkLow;
    // With the chosen window at 0..100 and value 50, a member at 40 with start 20 gets end 60.
    for (CWidget* M : ring)
        M->linkHigh = PanelScale(M->linkLow, int64_t(M->GetValueRaw()) - M->linkLow, span, denominator);
}

// Returns 1 only when the widget was taken out of a ring, and 0 for null, for a widget not found
// and for one already alone. ringMember may be the widget itself.
int LeaveGroup(CWidget* ringMember, CWidget* widget, int refit)
{
    if (!ringMember || !widget)
        return 0;
    CWidget* before = ringMember;
    int steps = 0;
    while (before->nextLinked != widget)
    {
        before = before->nextLinked;
        if (!before || before == ringMember || ++steps > kPanelRingWalkMax)
            return 0;
    }
    if (before == widget)
        return 0;
    before->nextLinked = widget->nextLinked;
    widget->nextLinked = widget;
    // Saved because the window is reset to the full range before the tests below need the old
    // ends.
    const int32_t oldStart = widget->linkLow;
    const int32_t oldEnd = widget->linkHigh;
    widget->linkLow = widget->low;
    widget->linkHigh = widget->high;
    if (refit)
    {
        // A leaver whose window touched its range limit may have been the one that held the others
        // back, so only then are they refitted.
        if (oldStart == widget->low || oldStart == widget->high)
            RefitGroupStarts(before);
        if (oldEnd == widget->low || oldEnd == widget->high)
            RefitGroupEnds(before);
        NormalizeGroupWindows(before);
    }
    return 1;
}

void JoinGroup(CWidget* anchor, CWidget* widget, int fit)
{
    if (!anchor || !widget || anchor == widget)
        return;
    // A widget has one nextLinked and can be in one ring only, so the old group is left and
    // refitted first.
    if (widget->nextLinked != widget)
        LeaveGroup(widget->nextLinked, widget, 1);
    // Done before the splice, while each ring is still judged by its own members alone.
    NormalizeGroupWindows(widget);
    NormalizeGroupWindows(anchor);
    widget->nextLinked = anchor->nextLinked;
    anchor->nextLinked = widget;
    if (fit)
    {
        widget->linkLow = widget->low;
        // An anchor at its window's start gives no scale, so the full range is taken. Otherwise an
        // anchor at 25 in 0..100 and a widget of range 0..200 at 30 give end 120, a quarter for
        // both.
        if (anchor->GetValueRaw() == anchor->linkLow)
            widget->linkHigh = widget->high;
        else
            widget->linkHigh = PanelScale(widget->low, int64_t(widget->GetValueRaw()) - widget->low,
                                          int64_t(anchor->linkHigh) - anchor->linkLow,
                                          int64_t(anchor->GetValueRaw()) - anchor->linkLow);
        RefitGroupEnds(anchor);
    }
}

void MoveGroup(CWidget* mover, int value, int force, int skipMover)
{
    if (!mover || !mover->GetPanel())
        return;
    const int32_t s = mover->linkLow;
    const int32_t e = mover->linkHigh;
    for (CWidget* member : LinkedRing(mover))
    {
        if ((skipMover && member == mover) || !member->IsAvailable())
            continue;
        int32_t target;
        // A window of one value has no fraction to carry over, so the member goes to its window's
        // start. Otherwise a mover at 25 in 0..100 sends a member with window 200..0 to 150.
        if (s == e || member->linkLow == member->linkHigh)
            target = member->linkLow;
        else
            target = PanelScale(member->linkLow, int64_t(member->linkHigh) - member->linkLow, int64_t(value) - s,
                                int64_t(e) - s);
        // A value outside the mover's window lands outside the member's window too, and perhaps
        // outside its range.
        target = ClampToRange(member, target);
        if (target != member->GetValueRaw() || force)
        {
            // Read before SetValue, because the redraw is given the previous value.
            const int old = member->GetValueRaw();
            member->SetValue(target, 1, mover, force);
            if (member->GetPanel())
                member->GetPanel()->RedrawWidgetValue(member, old);
        }
    }
}

// The widget itself is left out; unavailable members and those already at rest are skipped.
void RestoreRadioRing(CWidget* widget)
{
    if (!widget || !widget->GetPanel())
        return;
    int steps = 0;
    for (CWidget* member = widget->nextRadio; member && member != widget && steps < kPanelRingWalkMax;
         member = member->nextRadio, ++steps)
    {
        if (!member->IsAvailable())
            continue;
        const int32_t target = ClampToRange(member, member->radioRestValue);
        if (target != member->GetValueRaw())
        {
            const int old = member->GetValueRaw();
            member->SetValue(target, 1, widget, 0);
            member->GetPanel()->RedrawWidgetValue(member, old);
        }
    }
}

void LeaveRadioRing(CWidget* widget)
{
    if (!widget || widget->nextRadio == widget)
        return;
    CWidget* before = widget->nextRadio;
    int steps = 0;
    while (before->nextRadio != widget)
    {
        before = before->nextRadio;
        // When no predecessor turns up, only the widget's own link is reset and the other links
        // stay as they are.
        if (!before || before == widget || ++steps > kPanelRingWalkMax)
        {
            widget->nextRadio = widget;
            return;
        }
    }
    before->nextRadio = widget->nextRadio;
    widget->nextRadio = widget;
}
