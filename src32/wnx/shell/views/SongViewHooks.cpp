#include "src32/wnx/shell/views/SongViewHooks.h"

#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

// The song's own window data (its views and their places) is not read or
// written yet: the views keep to their types' last state.

void ViewsBeforeSave()
{
    for (int i = 0; i < LiveViews.GetCount(); ++i)
        LiveViews.GetAt(i)->BeforeSave();
}

void ViewsAfterLoad()
{
    ::LockWindowUpdate(MdiClientWindow);
    CloseClosableViews();
    ::LockWindowUpdate(nullptr);
}
