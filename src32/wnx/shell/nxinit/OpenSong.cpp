/*
 * Loads a song file and makes it the current song. The new song is loaded completely before the
 * old one is destroyed, so a failure at any step leaves the current song and the frame's title as
 * they were.
 */
#include "src32/wnx/shell/nxinit/OpenSong.h"

#include <cstdio>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/nxinit/ProgramGlobals.h"
#include "util/files/BufDiskFile.h"

namespace {

// The results a host keeps the loaded song for.
bool kept(CSeq::FileResult result)
{
    // These results count as loaded although audio, loops or effects may be incomplete; any other
    // result discards the song.
    return result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
           result == CSeq::EffectsLost;
}

void reportNotOpened(const char* path)
{
    char text[512];
    std::snprintf(text, sizeof text, LoadProgramString(IDS_FILE_NOT_OPENED).c_str(), path);
    ErrorBox(text);
}

} // namespace

bool OpenSongFile(const char* path)
{
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenRead))
    {
        reportNotOpened(path);
        return false;
    }
    CSeq* song = CSeq::Create();
    if (!song)
    {
        file.Close();
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }
    const CSeq::FileResult result = song->Load(file, path);
    file.Close();
    if (!kept(result))
    {
        CSeq::Destroy(song);
        reportNotOpened(path);
        return false;
    }
    if (CurrentSeq)
        CSeq::Destroy(CurrentSeq);
    CurrentSeq = song;
    if (FrameWindow)
    {
        const std::string full = path;
        // Takes what follows the last slash of either kind: "C:\Songs\a.mid" gives "a.mid".
        // Without a slash, npos + 1 wraps to 0 and the whole path is used.
        const std::string title = std::string(kFrameCaption) + " - " + full.substr(full.find_last_of("\\/") + 1);
        ::SetWindowTextA(FrameWindow, title.c_str());
    }
    return true;
}
