/*
 * Pours the selected clips one by one into a clip created at the first visit, destroying each
 * source once it is merged. The result is sorted by time only after the walk, when all events are
 * in.
 */
#include "src32/wnx/edit/clips/CmdMergeStreams.h"

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clips/ClipSelections.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

const char* CCmdMergeStreams::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_COMBINE_CLIPS);
}

bool CCmdMergeStreams::DoIt(CSelection* mirror)
{
    m_combined = nullptr;
    if (!mirror->ForEachStream(this, 1))
        return false;
    // Nothing was visited, which counts as success.
    if (!m_combined)
        return true;
    m_combined->TemporalSort();
    SelectOnlyInMirrors(GetSnapshot(), {m_combined});
    return true;
}

int CCmdMergeStreams::Visit(CSelection*, CStream* stream)
{
    if (!m_combined)
    {
        m_combined = CStream::Create(stream->GetParentTrack(), 1, CStream::RecordInTrack);
        if (!m_combined)
            return VisitStop;
        AddCreatedStream(m_combined);
    }
    if (!m_combined->MergeFrom(*stream, stream->GetLength(), 0))
        return VisitStop;
    // Forgotten while the pointer is still valid; VisitRemoved then tells the walk the clip is
    // gone.
    ForgetShadowStream(stream);
    CStream::Destroy(stream);
    return VisitRemoved;
}
