/*
 * Takes clips out of their link groups, working on the clips the mirror selection hands out.
 * Prompt turns the radio field into m_mode and runs Execute, and DoIt then walks the clips with
 * the command itself as visitor. Independent unshares each clip during the walk, while NewGroup
 * only collects them in g_newGroup and makes the change in one call afterwards.
 */
#include "src32/wnx/edit/clips/CmdUnlinkClips.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "src32/wnx/edit/clips/ClipIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

DialogField g_unlinkClipsFields[1] = {{0, Radio, 0, IDC_UNLINK_NEW_GROUP, IDC_UNLINK_INDEPENDENT}};

// The clips of one new-group walk.
CStreamPtrSet g_newGroup;

class CFindLinked : public IForEachStream
{
public:
    int Visit(CSelection*, CStream* stream) override
    {
        // The first linked clip settles the answer, so the walk ends there.
        if (!stream->IsLinked())
            return VisitNext;
        m_found = true;
        return VisitStop;
    }
    bool m_found = false;
};

} // namespace

DialogField* CCmdUnlinkClips::GetFields()
{
    return g_unlinkClipsFields;
}

const char* CCmdUnlinkClips::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_CLIP_PROPERTIES);
}

bool CCmdUnlinkClips::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    if (DoFieldDialog(MessageOwner(), "UNLINK_CLIPS", g_unlinkClipsFields, 1, nullptr) != 1)
        return false;
    m_mode = g_unlinkClipsFields[0].value == 0 ? NewGroup : Independent;
    return Execute(selection);
}

bool CCmdUnlinkClips::DoIt(CSelection* mirror)
{
    if (m_mode == Independent)
        return mirror->ForEachStream(this, 1) != 0;
    // The set is file-wide, so it is emptied on both sides of the walk: no clip pointer from
    // another run may reach Secede.
    g_newGroup.RemoveAll();
    bool ok = mirror->ForEachStream(this, 1) != 0;
    // The clips must leave together, so this waits for the complete set. An empty set skips the
    // call and still counts as success.
    if (ok && g_newGroup.GetCount() > 0)
        ok = CStream::Secede(g_newGroup) != 0;
    g_newGroup.RemoveAll();
    return ok;
}

int CCmdUnlinkClips::Visit(CSelection*, CStream* stream)
{
    if (m_mode == Independent)
        return stream->Unshare() ? VisitNext : VisitStop;
    g_newGroup.Add(stream);
    return VisitNext;
}

int SelectionHasLinkedClips(CSelection* selection)
{
    if (!selection)
        return 0;
    CFindLinked finder;
    selection->ForEachStream(&finder, 1);
    return finder.m_found ? 1 : 0;
}
