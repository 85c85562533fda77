// The marker list of the time keys (F5 in a time field or the in-place
// editor): Now, the beginning, the end, the selection's From and Thru and
// every marker of the song; the chosen item's time goes into the field.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

class CSeq;

enum { IdMarkerPickList = 702 };

struct MarkerPickItem
{
    long time;
    bool locked;
    std::string text;
};

// The list's items in order: "<Now>", "<Beginning>", "<End>", "<From>",
// "<Thru>", then the song's markers in map order. Without a song Now and
// the end are 0 and there are no markers.
std::vector<MarkerPickItem> MarkerPickItems(CSeq* song, long from, long thru);

// Runs the list over the current song (ShellHooks) and the current
// selection; true with the chosen item's time, false for Cancel or OK
// without a choice. The focus returns to the owner.
bool PickMarkerTime(HWND owner, long* time);
