// Until the staff view brings its chord dialog, a Chord event cannot be
// edited from the event list: the request is refused with a beep and the
// event stays as it is.
#include "src32/wnx/views/eventlist/ChordDialog.h"

int DoChordDialog(HWND, CEvent*, CTrack*)
{
    ::MessageBeep(static_cast<UINT>(-1));
    return 0;
}
