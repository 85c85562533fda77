/*
 * Each accessor returns a reference to a function-local static built on the first call, so
 * assigning through it changes what every later caller reads.
 */
#include "src32/wnx/views/staff/view/tools/StaffEventTemplates.h"

CEvent& ChordTemplate()
{
    static CEvent chord(CEvent::Chord, "C");
    return chord;
}

CEvent& HairpinTemplate()
{
    static CEvent hairpin(CEvent::Hairpin); // a crescendo of 120 ticks
    return hairpin;
}

CEvent& PedalTemplate()
{
    static CEvent pedal = [] {
        CEvent e(CEvent::Control);
        e.SetCtrlNum(64);
        e.SetCtrlVal(127);
        return e;
    }();
    return pedal;
}

CEvent& PickedPedal()
{
    static CEvent picked;
    return picked;
}
