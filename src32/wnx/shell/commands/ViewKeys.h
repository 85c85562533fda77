// The DOS view keys (F6 and its shifted forms): one of the track view,
// the event list or the piano roll in front, the others closed.
#pragma once

// Restores and focuses the track view; closes every event list and piano
// roll.
void ShowTrackViewOnly();
// Restores and focuses the first view of kind (0 event list, 1 piano
// roll), or opens the view type openId when there is none; closes every
// view of the other kind.
void ShowOnlyViewOfKind(int kind, int openId);
