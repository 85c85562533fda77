/*
 * Compares the file's last-write time with m_seen on each Poll and, on the user's yes, imports the
 * file into the clip of the event at m_index. The stream callbacks keep m_index on the same event
 * while the stream changes; -1 means the event is gone, and the next Poll then ends the watch. The
 * object lives until Poll returns false or the watcher list is destroyed, and its destructor takes
 * the temporary file with it. The answers for all are shared with the other watchers through
 * ReloadYesToAll and ReloadNoToAll.
 */
#include "src32/wnx/shell/tools/WaveWatcher.h"

#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tools/ToolsIds.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

// A string-table template with its one "%s" replaced by text.
std::string fillName(UINT id, const char* text)
{
    std::string tmpl = LoadProgramString(id);
    const size_t at = tmpl.find("%s");
    if (at != std::string::npos)
        tmpl.replace(at, 2, text);
    return tmpl;
}

} // namespace

CWaveWatcher::CWaveWatcher(const std::string& path, CStream* stream, int index)
    : m_path(path), m_stream(stream), m_index(index)
{
    m_stream->Advise(this);
    m_stream->AdviseEvents(this);
    lastWriteTime(&m_seen);
}

CWaveWatcher::~CWaveWatcher()
{
    if (m_stream)
    {
        m_stream->UnadviseEvents(this);
        m_stream->Unadvise(this);
    }
    ::DeleteFileA(m_path.c_str());
    if (m_process)
        ::CloseHandle(m_process);
}

bool CWaveWatcher::lastWriteTime(FILETIME* time) const
{
    // Without sharing for writing, the open would fail while the editor holds the file open for
    // writing.
    HANDLE file = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL ok = ::GetFileTime(file, nullptr, nullptr, time);
    ::CloseHandle(file);
    return ok != FALSE;
}

bool CWaveWatcher::askReload() const
{
    if (ReloadYesToAll)
        return true;
    const CAudEvent* clip = m_stream->GetRefAt(m_index, nullptr).GetAudEvent();
    const char* name = clip ? clip->GetDescription() : "";
    const std::string caption = fillName(IDS_TOOL_RELOAD_CAPTION, name);
    const std::string text = fillName(IDS_TOOL_RELOAD_QUESTION, name);
    const int answer = ShellCustomMessageBox(FrameWindow, text.c_str(), caption.c_str(),
                                             MB_YESNOYESTOALL | MB_ICONEXCLAMATION, 0);
    if (answer == IdYesToAll)
        ReloadYesToAll = true;
    else if (answer == IdNoToAll)
        ReloadNoToAll = true;
    return answer == IDYES || answer == IdYesToAll;
}

void CWaveWatcher::reload()
{
    CEvent copy = m_stream->GetAt(m_index);
    CAudEvent* clip = copy.GetAudEvent();
    if (!clip)
        return;
    clip->DeleteAll();
    // The clip's audio is replaced only when the file could be read.
    if (!clip->ImportRiffWave(m_path.c_str(), nullptr, 0, 1))
        return;
    // Event callbacks are off during the exchange: a removal reported at m_index would set it to
    // -1. The event's new place comes back in newIndex instead, and a failed change keeps the old
    // one.
    m_stream->UnadviseEvents(this);
    int newIndex = m_index;
    if (CModifyEvent::DoAndRecord(m_stream, m_index, m_stream, copy, nullptr, 0, &newIndex))
        m_index = newIndex;
    m_stream->AdviseEvents(this);
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
}

bool CWaveWatcher::Poll()
{
    if (m_index < 0 || !m_stream)
        return false;
    FILETIME written;
    if (!lastWriteTime(&written))
        return false;
    if (::CompareFileTime(&written, &m_seen) > 0)
    {
        // Noted before the question, so a change the user declines is not asked about again until
        // the file is written anew.
        m_seen = written;
        if (!ReloadNoToAll && askReload())
            reload();
    }
    DWORD code = 0;
    // Tested after the file, so a save made just before the editor closed is still offered.
    if (m_process && ::GetExitCodeProcess(m_process, &code) && code != STILL_ACTIVE)
        return false;
    return true;
}

void CWaveWatcher::OnStreamDestroy(CStream* stream)
{
    if (stream != m_stream)
        return;
    // The stream's sink sets go with it: nothing to unsubscribe.
    m_stream = nullptr;
    m_index = -1;
}

void CWaveWatcher::OnInsertAt(CStream* stream, int index, int count)
{
    // An insertion at the event's own place pushes it on: index 5 with 2 inserted at 5 becomes 7.
    if (stream == m_stream && m_index >= 0 && m_index >= index)
        m_index += count;
}

void CWaveWatcher::OnRemoveAt(CStream* stream, int index, int count)
{
    // With the event at 5, removing 3 from 1 leaves it at 2; removing 3 from 4 takes it, giving
    // -1.
    if (stream != m_stream || m_index < 0)
        return;
    // A block that holds the event takes it, wherever in the block it lay.
    if (m_index >= index && m_index < index + count)
        m_index = -1;
    else if (index < m_index)
        m_index -= count;
}

void CWaveWatcher::OnEventsSwapped(CStream* stream, int a, int b)
{
    if (stream != m_stream)
        return;
    if (m_index == a)
        m_index = b;
    else if (m_index == b)
        m_index = a;
}
