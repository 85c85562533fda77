// A panel may be closed by its own doing: a button whose script opens or
// starts a song, a script-file or window-layout binding, each closes the
// song's views while the panel's widget, action and flush are still on the
// stack. So a panel is deleted only when no panel code runs: the entry
// points (a widget's change, the flush, the panel's windows) hold a
// PanelDispatch, and a panel disposed of meanwhile goes quiet and is
// deleted when the outermost one ends.
#pragma once

class CPanelModel;

// Held while panel code runs; the outermost one deletes the panels
// disposed of meanwhile.
class PanelDispatch
{
public:
    PanelDispatch();
    ~PanelDispatch();

    PanelDispatch(const PanelDispatch&) = delete;
    PanelDispatch& operator=(const PanelDispatch&) = delete;
};

// Deletes the panel now when no panel code runs; otherwise it sends
// nothing more, lets go of its tracks and is deleted when the outermost
// dispatch ends.
void DisposePanel(CPanelModel* panel);
// Whether the panel waits to be deleted.
bool IsPanelDisposed(const CPanelModel* panel);
