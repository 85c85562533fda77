/*
 * Sends selected audio clips to an external editor, one process per clip. Run has the selection
 * call Visit for its events; Visit exports the clip to a free temporary name, creates a
 * CWaveWatcher on that file, starts the editor and hands the watcher to the polling list. Errors
 * show a box and end the walk, yet Run still returns true when an earlier clip had been started,
 * because m_started is only cleared at the beginning. EnsureToolTempFolder must have succeeded
 * before Run, since the temporary names are built on ToolTempFolder.
 */
#include "src32/wnx/shell/tools/WaveTool.h"

#include <cstdio>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tools/ToolCommandLine.h"
#include "src32/wnx/shell/tools/ToolTempFolder.h"
#include "src32/wnx/shell/tools/ToolsIds.h"
#include "src32/wnx/shell/tools/WaveWatcher.h"

namespace {

const int kNextEvent = 0, kStopWalk = 2;

bool exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "Tool copy N of NAME.wav" (string 1613) with its "%s", "%d", "%s" filled.
std::string copyName(const std::string& folder, int n, const std::string& name)
{
    std::string tmpl = LoadProgramString(IDS_TOOL_COPY_NAME);
    const std::string values[] = {folder, std::to_string(n), name};
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < tmpl.size(); ++i)
    {
        // Placeholders are filled by position, whichever of the two letters they carry; after the
        // third, a "%s" stays as text.
        if (tmpl[i] == '%' && i + 1 < tmpl.size() && (tmpl[i + 1] == 's' || tmpl[i + 1] == 'd') && next < 3)
        {
            text += values[next++];
            ++i;
        }
        else
            text.push_back(tmpl[i]);
    }
    return text;
}

// The first free temporary name, "" when every number is taken.
std::string temporaryName(bool shortName, const std::string& description)
{
    const std::string& folder = ToolTempFolder();
    std::string base = ToolFileNameForm(description);
    if (base.empty())
        base = "Audio Event";
    // n ends at 65534, so four hexadecimal digits are enough: n = 26 gives "TOOL001A.wav".
    for (int n = 1; n < 0xFFFF; ++n)
    {
        std::string name;
        if (shortName)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%04X", n);
            name = folder + "\\TOOL" + number + ".wav";
        }
        else
            name = copyName(folder, n, base);
        if (!exists(name))
            return name;
    }
    return std::string();
}

} // namespace

std::string ToolFileNameForm(const std::string& description)
{
    std::string name = description;
    for (char& c : name)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // strchr also finds the terminating zero of its string, so u is tested for 0 first.
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                          (u != 0 && std::strchr(" @!#$%&()-^_`{}~", u));
        if (!keep)
            c = '_';
    }
    return name;
}

bool CWaveTool::IsEnabled(CSelection* selection, bool playing)
{
    return !playing && SelectionHasAudioEvents(selection);
}

bool CWaveTool::Run(CSelection* selection)
{
    m_started = false;
    if (selection)
        selection->ForEachEvent(this, 0);
    return m_started;
}

int CWaveTool::Visit(CSelection* selection, CStream* stream, int index)
{
    long start = 0, end = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
    const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    if (!clip)
        return kNextEvent;
    const std::string name = temporaryName(ShortFileName, clip->GetDescription());
    if (name.empty() || !clip->ExportRiffWave(name.c_str()))
    {
        ErrorBoxId(IDS_TOOL_CANNOT_CREATE_FILE);
        return kStopWalk;
    }
    // Made before the editor starts, so that the time it notes is that of the export and a quick
    // save counts as a change. On a failed start its destructor removes the file.
    CWaveWatcher* watcher = new CWaveWatcher(name, stream, index);
    // Counted from the clip's start: a clip at sample 44100 and a selection from 66150 give 22050.
    const long from = selection->GetFromSample() - start;
    // The selection's Thru in samples is the first sample after it.
    const long length = selection->GetThruSample() - selection->GetFromSample();
    PROCESS_INFORMATION process;
    if (!StartToolProcess(WaveToolCommandLine(ExePath, name, ShortFileName, RegionFlag, from, length),
                          CurrentDirectory, &process))
    {
        ErrorBoxId(IDS_TOOL_CANNOT_CREATE_PROCESS);
        delete watcher;
        return kStopWalk;
    }
    ::CloseHandle(process.hThread);
    // From here the watcher's destructor closes the process handle.
    watcher->SetProcess(process.hProcess);
    ::WaitForInputIdle(process.hProcess, 10000);
    AddToolWatcher(watcher);
    m_started = true;
    return kNextEvent;
}
