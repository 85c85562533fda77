// The nodes of the instruments tree: the instruments with, for each, the
// patch name list of each bank, the note name list of each patch, the
// controller, RPN and NRPN lists it uses and its bank-select method. Edits
// go straight to the engine's instruments.
#pragma once

#include "src32/wnx/effects/tree/TreeViewNode.h"

class CInstrument;
class CNameList;

// Top of the tree. It belongs to no single instrument, so it derives directly from CTreeViewNode;
// its children are CNodeInstr nodes, one for each instrument except the default one.
class CNodeRootInstruments : public CTreeViewNode
{
public:
    using CTreeViewNode::CTreeViewNode;
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    void OnSelected() override;
    BOOL CanAdd() override { return 1; }
    const char* GetAddText() override;
    void DoAdd() override;
};

// The nodes below an instrument; each knows its instrument.
class CNodeInstrumentPart : public CTreeViewNode
{
public:
    CNodeInstrumentPart(HWND tree, CInstrument* instrument) : CTreeViewNode(tree), m_pInstrument(instrument) {}
    CInstrument* GetInstrument() const { return m_pInstrument; }
    // Shows the name of the instrument in the status line, whichever of its parts is selected.
    void OnSelected() override;

protected:
    // Not owned: destroying a node leaves the instrument alive. An instrument may be deleted only
    // after all the nodes that refer to it are gone.
    CInstrument* m_pInstrument;
};

// Stands for the instrument itself, with five fixed children for its parts. Deleting this node by
// command, or cancelling its first naming, also deletes the instrument from the engine.
class CNodeInstr : public CNodeInstrumentPart
{
public:
    using CNodeInstrumentPart::CNodeInstrumentPart;
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanEditLabel() override { return 1; }
    // May delete this node, when a new instrument is given a name already in use; the caller must
    // not touch the node afterwards.
    void OnEndLabelEdit(char* text) override;
    // Does nothing for an existing instrument; for one still being named it destroys both the node
    // and the instrument.
    void OnCancelLabelEdit() override;
    BOOL CanNew() override { return 1; }
    const char* GetNewText() override;
    void DoNew() override;
    BOOL CanDelete() override { return 1; }
    void DoDelete() override;
    void AddMenuItems(HMENU menu, UINT firstId) override;
    void OnMenuCommand(UINT id, UINT firstId) override;
};

// Folder over the banks of one instrument. It decides where a bank's node goes, so the bank nodes
// send their own changes through it.
class CNodeInstrBankRoot : public CNodeInstrumentPart
{
public:
    using CNodeInstrumentPart::CNodeInstrumentPart;
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanAdd() override { return 1; }
    const char* GetAddText() override;
    void DoAdd() override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    // Writes to select only when a node took the list.
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;
    // Gives the bank the list (asking for the bank first when prompt is
    // set); the item of the bank's node, or 0 when the prompt was cancelled.
    HTREEITEM SetBankPatchNames(int bank, CNameList* list, BOOL prompt);
};

// Holds just the instrument and a number, and looks up the list each time its text is asked for.
// After a change a repaint is therefore enough.
class CNodeInstrBank : public CNodeInstrumentPart
{
public:
    CNodeInstrBank(HWND tree, CInstrument* instrument, int bank)
        : CNodeInstrumentPart(tree, instrument), m_nBank(bank)
    {
    }
    int GetBank() const { return m_nBank; }
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanEditLabel() override { return 1; }
    // May delete this node: on a refused new bank, or when the number typed differs from its own.
    void OnEndLabelEdit(char* text) override;
    void OnCancelLabelEdit() override;
    BOOL CanNew() override;
    const char* GetNewText() override;
    void DoNew() override;
    BOOL CanDelete() override { return 1; }
    // Resets the bank to the default list; the node itself goes only when it is numbered.
    void DoDelete() override;
    void AddMenuItems(HMENU menu, UINT firstId) override;
    void OnMenuCommand(UINT id, UINT firstId) override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

private:
    // Range -1 to 16383, where -1 is the "*" node. It never changes: renumbering makes or finds
    // another node and removes this one.
    int m_nBank;
};

// Folder over the patches of one bank, and the only child of its bank node. It carries the bank
// because note lists are stored by bank and patch together.
class CNodeInstrPatchRoot : public CNodeInstrumentPart
{
public:
    CNodeInstrPatchRoot(HWND tree, CInstrument* instrument, int bank)
        : CNodeInstrumentPart(tree, instrument), m_nBank(bank)
    {
    }
    int GetBank() const { return m_nBank; }
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanAdd() override { return 1; }
    const char* GetAddText() override;
    void DoAdd() override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;
    // Gives the patch the list within this node's bank, asking for the patch first when prompt is
    // set. The result is the item of the patch's node, or 0 when the prompt was cancelled or no
    // node could be inserted.
    HTREEITEM SetPatchNoteNames(int patch, CNameList* list, BOOL prompt);

private:
    int m_nBank;
};

// A leaf for one patch of one bank. It handles edits, drops and deletion as the bank node does,
// through CNodeInstrPatchRoot.
class CNodeInstrPatch : public CNodeInstrumentPart
{
public:
    CNodeInstrPatch(HWND tree, CInstrument* instrument, int bank, int patch)
        : CNodeInstrumentPart(tree, instrument), m_nBank(bank), m_nPatch(patch)
    {
    }
    int GetPatch() const { return m_nPatch; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanEditLabel() override { return 1; }
    void OnEndLabelEdit(char* text) override;
    void OnCancelLabelEdit() override;
    BOOL CanNew() override;
    const char* GetNewText() override;
    void DoNew() override;
    BOOL CanDelete() override { return 1; }
    void DoDelete() override;
    void AddMenuItems(HMENU menu, UINT firstId) override;
    void OnMenuCommand(UINT id, UINT firstId) override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

private:
    int m_nBank;
    // Range -1 to 127, where -1 is the "*" node, which can't be removed.
    int m_nPatch;
};

// An instrument's controller, RPN or NRPN list: shown, and replaced by a
// list of its kind dropped on it.
class CNodeInstrListUse : public CNodeInstrumentPart
{
public:
    using CNodeInstrumentPart::CNodeInstrumentPart;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

protected:
    virtual const char* Label() const = 0;
    // Selects both the icon and the set from which a dropped list is accepted.
    virtual int Kind() const = 0; // a NameKind
    // The list in use now; GetText copes with null.
    virtual CNameList* Get() const = 0;
    // Changes the instrument only; Drop does the repaint afterwards.
    virtual void Set(CNameList* list) = 0;
};

// This class and its two siblings only supply label, kind and accessors; an instrument has one
// list of each kind, independent of bank and patch.
class CNodeInstrCtrl : public CNodeInstrListUse
{
public:
    using CNodeInstrListUse::CNodeInstrListUse;

protected:
    const char* Label() const override { return "Controller Names = "; }
    int Kind() const override;
    CNameList* Get() const override;
    void Set(CNameList* list) override;
};

class CNodeInstrRpn : public CNodeInstrListUse
{
public:
    using CNodeInstrListUse::CNodeInstrListUse;

protected:
    const char* Label() const override { return "RPN Names = "; }
    int Kind() const override;
    CNameList* Get() const override;
    void Set(CNameList* list) override;
};

class CNodeInstrNrpn : public CNodeInstrListUse
{
public:
    using CNodeInstrListUse::CNodeInstrListUse;

protected:
    const char* Label() const override { return "NRPN Names = "; }
    int Kind() const override;
    CNameList* Get() const override;
    void Set(CNameList* list) override;
};

// Shows the method by name and changes it only through a dropped CNodeBankSelMethod; there is no
// label edit.
class CNodeInstrBankSel : public CNodeInstrumentPart
{
public:
    using CNodeInstrumentPart::CNodeInstrumentPart;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;
};

// Creates an instrument in the engine together with its node and starts the naming; null when
// either could not be added.
HTREEITEM NewInstrumentNode(HTREEITEM parent, HTREEITEM insertAfter);
// Inserts a node and starts its label edit without storing anything in the instrument; null when
// the insertion failed.
HTREEITEM NewBankNode(HTREEITEM parent, HTREEITEM insertAfter, CInstrument* instrument, int bank);
// The same for a patch of the given bank.
HTREEITEM NewPatchNode(HTREEITEM parent, HTREEITEM insertAfter, CInstrument* instrument, int bank, int patch);
// Sorts the children of parent by their texts.
void SortTreeChildrenByText(HWND tree, HTREEITEM parent);
// The name of a bank-select method (0..3), "" for others.
const char* BankSelMethodName(int method);
