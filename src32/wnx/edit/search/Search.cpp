/*
 * Finds the next event that passes the Search filter and moves the song's current time to it. Menu
 * commands run the same built-ins as scripts; these end in SearchFromNow, which calls
 * FindMatchingEvent from the current time and, if nothing is found and the user agrees, once more
 * from time 0. g_lastFound links one search to the next, so that a repeated search can step past
 * its own last hit.
 */
#include "src32/wnx/edit/search/Search.h"

#include <climits>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/MultiStream.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EvtFiltDialog.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// Where the last search stopped; the largest long when there was none.
long g_lastFound = LONG_MAX;

// The numbers of the tracks the active view, else the track view, searches.
void collectViewTracks(CSet<int>* numbers)
{
    CAppView* view = GetActiveAppView();
    if (!view)
        view = GetTrackAppView();
    if (view)
        view->GetSelectedTrackNumbers(0, numbers);
}

// A menu command runs its built-in; a script error cannot arise from no
// arguments, but none may leave the frame's command handler.
void runBuiltIn(ScriptValue (*builtIn)(const IScriptArgs&))
{
    try
    {
        // The single value stands for the built-in itself, so GetCount() is 1 and QslGotoSearch
        // opens the filter dialog.
        CScriptArgVector args({ScriptValue::OfText("")});
        builtIn(args);
    }
    catch (const CScriptError&)
    {
    }
}

} // namespace

int FindMatchingEvent(long from, long thru, long* pFound)
{
    CSet<int> numbers;
    if (!CurrentSeq)
        return 0;
    collectViewTracks(&numbers);
    CIntToTrackPtrDict byNumber;
    for (int i = 0; i < numbers.GetCount(); ++i)
    {
        CTrack* track = nullptr;
        // Numbers without a track in the song are dropped.
        if (CurrentSeq->GetTracks()->Lookup(numbers.GetAt(i), &track))
            byNumber.Add(numbers.GetAt(i), track);
    }
    if (byNumber.GetCount() == 0)
        return 0;
    CMultiStream merged(byNumber);
    for (int i = merged.Rebuild(from); i >= 0 && i < merged.GetLength(); ++i)
    {
        const CEvent event = merged.GetAt(i);
        // Stopping here relies on the merged events being in time order; thru itself is excluded.
        if (event.GetTime() >= thru)
            return 0;
        if (MatchEventFilter(FilterSearch, event))
        {
            *pFound = event.GetTime();
            return 1;
        }
    }
    return 0;
}

int SearchFromNow(int next)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    const long now = song->GetNow();
    // If the song still stands at the last hit, say 960, a repeated search begins at 961, or it
    // would find the same event again; further matches on tick 960 are passed over too. If the
    // current time has changed since, the search begins right at it.
    const long start = next && g_lastFound == now ? now + 1 : now;
    g_lastFound = start;
    CWaitCursor wait;
    long found = 0;
    if (!FindMatchingEvent(start, LONG_MAX, &found))
    {
        if (AskYesNo(MessageOwner(), MAKEINTRESOURCEA(IDS_SEARCH_FROM_START), 0, 0) != IDYES)
        {
            // With no last hit on record, the next repeated search includes the current time
            // again.
            g_lastFound = LONG_MAX;
            return 0;
        }
        // Ends before start, so this pass covers just the times the first one left out.
        if (!FindMatchingEvent(0, start, &found))
        {
            ErrorBoxId(IDS_SEARCH_NOTHING_FOUND);
            g_lastFound = LONG_MAX;
            return 0;
        }
    }
    g_lastFound = found;
    song->SetNow(found);
    return 1;
}

ScriptValue QslGotoSearch(const IScriptArgs& args)
{
    if (args.GetCount() > 2)
        ThrowQslArgCountError();
    // A second argument, whatever its value, skips the dialog and uses the Search filter as it
    // stands.
    if (args.GetCount() == 1)
    {
        if (!EvtFiltDialog(FrameWindow, FilterSearch))
            return QslEmptyValue();
        RecordQslText("(GotoSearch 1)");
    }
    return ScriptValue::OfNumber(SearchFromNow(0));
}

ScriptValue QslGotoSearchNext(const IScriptArgs& args)
{
    if (args.GetCount() != 1)
        ThrowQslArgCountError();
    RecordQslText("(GotoSearchNext)");
    return ScriptValue::OfNumber(SearchFromNow(1));
}

void RunGotoSearch(HWND, UINT)
{
    runBuiltIn(QslGotoSearch);
}

void RunGotoSearchNext(HWND, UINT)
{
    runBuiltIn(QslGotoSearchNext);
}
