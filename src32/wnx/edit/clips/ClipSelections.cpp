/*
 * Resets the selections held in a command's snapshot to a given list of clips. A null snapshot is
 * ignored, and mirrors that are not a CTrkEvtSelection stay as they are.
 */
#include "src32/wnx/edit/clips/ClipSelections.h"

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

void SelectOnlyInMirrors(CDuperSwapper* snapshot, const std::vector<CStream*>& clips)
{
    if (!snapshot)
        return;
    for (int i = 0; i < snapshot->GetMirrorCount(); ++i)
    {
        CTrkEvtSelection* mirror = dynamic_cast<CTrkEvtSelection*>(snapshot->GetMirrorAt(i));
        if (!mirror)
            continue;
        mirror->SelectNone();
        for (CStream* clip : clips)
            mirror->SelectStream(clip);
    }
}
