/*
 * Shows the song's effect chains as tree nodes and turns actions on the nodes into chain edits.
 * Folder nodes list loops, tracks and offered plug-ins; loop and track nodes hold one node per
 * plug-in instance. An instance's index in its chain is read from its place among its siblings, so
 * chain and tree have to change in the same order. Edits go to the chain first and reach the tree
 * once that succeeds; a failed move rebuilds the chains' items instead. The CanDrag, CanDrop and
 * CanDelete methods refuse while the song plays; Drop and DoDelete do not test this, so callers
 * must ask first.
 */
#include "src32/wnx/effects/fxview/EffectsNodes.h"

#include <cstdio>
#include <string>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/effects/fxview/EffectPropsLink.h"
#include "src32/wnx/effects/fxview/EffectsLoopDialog.h"
#include "src32/wnx/effects/fxview/FxViewIds.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

#include <ocidl.h>

// {D9F27F11-E138-11CF-BBFD-00AA00A8658E}
const CLSID kTimeStretchClsid = {0xD9F27F11, 0xE138, 0x11CF, {0xBB, 0xFD, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

namespace {

// Holds -1 for each image until SetFxImageIndexes fills it, the same value FxImageIndex gives for
// an image out of range.
int g_images[FxImageCount] = {-1, -1, -1, -1, -1};

void copyText(char* buffer, int capacity, const char* text)
{
    // lstrcpynA cuts the text to capacity - 1 characters and ends it with a null; a null text
    // becomes an empty one.
    if (buffer && capacity > 0)
        lstrcpynA(buffer, text ? text : "", capacity);
}

// One more change of the song; the frame's title shows it once there is one.
void countSongChange()
{
    // The count is compared before it goes up, so only the step from 0 to 1 updates the title.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

bool playing()
{
    return g_bPlaying != 0;
}

FxNodeKind kindOf(CTreeViewNode* node)
{
    // The cast is unchecked: every node passed here must derive from CFxNodeBase.
    return static_cast<CFxNodeBase*>(node)->Kind();
}

// Whether a dragged node may go into a chain of the given kind.
bool acceptsInto(CTreeViewNode* dragged, bool loop)
{
    if (!dragged)
        return false;
    // An offered plug-in goes by the flags in its record. An existing instance moves only between
    // chains of its own kind, loop to loop or track to track; folders and chains themselves are
    // refused.
    switch (kindOf(dragged))
    {
    case FxNodeFx:
    {
        const FxPlugInInfo& info = static_cast<CNodeFx*>(dragged)->Info();
        return (loop ? info.bLoop : info.bInsert) != 0;
    }
    case FxNodeInLoop: return loop;
    case FxNodeInTrk: return !loop;
    default: return false;
    }
}

// A loop's chain and a track's insert chain (made when create is 1 and
// missing); null when there is none.
IFxChain* loopChain(int index, int create)
{
    IFxChain* chain = nullptr;
    if (!CurrentSeq || !CurrentSeq->GetFxLoop(index, nullptr, &chain, create))
        return nullptr;
    return chain;
}

IFxChain* insertChain(CTrack* track, int create)
{
    IFxChain* chain = nullptr;
    if (!track || !track->GetFxInsert(nullptr, &chain, create))
        return nullptr;
    return chain;
}

// The record of the chain's entry at index, else fallback.
FxPlugInInfo entryInfo(IFxChain* chain, int index, const FxPlugInInfo& fallback)
{
    FxPlugInInfo info = {};
    return chain && chain->GetPlugInInfo(index, &info) ? info : fallback;
}

} // namespace

void SetFxImageIndexes(const int (&indexes)[FxImageCount])
{
    for (int i = 0; i < FxImageCount; ++i)
        g_images[i] = indexes[i];
}

int FxImageIndex(FxImage image)
{
    return image >= 0 && image < FxImageCount ? g_images[image] : -1;
}

// Folders.

void CFxFolderNode::GetText(char* buffer, int capacity)
{
    copyText(buffer, capacity, LoadProgramString(m_textId).c_str());
}

int CFxFolderNode::GetImage(UINT state)
{
    return FxImageIndex(state & TVIS_EXPANDED ? FxImageFolderOpen : FxImageFolderClosed);
}

CNodeLoopRoot::CNodeLoopRoot(HWND tree) : CFxFolderNode(tree, IDS_FXVIEW_LOOPS) {}

BOOL CNodeLoopRoot::Populate()
{
    IFxFactory* factory = nullptr;
    // Having no effects factory is not an error: the folder stays empty and the call succeeds.
    // Only a failed insertion gives 0.
    if (!AudGetFxFactory(&factory) || !factory)
        return 1;
    const int loops = factory->GetMaxLoops();
    for (int i = 0; i < loops; ++i)
        if (!InsertTreeNode(new CNodeLoop(m_hTree, i), m_hItem, TVI_LAST))
            return 0;
    return 1;
}

CNodeTrkRoot::CNodeTrkRoot(HWND tree) : CFxFolderNode(tree, IDS_FXVIEW_TRACKS) {}

BOOL CNodeTrkRoot::Populate()
{
    BOOL result = 1;
    if (CurrentSeq)
    {
        // The dictionary's order is the track numbers' order.
        CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
        for (int i = 0; i < tracks->GetCount() && result; ++i)
        {
            CTrack* track = tracks->GetAt(i);
            // Only tracks with a negative port are listed. The first failed insertion ends the
            // loop through result.
            if (track && track->GetPort() < 0 && !InsertTreeNode(new CNodeTrk(m_hTree, track), m_hItem, TVI_LAST))
                result = 0;
        }
    }
    Expand();
    return result;
}

CNodeFxRoot::CNodeFxRoot(HWND tree) : CFxFolderNode(tree, IDS_FXVIEW_EFFECTS) {}

BOOL CNodeFxRoot::Populate()
{
    IFxFactory* factory = nullptr;
    BOOL result = 1;
    if (AudGetFxFactory(&factory) && factory)
    {
        const int count = factory->GetCount();
        for (int i = 0; i < count && result; ++i)
        {
            FxPlugInInfo info = {};
            // The time-stretch plug-in is left out of the offered effects, as is an entry whose
            // record cannot be read.
            if (!factory->GetInfo(i, &info) || IsEqualCLSID(info.clsid, kTimeStretchClsid))
                continue;
            if (!InsertTreeNode(new CNodeFx(m_hTree, info), m_hItem, TVI_LAST))
                result = 0;
        }
    }
    Expand();
    return result;
}

// The plug-ins offered.

void CNodeFx::GetText(char* buffer, int capacity)
{
    copyText(buffer, capacity, m_info.szName);
}

BOOL CNodeFx::CanDrag()
{
    return !playing();
}

// Chains: loops and tracks.

BOOL CFxChainNode::Populate()
{
    // Asks without creating, so that merely showing a loop or track adds no chain to the song; a
    // missing chain lists as empty.
    IFxChain* chain = Chain(0);
    if (!chain)
        return 1;
    const int count = chain->GetCount();
    for (int i = 0; i < count; ++i)
    {
        FxPlugInInfo info = {};
        if (!chain->GetPlugInInfo(i, &info))
            continue;
        if (!InsertTreeNode(NewInstance(info), m_hItem, TVI_LAST))
            return 0;
    }
    return 1;
}

bool CFxChainNode::Accepts(CTreeViewNode* dragged) const
{
    return acceptsInto(dragged, IsLoop());
}

BOOL CFxChainNode::CanDrop(CTreeViewNode* dragged)
{
    // Accepts looks only at the kind of node; the test for playback is added here.
    return !playing() && Accepts(dragged);
}

// Throws away the instance nodes and reads the chain again. Pointers and item handles to the old
// children must not be used afterwards.
void CFxChainNode::Resync()
{
    DeleteChildren();
    Populate();
}

// A drop on the loop or track itself puts the effect at the front of its chain, index 0 and first
// child. An offered plug-in is inserted as a new instance, while an existing instance is moved.
void CFxChainNode::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    if (!Accepts(dragged))
        return;
    CWaitCursor wait;
    if (kindOf(dragged) == FxNodeFx)
    {
        const FxPlugInInfo& info = static_cast<CNodeFx*>(dragged)->Info();
        // The first effect dropped here may find no chain yet, so this call lets one be made.
        IFxChain* chain = Chain(1);
        if (!chain || !chain->Insert(0, &info))
        {
            AudioErrorReport();
            return;
        }
        InsertTreeNode(NewInstance(entryInfo(chain, 0, info)), m_hItem, TVI_FIRST);
        Expand();
        countSongChange();
        if (IsLoop())
            ShowEffectsLoopTip();
        return;
    }
    auto* source = static_cast<CFxInstanceNode*>(dragged);
    CFxChainNode* from = source->Container();
    IFxChain* sourceChain = source->Chain(IsLoop() ? 0 : 1);
    IFxChain* target = Chain(1);
    if (!sourceChain || !target)
        return;
    const FxPlugInInfo moved = source->Info();
    // The source's index must be read before the new item goes in, because both may share a
    // parent. With children A B C, dropping C on the chain asks for Move(2, target, 0); the tree
    // becomes C A B C, and deleting the old node leaves C A B.
    if (!sourceChain->Move(source->GetSiblingIndex(), target, 0))
    {
        // A move may fail half-way in the driver: show what the chains hold.
        Resync();
        if (from && from != this)
            from->Resync();
        *select = m_hItem;
        return;
    }
    InsertTreeNode(NewInstance(entryInfo(target, 0, moved)), m_hItem, TVI_FIRST);
    DeleteTreeNode(source);
    Expand();
    countSongChange();
}

// Loops.

IFxChain* CNodeLoop::Chain(int create)
{
    return loopChain(m_nIndex, create);
}

CFxInstanceNode* CNodeLoop::NewInstance(const FxPlugInInfo& info)
{
    return new CNodeFxInLoop(m_hTree, m_nIndex, info);
}

void CNodeLoop::GetText(char* buffer, int capacity)
{
    IFxLoop* loop = nullptr;
    if (!CurrentSeq || !CurrentSeq->GetFxLoop(m_nIndex, &loop, nullptr, 0) || !loop)
    {
        // The song has no such loop: an empty line rather than old text.
        copyText(buffer, capacity, "");
        return;
    }
    const char* output = CAudChannels::GetOutputDescription(loop->GetReturnChannel());
    char text[300];
    // The format comes from the string resources and must take an integer and then a string. The
    // loop's index counts from 0 and is shown from 1; text beyond the buffer is cut.
    std::snprintf(text, sizeof text, LoadProgramString(IDS_FXVIEW_LOOP_LABEL).c_str(), m_nIndex + 1,
                  output ? output : "");
    copyText(buffer, capacity, text);
}

void CNodeLoop::ShowProperties()
{
    IFxLoop* loop = nullptr;
    if (!CurrentSeq || !CurrentSeq->GetFxLoop(m_nIndex, &loop, nullptr, 0) || !loop)
        return;
    int returnChannel = loop->GetReturnChannel();
    int postFader = loop->GetPostFader();
    // Cancelling leaves the loop untouched and counts no change. OK counts one even when both
    // values stay the same.
    if (!RunEffectsLoopDialog(&returnChannel, &postFader))
        return;
    loop->SetReturnChannel(returnChannel);
    loop->SetPostFader(postFader);
    // The label names the return channel's output, so the item has to be drawn again.
    InvalidateItem();
    countSongChange();
}

// Tracks.

IFxChain* CNodeTrk::Chain(int create)
{
    return insertChain(m_pTrack, create);
}

CFxInstanceNode* CNodeTrk::NewInstance(const FxPlugInInfo& info)
{
    return new CNodeFxInTrk(m_hTree, m_pTrack, info);
}

void CNodeTrk::GetText(char* buffer, int capacity)
{
    char text[300];
    const char* name = m_pTrack ? m_pTrack->GetName() : nullptr;
    // Track numbers are shown from 1, so track number 0 reads "1 : name"; a node without a track
    // reads "0 : ".
    std::snprintf(text, sizeof text, "%d : %s", m_pTrack ? m_pTrack->GetTrackNumber() + 1 : 0, name ? name : "");
    copyText(buffer, capacity, text);
}

// Instances.

void CFxInstanceNode::GetText(char* buffer, int capacity)
{
    copyText(buffer, capacity, m_info.szName);
}

CFxChainNode* CFxInstanceNode::Container() const
{
    HTREEITEM parent = m_hItem ? TreeView_GetParent(m_hTree, m_hItem) : nullptr;
    // The cast is unchecked, so an instance node must sit directly below a loop or track node.
    // Null means the node has no item or no parent.
    return parent ? static_cast<CFxChainNode*>(GetTreeNode(m_hTree, parent)) : nullptr;
}

BOOL CFxInstanceNode::CanDelete()
{
    return !playing();
}

BOOL CFxInstanceNode::CanDrag()
{
    return !playing();
}

void CFxInstanceNode::DoDelete()
{
    IFxChain* chain = Chain(0);
    if (!chain)
        return;
    const int position = GetSiblingIndex();
    IUnknown* object = nullptr;
    // The property view works on this plug-in object, so its closing is requested before the chain
    // gives the instance up.
    if (chain->GetPlugInObject(position, &object) && object)
        CloseInstanceProps(object);
    CWaitCursor wait;
    // When the chain refuses, the node stays in the tree and no change is counted.
    if (!chain->Remove(position))
        return;
    // Treat this node as gone from here on; countSongChange uses none of its members.
    DeleteTreeNode(this);
    countSongChange();
}

void CFxInstanceNode::ShowProperties()
{
    IFxChain* chain = Chain(0);
    IUnknown* object = nullptr;
    if (!chain || !chain->GetPlugInObject(GetSiblingIndex(), &object) || !object)
        return;
    ISpecifyPropertyPages* pages = nullptr;
    // The query only finds out whether the plug-in has property pages. The interface is released
    // at once and the object itself is passed on; a plug-in without pages just beeps.
    if (FAILED(object->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages))) || !pages)
    {
        ::MessageBeep(0);
        return;
    }
    pages->Release();
    OpenInstanceProps(object, &m_info, m_info.szName, IsLoop() ? 1 : 0);
}

BOOL CFxInstanceNode::CanDrop(CTreeViewNode* dragged)
{
    return !playing() && acceptsInto(dragged, IsLoop());
}

// A drop on an instance puts the effect directly behind it: dropped on the instance at index 1, it
// goes to index 2, and its item follows this one in the tree.
void CFxInstanceNode::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    if (!acceptsInto(dragged, IsLoop()))
        return;
    CWaitCursor wait;
    HTREEITEM parent = TreeView_GetParent(m_hTree, m_hItem);
    const int position = GetSiblingIndex();
    if (kindOf(dragged) == FxNodeFx)
    {
        const FxPlugInInfo& info = static_cast<CNodeFx*>(dragged)->Info();
        IFxChain* chain = Chain(1);
        CFxChainNode* container = Container();
        // The container is tested before Insert runs, so no entry is added to the chain without a
        // parent to show it under.
        if (!chain || !container || !chain->Insert(position + 1, &info))
        {
            AudioErrorReport();
            return;
        }
        // The container makes the node, which gives the loop or track kind that fits the chain.
        InsertTreeNode(container->NewInstance(entryInfo(chain, position + 1, info)), parent, m_hItem);
        countSongChange();
        if (IsLoop())
            ShowEffectsLoopTip();
        return;
    }
    auto* source = static_cast<CFxInstanceNode*>(dragged);
    IFxChain* sourceChain = source->Chain(1);
    IFxChain* target = Chain(1);
    // Both containers are fetched before the move, because after a failure Resync removes this
    // node and perhaps the source, and the rest of that path can use only local values.
    CFxChainNode* container = Container();
    CFxChainNode* from = source->Container();
    if (!sourceChain || !target || !container)
        return;
    // Dropping an instance on itself changes nothing and counts no change.
    if (sourceChain == target && source == this)
        return;
    const FxPlugInInfo moved = source->Info();
    // In a chain A B C D, dragging A onto C asks for Move(0, target, 3); the tree then gets a new
    // A behind C and loses the old one, giving B C A D.
    if (!sourceChain->Move(source->GetSiblingIndex(), target, position + 1))
    {
        // This node goes with its chain's rebuilt items: the chain is selected.
        container->Resync();
        if (from && from != container)
            from->Resync();
        *select = container->GetItem();
        return;
    }
    InsertTreeNode(container->NewInstance(moved), parent, m_hItem);
    DeleteTreeNode(source);
    countSongChange();
}

IFxChain* CNodeFxInLoop::Chain(int create)
{
    // The chain is looked up in the current song by loop number on each call, so the node keeps no
    // chain pointer of its own.
    return loopChain(m_nLoop, create);
}

IFxChain* CNodeFxInTrk::Chain(int create)
{
    // Only the track pointer is kept, so the track must stay valid for as long as this node is
    // used.
    return insertChain(m_pTrack, create);
}
