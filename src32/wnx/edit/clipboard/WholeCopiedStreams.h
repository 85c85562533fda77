// The clipboard clips that a copy or cut made from wholly selected clips
// while drag and drop asked for them: a paste that selects its result puts
// these in as clips of their own instead of merging them into the
// destination's clips. Emptied before each drop.
#pragma once

#include "util/containers/TypedSet.h"

class CStream;

CSet<const CStream*>& WholeCopiedStreams();
