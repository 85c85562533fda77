// CTrkEvtSelection: the selection's side of command snapshots. Until the
// snapshots exist no snapshot or clone can be made: a command then does not
// run.
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

CSelection* CTrkEvtSelection::Clone(CSeq*)
{
    return nullptr;
}

int CTrkEvtSelection::MakeSnapshot(CDuperSwapper** ppSwapper, CSelection** ppMirror)
{
    return 0;
}

void CTrkEvtSelection::StreamReplaced(CStream*, CStream*) {}

void CTrkEvtSelection::SyncWithMirror(CSelection*, CStream*, CStream*, int) {}

void CTrkEvtSelection::SwapRangeWith(CSelection*) {}

void CTrkEvtSelection::RecomputeIfDirty() {}
