/*
 * Asks for the export's file and decides its kind from the name and the filter. The chosen folder
 * is kept for the next export while the program runs; a cancelled dialog changes neither it nor
 * the caller's kind.
 */
#include "src32/wnx/edit/audioexport/AudioExport.h"

#include <commdlg.h>

#include <cstring>
#include <string>

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const UINT kExportAudioCommand = 120;

// The folder of the last exported file, where the next export starts.
std::string s_lastFolder;

} // namespace

AudioExportKind AudioExportKindOf(const char* path, int filterIndex)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    const char* slash = path ? std::strrchr(path, '\\') : nullptr;
    // The dot counts only behind the last backslash: in "C:\my.ra\song" it belongs to the folder,
    // so the filter decides. Case is ignored, so "SONG.RA" is RealAudio.
    if (dot && (!slash || dot > slash) && ::lstrcmpiA(dot + 1, "ra") == 0)
        return AudioExportRealAudio;
    return filterIndex == AudioExportRealAudio ? AudioExportRealAudio : AudioExportWave;
}

int ChooseAudioExportFile(char* path, int size, AudioExportKind* kind)
{
    const std::string filter = FileDialogFilter(IDS_EXPORT_AUDIO_FILTER);
    const std::string extension = LoadProgramString(IDS_EXPORT_AUDIO_EXTENSION);
    const std::string title = GetCommandMenuText(kExportAudioCommand);
    // The dialog reads this buffer as its first file name, so it must hold a valid string.
    path[0] = '\0';
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = FrameWindow;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = AudioExportWave;
    ofn.lpstrFile = path;
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrInitialDir = s_lastFolder.empty() ? nullptr : s_lastFolder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP;
    GuardFileDialogNames(ofn);
    if (!::GetSaveFileNameA(&ofn))
        return 0;
    // nFileOffset is where the file name starts, so the characters before it are the folder:
    // "C:\Mix\a.wav" has offset 7 and leaves "C:\Mix\".
    if (ofn.nFileOffset > 0)
        s_lastFolder.assign(path, ofn.nFileOffset);
    *kind = AudioExportKindOf(path, static_cast<int>(ofn.nFilterIndex));
    return 1;
}
