// The selection's snapshot operations where the command snapshots are not
// built (they reach the open views and the hint broadcast): no clone or
// snapshot can be made, so a command does not run. Selecting by the event
// filter asks for the filter in its dialog first: without windows nothing
// is asked, and the selection stays as it is.
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

CSelection* CTrkEvtSelection::Clone(CSeq*)
{
    return nullptr;
}

int CTrkEvtSelection::MakeSnapshot(CDuperSwapper**, CSelection**)
{
    return 0;
}

void CTrkEvtSelection::StreamReplaced(CStream*, CStream*) {}

void CTrkEvtSelection::SyncWithMirror(CSelection*, CStream*, CStream*, int) {}

void CTrkEvtSelection::SwapRangeWith(CSelection*) {}

void CTrkEvtSelection::RecomputeIfDirty() {}

void CTrkEvtSelection::SelectByFilter() {}
