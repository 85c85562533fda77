/*
 * Handles a drop on the frame by passing a single file to DroppedFileOpener, with playback stopped
 * around the opening.
 */
#include "src32/wnx/shell/frame/DroppedFiles.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

bool (*DroppedFileOpener)(const char* path) = OpenFileCommand;

void OnFrameDropFiles(HDROP drop)
{
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count == 1)
    {
        // Noted before StopPlayback, as the state at the drop decides whether to play; a file that
        // fails to open starts nothing.
        const bool wasPlaying = g_bPlaying != 0;
        if (wasPlaying)
            StopPlayback();
        char path[128] = "";
        ::DragQueryFileA(drop, 0, path, sizeof path);
        if (DroppedFileOpener && DroppedFileOpener(path) && wasPlaying)
            PlaySong();
    }
    else if (count > 1)
        ErrorBoxId(IDS_ONE_FILE_AT_A_TIME);
    ::DragFinish(drop);
}
