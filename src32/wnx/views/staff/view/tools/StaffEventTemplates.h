// The contents of new notation events that the Draw tool inserts: a chord,
// a hairpin and a pedal event, replaced by a press on an existing one (and
// by the event dialogs), and the pedal event picked up last. Shared by all
// staff views for the run of the program; never saved.
#pragma once

#include "seqeng/model/events/Event.h"

CEvent& ChordTemplate();   // a chord "C" without a grid
CEvent& HairpinTemplate(); // a crescendo with the events' defaults
CEvent& PedalTemplate();   // controller 64, value 127
CEvent& PickedPedal();     // kind None: no pedal event picked
