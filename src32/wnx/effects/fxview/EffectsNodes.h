// The nodes of the effects view's trees. Left: the song's effects loops and
// the insert chains of the tracks that play on an audio output, each with
// its plug-in instances in chain order; right: the plug-ins the audio
// driver offers. Dragging a plug-in onto a loop, a track or an instance
// puts a new instance into that chain; instances move within and between
// chains of their own kind. Nothing is dragged, dropped or deleted while
// the transport plays.
#pragma once

#include "audio/engine/driver/FxInterfaces.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"

class CTrack;

enum FxImage
{
    FxImageFolderClosed,
    FxImageFolderOpen,
    FxImageEffect,
    FxImageLoop,
    FxImageTrack,
    FxImageCount
};

// The image-list indexes of the view's icons (-1 for one that did not load).
void SetFxImageIndexes(const int (&indexes)[FxImageCount]);
int FxImageIndex(FxImage image);

enum FxNodeKind
{
    FxNodeLoopRoot,
    FxNodeLoop,
    FxNodeInLoop,
    FxNodeTrkRoot,
    FxNodeTrk,
    FxNodeInTrk,
    FxNodeFxRoot,
    FxNodeFx
};

class CFxNodeBase : public CTreeViewNode
{
public:
    explicit CFxNodeBase(HWND tree) : CTreeViewNode(tree) {}
    virtual FxNodeKind Kind() const = 0;
};

// A root folder: "Effects Loops", " Track Inserts" or "Effects".
class CFxFolderNode : public CFxNodeBase
{
public:
    CFxFolderNode(HWND tree, UINT textId) : CFxNodeBase(tree), m_textId(textId) {}
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;

private:
    UINT m_textId;
};

class CNodeLoopRoot : public CFxFolderNode
{
public:
    explicit CNodeLoopRoot(HWND tree);
    FxNodeKind Kind() const override { return FxNodeLoopRoot; }
    BOOL Populate() override;
};

class CNodeTrkRoot : public CFxFolderNode
{
public:
    explicit CNodeTrkRoot(HWND tree);
    FxNodeKind Kind() const override { return FxNodeTrkRoot; }
    BOOL Populate() override;
};

class CNodeFxRoot : public CFxFolderNode
{
public:
    explicit CNodeFxRoot(HWND tree);
    FxNodeKind Kind() const override { return FxNodeFxRoot; }
    BOOL Populate() override;
};

// A plug-in the driver offers (right tree).
class CNodeFx : public CFxNodeBase
{
public:
    CNodeFx(HWND tree, const FxPlugInInfo& info) : CFxNodeBase(tree), m_info(info) {}
    FxNodeKind Kind() const override { return FxNodeFx; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT) override { return FxImageIndex(FxImageEffect); }
    BOOL CanDrag() override;
    const FxPlugInInfo& Info() const { return m_info; }

private:
    FxPlugInInfo m_info;
};

// A loop or a track: a chain of instances below it.
class CFxChainNode : public CFxNodeBase
{
public:
    explicit CFxChainNode(HWND tree) : CFxNodeBase(tree) {}
    // The chain, made when create is 1 and it does not exist; null when
    // there is none.
    virtual IFxChain* Chain(int create) = 0;
    // A new instance node of this chain's kind for a record.
    virtual class CFxInstanceNode* NewInstance(const FxPlugInInfo& info) = 0;
    virtual bool IsLoop() const = 0;
    BOOL Populate() override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;
    // Whether a dragged node may go into a chain of this kind.
    bool Accepts(CTreeViewNode* dragged) const;
    // The instance nodes rebuilt from the chain, after an engine operation
    // left the chain other than the tree expects.
    void Resync();
};

class CNodeLoop : public CFxChainNode
{
public:
    CNodeLoop(HWND tree, int index) : CFxChainNode(tree), m_nIndex(index) {}
    FxNodeKind Kind() const override { return FxNodeLoop; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT) override { return FxImageIndex(FxImageLoop); }
    BOOL HasProperties() override { return 1; }
    void ShowProperties() override;
    IFxChain* Chain(int create) override;
    CFxInstanceNode* NewInstance(const FxPlugInInfo& info) override;
    bool IsLoop() const override { return true; }
    int Index() const { return m_nIndex; }

private:
    int m_nIndex;
};

class CNodeTrk : public CFxChainNode
{
public:
    CNodeTrk(HWND tree, CTrack* track) : CFxChainNode(tree), m_pTrack(track) {}
    FxNodeKind Kind() const override { return FxNodeTrk; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT) override { return FxImageIndex(FxImageTrack); }
    IFxChain* Chain(int create) override;
    CFxInstanceNode* NewInstance(const FxPlugInInfo& info) override;
    bool IsLoop() const override { return false; }
    CTrack* Track() const { return m_pTrack; }

private:
    CTrack* m_pTrack;
};

// A plug-in instance in a chain; its position in the chain is its
// position among its siblings.
class CFxInstanceNode : public CFxNodeBase
{
public:
    CFxInstanceNode(HWND tree, const FxPlugInInfo& info) : CFxNodeBase(tree), m_info(info) {}
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT) override { return FxImageIndex(FxImageEffect); }
    BOOL CanDelete() override;
    void DoDelete() override;
    BOOL HasProperties() override { return 1; }
    void ShowProperties() override;
    BOOL CanDrag() override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

    virtual IFxChain* Chain(int create) = 0;
    virtual bool IsLoop() const = 0;
    // The loop or track node above.
    CFxChainNode* Container() const;
    const FxPlugInInfo& Info() const { return m_info; }

private:
    FxPlugInInfo m_info;
};

class CNodeFxInLoop : public CFxInstanceNode
{
public:
    CNodeFxInLoop(HWND tree, int loop, const FxPlugInInfo& info) : CFxInstanceNode(tree, info), m_nLoop(loop) {}
    FxNodeKind Kind() const override { return FxNodeInLoop; }
    IFxChain* Chain(int create) override;
    bool IsLoop() const override { return true; }

private:
    int m_nLoop;
};

class CNodeFxInTrk : public CFxInstanceNode
{
public:
    CNodeFxInTrk(HWND tree, CTrack* track, const FxPlugInInfo& info) : CFxInstanceNode(tree, info), m_pTrack(track) {}
    FxNodeKind Kind() const override { return FxNodeInTrk; }
    IFxChain* Chain(int create) override;
    bool IsLoop() const override { return false; }

private:
    CTrack* m_pTrack;
};

// The time-stretch engine, which the driver lists among its plug-ins but
// which is no real-time effect.
extern const CLSID kTimeStretchClsid;
