/*
 * Turns a finished gesture into a list of tempo changes and writes it to the current song. The
 * freehand and line tools work theirs out from the view's geometry, the eraser passes an empty
 * list, and all three go through DrawTempos to RewriteTempoRange. There the edits are made on a
 * shadow map, which reaches the song only through the commit.
 */
#include "src32/wnx/views/track/tempo/TempoTools.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/grid/GridView.h"
#include "src32/wnx/views/track/tempo/TempoSteps.h"

namespace {

const UINT kTempoToolsOutOfMemory = 1;

} // namespace

int RewriteTempoRange(int nameId, long tickFrom, long tickThru, const std::vector<CTempo>& tempos,
                      const CTempo* holdAfter)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    CTempoMap* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTempoMap(nameId, song->GetTempoMap(), &shadow);
    if (!action)
        return 0;
    CWaitCursor wait;
    bool ok = true;
    // Equal indexes at this tick and the one before mean no change starts here; one that does is
    // kept and holdAfter is not added.
    if (holdAfter && shadow->IndexForTime(holdAfter->GetTime()) == shadow->IndexForTime(holdAfter->GetTime() - 1))
        ok = shadow->Add(*holdAfter) != 0;
    if (ok)
    {
        // The cut comes before the adds, or it would take the new changes too.
        shadow->CutTo(nullptr, tickFrom, tickThru, 0, nullptr);
        for (const CTempo& tempo : tempos)
            if (!(ok = shadow->Add(tempo) != 0))
                break;
    }
    if (ok && action->CommitAndRecord())
        return 1;
    // Reached by a failed add as well as a failed commit; dropping the action abandons the edits.
    delete action;
    ErrorBoxId(kTempoToolsOutOfMemory);
    return 0;
}

int DrawTempos(long tickFrom, long tickThru, const std::vector<CTempo>& tempos)
{
    return RewriteTempoRange(IDS_UNDO_DRAW_TEMPOS, tickFrom, tickThru, tempos);
}

int CTempoToolFreeDraw::Apply(HWND window, long tickFrom, long tickThru)
{
    CGridView* view = GridViewFromWindow(window);
    // With no stroke columns it stops here, before the range is cleared.
    if (!view || m_pColumns.empty())
        return 0;
    const std::vector<CTempo> tempos = FreeDrawTempos(m_pColumns.data(), m_xMin, m_xMax, view->Geometry());
    return DrawTempos(tickFrom, tickThru, tempos);
}

int CTempoToolLineDraw::Apply(HWND window, long tickFrom, long tickThru, int xEnd, int yEnd)
{
    CGridView* view = GridViewFromWindow(window);
    if (!view)
        return 0;
    return DrawTempos(tickFrom, tickThru,
                      LineDrawTempos(m_xStart, m_yStart, xEnd, yEnd, m_xMin, m_xMax, view->Geometry()));
}

int CTempoToolErase::Apply(HWND, long tickFrom, long tickThru)
{
    return DrawTempos(tickFrom, tickThru, {});
}
