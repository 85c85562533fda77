/*
 * Answers the interpreter's questions about the program and carries out its requests, mostly as
 * thin calls to the current song, the active selection and the frame. Without a song or a
 * selection the getters answer 0 and the setters do nothing, so a script need not have either. The
 * only state held here is the stack of wait cursors; the rest is looked up again on each call.
 */
#include "src32/wnx/qsl/program/QslProgramHost.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/CommandErrorCarrier.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// Counts the visits and changes nothing; answering VisitNext each time carries the walk through to
// its end.
class CCountEvents : public IForEachEvent
{
public:
    long count = 0;
    int Visit(CSelection*, CStream*, int) override
    {
        ++count;
        return VisitNext;
    }
};

} // namespace

// Both are defined here and not in the header, which only forward-declares CWaitCursor: destroying
// the unique_ptr elements needs the complete type.
CQslProgramHost::CQslProgramHost() = default;
CQslProgramHost::~CQslProgramHost() = default;

unsigned long CQslProgramHost::GetNow()
{
    return CurrentSeq ? static_cast<unsigned long>(CurrentSeq->GetNow()) : 0;
}

void CQslProgramHost::SetNow(unsigned long now)
{
    if (CurrentSeq)
        CurrentSeq->SetNow(static_cast<long>(now));
}

bool CQslProgramHost::IsPlaying()
{
    return g_bPlaying != 0;
}

// The time at which the last event starts, so a long final note sounds on beyond it.
unsigned long CQslProgramHost::GetEnd()
{
    return CurrentSeq ? static_cast<unsigned long>(CurrentSeq->GetLastEventStartTime()) : 0;
}

// Answers 0 without a song, so a caller that divides by it must check first.
int CQslProgramHost::GetTimebase()
{
    return CurrentSeq ? CurrentSeq->GetPPQ() : 0;
}

bool CQslProgramHost::HasSelection()
{
    return GetActiveSelection() != nullptr;
}

// 0 is also a real position; HasSelection is what tells an absent selection from one that starts
// at 0.
long CQslProgramHost::GetFrom()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection ? selection->GetFrom() : 0;
}

long CQslProgramHost::GetThru()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection ? selection->GetThru() : 0;
}

void CQslProgramHost::SetTickRange(long from, long thru)
{
    if (CTrkEvtSelection* selection = GetActiveSelection())
        selection->SetTickRange(from, thru);
}

// Walks the whole selection on each call, so the cost grows with its size.
long CQslProgramHost::CountSelectedEvents()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        return 0;
    CCountEvents counter;
    selection->ForEachEvent(&counter, 0);
    return counter.count;
}

void CQslProgramHost::SelectionChanged()
{
    NotifySelectionChanged(nullptr);
}

void CQslProgramHost::SortTrackEvents(int track)
{
    CTrack* found = CurrentSeq ? LookupTrack(track, CurrentSeq) : nullptr;
    if (!found)
        return;
    CStreamPtrArray* streams = found->GetStreams();
    // Empty slots in the stream array are skipped.
    for (int i = 0; i < streams->GetCount(); ++i)
        if (CStream* stream = streams->GetAt(i))
            stream->TemporalSort();
}

std::string CQslProgramHost::LoadText(int id)
{
    return LoadProgramString(static_cast<UINT>(id));
}

void CQslProgramHost::ErrorBox(const char* text)
{
    ::ErrorBox(text);
}

void CQslProgramHost::StatusLine(const char* text)
{
    if (text)
        ShowStatusLine(text);
    else
        ShowStatusLine(nullptr);
}

void CQslProgramHost::Beep()
{
    ::MessageBeep(MB_OK);
}

// Each call pushes one cursor object and EndWaitCursor destroys the newest, so nested pairs work
// and an end without a beginning does nothing.
void CQslProgramHost::BeginWaitCursor()
{
    m_waitCursors.push_back(std::unique_ptr<CWaitCursor>(new CWaitCursor));
}

void CQslProgramHost::EndWaitCursor()
{
    if (!m_waitCursors.empty())
        m_waitCursors.pop_back();
}

// Sets the shape only and leaves the stack alone, so no EndWaitCursor is owed for it.
void CQslProgramHost::RestoreWaitCursor()
{
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

bool CQslProgramHost::IsEscapeDown()
{
    // The high bit says that the key is down now; the low bit, which reports an earlier press, is
    // masked off. The call needs no message loop, so it works while a script is busy.
    return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void CQslProgramHost::ShowEscapeBox()
{
    ShellMessageBox(FrameWindow, "", "", MB_OKCANCEL);
}

// Milliseconds that wrap to 0 after about 49.7 days; measure a span by unsigned subtraction, which
// survives the wrap.
unsigned long CQslProgramHost::TickCount()
{
    return ::GetTickCount();
}

// Gives up the processor for about a millisecond, so that a waiting loop does not spin.
void CQslProgramHost::YieldSlice()
{
    ::Sleep(1);
}

bool CQslProgramHost::IsCommandEnabled(int id)
{
    return ::IsCommandEnabled(static_cast<UINT>(id)) != 0;
}

void CQslProgramHost::SetHelpContext(int id)
{
    ::SetHelpContext(static_cast<unsigned long>(id));
}

void CQslProgramHost::RunMenuCommand(int id)
{
    // Made before the message goes out. SendMessage returns only when the command has been
    // handled, and an error carried back from it is rethrown here, on the script's side of the
    // window procedure.
    CCommandErrorCarrier carrier;
    ::SendMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    carrier.RethrowCarried();
}

std::string CQslProgramHost::QslFolder()
{
    return Settings.qslFileDir;
}

// Writes path only when a file was chosen. A cancelled dialog and a failed one both answer false.
bool CQslProgramHost::AskProgramFile(const std::string& initialFolder, std::string* path)
{
    // The dialog structure holds bare pointers into these strings, so they must live until the
    // dialog closes.
    const std::string filter = FileDialogFilter(IDS_QSL_FILE_FILTER);
    const std::string title = LoadProgramString(IDS_QSL_FILE_TITLE);
    // Goes in as the suggested name and comes back as the full path; a path too long for it makes
    // the dialog fail.
    char name[260] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = FrameWindow;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP;
    if (!::GetOpenFileNameA(&dialog))
        return false;
    *path = name;
    return true;
}

CQslProgramHost& QslProgramHost()
{
    static CQslProgramHost host;
    return host;
}
