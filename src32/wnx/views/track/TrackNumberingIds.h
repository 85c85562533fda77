// The messages of the track view's Insert Track and Delete Track.
#pragma once

#define IDS_INSERT_TRACK_LAST_SLOT_TAKEN 3871
#define IDS_DELETE_TRACK_NOT_RECORDED 3872
#define IDS_RENUMBER_LAST_SLOT_TAKEN 3897
