// Edit > Select > By Time: the selection's From and Thru in a dialog of
// two time fields; OK makes them the selection's range.
#pragma once

class CTrkEvtSelection;

// The Thru field has the focus when focusThru is set, else From. True on
// OK (the range changed, every view told); a Thru before From selects
// From..From.
bool SelectByTimeDialog(CTrkEvtSelection* selection, bool focusThru);
