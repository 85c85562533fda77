/*
 * Fills audio events from a wave file. ImportWaveIntoEvent takes the given path or asks for one
 * with the open dialog, whose panel may change StereoSplit, lets the left clip import the file and
 * names the clips after it. The song is not touched here; inserting the events is left to the
 * caller.
 */
#include "src32/wnx/shell/waveimport/WaveImport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/waveimport/ImportWavePanel.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/shell/waveimport/WavePaths.h"

bool StereoSplit = true;

namespace {

// The file the open dialog gives, "" when cancelled.
std::string askForWaveFile()
{
    char path[MAX_PATH] = "";
    // Kept in a variable because ofn holds only a pointer to its characters, which must last until
    // the dialog returns.
    const std::string filter = FileDialogFilter(IDS_WAVE_FILTER);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = FrameWindow;
    ofn.hInstance = g_hInstance;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = Settings.waveFileDir.c_str();
    ofn.lpstrDefExt = "wav";
    // OFN_EXPLORER brings the hook its CDN_ notices, and OFN_ENABLETEMPLATE takes the panel from
    // the resources of g_hInstance.
    ofn.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn.lpTemplateName = "IMPORTWAVE";
    ofn.lpfnHook = ImportWavePanelHook;
    if (!::GetOpenFileNameA(&ofn))
        return std::string();
    // The folder without its last backslash, unless it is a drive's root.
    Settings.waveFileDir.assign(path, ofn.nFileOffset > 0 ? ofn.nFileOffset - 1 : 0);
    // For C:\Music\a.wav nFileOffset is 9 and the 8 characters C:\Music stay. For C:\a.wav only C:
    // is left, which would mean the drive's current folder, so the backslash is put back.
    if (!Settings.waveFileDir.empty() && Settings.waveFileDir.back() == ':')
        Settings.waveFileDir += '\\';
    return path;
}

// The part of path after its last backslash, without its extension.
std::string clipName(const std::string& path)
{
    const size_t slash = path.find_last_of('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder's name does not count;
    // take.one.wav gives take.one.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool ImportWaveIntoEvent(CEvent* left, CEvent* right, const char* path)
{
    if (!left || left->GetType() != CEvent::Wave || (right && right->GetType() != CEvent::Wave))
        return false;
    const std::string chosen = path ? std::string(path) : askForWaveFile();
    if (chosen.empty())
        return false;
    CAudEvent* leftClip = left->GetAudEvent();
    // Read only after the dialog has closed, as its box may have changed StereoSplit. When that is
    // clear, the import gets no right clip.
    CAudEvent* rightClip = right && StereoSplit ? right->GetAudEvent() : nullptr;
    if (!leftClip)
        return false;
    int imported;
    {
        // The block ends the wait cursor before an error box can appear.
        CWaitCursor wait;
        imported = leftClip->ImportRiffWave(ShortOrLongPath(chosen.c_str()).c_str(), rightClip, 0, 0);
    }
    if (!imported)
    {
        ErrorBoxId(IDS_WAVE_IMPORT_FAILED);
        return false;
    }
    const std::string name = clipName(chosen);
    // A pair from take.wav is named take1 and take2; a single clip is just take.
    if (rightClip && rightClip->GetDuration() > 0)
    {
        rightClip->SetDescription((name + "2").c_str());
        leftClip->SetDescription((name + "1").c_str());
    }
    else
        leftClip->SetDescription(name.c_str());
    return true;
}
