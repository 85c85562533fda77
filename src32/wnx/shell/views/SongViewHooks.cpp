#include "src32/wnx/shell/views/SongViewHooks.h"

#include <string>

#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/shell/layouts/UnopenedWindows.h"
#include "src32/wnx/shell/layouts/WindowData.h"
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
    WindowDataReading reading;
    ReadSongWindowData(CurrentSeq, &reading);
    KeepSongUnchangedSince(changesBefore);
    ::LockWindowUpdate(nullptr);
    // The windows that could not be opened are named, once the frame
    // shows what did open; the song keeps their records.
    const std::string unopened = SongUnopenedWindowsText(reading, GetSongFileName(SongFileName));
    if (!unopened.empty())
        ErrorBox(unopened.c_str());
}
