/*
 * Sets note and audio event velocities from a begin and an end value, constant when the two are
 * equal and otherwise a ramp over the selection's range. The dialog and the script entry fill the
 * same static table and copy it into the members before Execute. DoIt stores the range's ends,
 * which Visit needs to place each event on the ramp.
 */
#include "src32/wnx/edit/timing/CmdVelocityScale.h"

#include <climits>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/timing/TimingIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Order of the rows below and of the script arguments.
enum
{
    VelocityScaleFieldBegin,
    VelocityScaleFieldEnd,
    FieldPercentages,
    VelocityScaleFieldCount
};

// The table keeps its values between runs, so a script call also changes what the next dialog
// starts from.
DialogField g_velocityScaleFields[VelocityScaleFieldCount] = {
    {IDC_VELSCALE_BEGIN, Integer, 100, 0, INT_MAX},
    {IDC_VELSCALE_END, Integer, 100, 0, INT_MAX},
    {IDC_VELSCALE_PERCENT, Check, 0, 0, 0},
};

} // namespace

DialogField* CCmdVelocityScale::GetFields()
{
    return g_velocityScaleFields;
}

bool CCmdVelocityScale::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    if (DoFieldDialog(MessageOwner(), "VelocityScale", g_velocityScaleFields, VelocityScaleFieldCount, nullptr) != 1)
        return false;
    m_begin = static_cast<long>(g_velocityScaleFields[VelocityScaleFieldBegin].value);
    m_end = static_cast<long>(g_velocityScaleFields[VelocityScaleFieldEnd].value);
    m_percentages = g_velocityScaleFields[FieldPercentages].value != 0;
    RecordQslCommand(g_velocityScaleFields, VelocityScaleFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdVelocityScale::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    FillFieldsFromArgs(args, g_velocityScaleFields, VelocityScaleFieldCount);
    m_begin = static_cast<long>(g_velocityScaleFields[VelocityScaleFieldBegin].value);
    m_end = static_cast<long>(g_velocityScaleFields[VelocityScaleFieldEnd].value);
    m_percentages = g_velocityScaleFields[FieldPercentages].value != 0;
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdVelocityScale::DoIt(CSelection* mirror)
{
    m_from = mirror->GetFrom();
    m_thru = mirror->GetThru();
    // The event times stay as they are, so no sorting pass follows.
    return mirror->ForEachEvent(this, 0) != 0;
}

int CCmdVelocityScale::Visit(CSelection*, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    const bool note = event.GetType() == CEvent::Note;
    const bool audio = event.GetType() == CEvent::Wave;
    if (!note && !audio)
        return VisitNext;
    // An audio event's velocity is its clip volume.
    const long long vel = event.GetVel();
    // 64-bit: the bounds reach 2147483647.
    long long ramp = 0;
    // The ramp is the offset from begin at the event's time: from 50 to 100 over ticks 0 to 1000,
    // an event at 500 gets 25. A range of a single tick would divide by zero, so it takes half the
    // difference instead.
    if (m_begin != m_end)
        ramp = m_thru == m_from ? (static_cast<long long>(m_end) - m_begin) / 2
                                : (static_cast<long long>(event.GetTime()) - m_from) * (m_end - m_begin) /
                                      (m_thru - m_from);
    long long value;
    // Continuing with begin 50 and a ramp of 25, a velocity of 80 becomes 80 × 75 ÷ 100 = 60 as a
    // percentage, or plainly 75 as a value.
    if (m_percentages)
        value = m_begin == m_end ? vel * m_begin / 100 : vel * (m_begin + ramp) / 100;
    else
        value = m_begin + ramp;
    // Large percentages overshoot the velocity range: 100 at 150 percent gives 150, stored as 127.
    const int clamped = static_cast<int>(value < 0 ? 0 : value > 127 ? 127 : value);
    event.SetVel(clamped);
    stream->SetAt(index, event);
    return VisitNext;
}
