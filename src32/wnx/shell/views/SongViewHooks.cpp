#include "src32/wnx/shell/views/SongViewHooks.h"

#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

void ViewsBeforeSave()
{
    for (int i = 0; i < LiveViews.GetCount(); ++i)
        LiveViews.GetAt(i)->BeforeSave();
    WriteSongWindowData(CurrentSeq);
}

void ViewsAfterLoad()
{
    ::LockWindowUpdate(MdiClientWindow);
    CloseClosableViews();
    // Opening the song's views may count changes; a song that was
    // unchanged when loaded stays unchanged.
    const unsigned long changesBefore = ChangeCounter;
    ReadSongWindowData(CurrentSeq);
    if (changesBefore == 0 && ChangeCounter != 0)
    {
        ChangeCounter = 0;
        UpdateFrameTitle();
    }
    ::LockWindowUpdate(nullptr);
}
