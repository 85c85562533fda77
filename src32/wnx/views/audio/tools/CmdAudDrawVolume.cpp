/*
 * Supplies the command's undo-menu name from the string resources, or an English one when that is
 * empty.
 */
#include "src32/wnx/views/audio/tools/CmdAudDrawVolume.h"

#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"

const char* CCmdAudDrawVolume::GetName()
{
    const char* name = AudioViewString(IDS_UNDO_DRAW_AUDIO_VOLUME);
    return *name ? name : "Draw Audio Volume";
}
