// After a clip edit: every view's selection mirrored in the snapshot
// selects just the given clips.
#pragma once

#include <vector>

class CDuperSwapper;
class CStream;

void SelectOnlyInMirrors(CDuperSwapper* snapshot, const std::vector<CStream*>& clips);
