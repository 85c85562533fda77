// The nodes of the names tree: the engine's five name-list sets with their
// lists (a list based on another shown under its base) and the names in
// them, and the four bank-select methods. Lists are renamed, filled,
// deleted and based on one another here; lists and methods are dragged
// from here onto the instruments tree.
#pragma once

#include "src32/wnx/effects/tree/TreeViewNode.h"

// Declares the tree nodes that show and edit the name-list sets. A root node carries one set; list
// nodes add a list to that pointer, and name nodes add a list and an index. Each node answers the
// tree's Can queries, and the matching Do or Drop override then carries out the action on the set.
// The set and list pointers are raw and no destructor is declared here, so whoever owns the data
// must keep it alive while nodes refer to it.
class CNameList;
class CNameListSet;

class CNodeRootNames : public CTreeViewNode
{
public:
    CNodeRootNames(HWND tree, CNameListSet* set) : CTreeViewNode(tree), m_pSet(set) {}
    CNameListSet* GetSet() const { return m_pSet; }
    BOOL Populate() override;
    int GetImage(UINT state) override;
    void OnSelected() override;
    BOOL CanAdd() override { return 1; }
    void DoAdd() override;
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

protected:
    // Protected, not private, so that the classes made by the macro below can reach the set when
    // they choose their texts.
    CNameListSet* m_pSet;
};

// The five roots differ only in caption and add text, so the macro overrides just those two
// methods. The inherited constructor means that each of them is still created with a tree and a
// set.
#define VLW_NAME_ROOT(ClassName)                                                                                      \
    class ClassName : public CNodeRootNames                                                                           \
    {                                                                                                                 \
    public:                                                                                                           \
        using CNodeRootNames::CNodeRootNames;                                                                         \
        void GetText(char* buffer, int capacity) override;                                                            \
        const char* GetAddText() override;                                                                            \
    }
VLW_NAME_ROOT(CNodeRootPatchNames);
VLW_NAME_ROOT(CNodeRootNoteNames);
VLW_NAME_ROOT(CNodeRootCtrlNames);
VLW_NAME_ROOT(CNodeRootRpnNames);
VLW_NAME_ROOT(CNodeRootNrpnNames);
#undef VLW_NAME_ROOT

class CNodeNameList : public CTreeViewNode
{
public:
    CNodeNameList(HWND tree, CNameListSet* set, CNameList* list) : CTreeViewNode(tree), m_pSet(set), m_pList(list) {}
    CNameListSet* GetSet() const { return m_pSet; }
    CNameList* GetList() const { return m_pList; }
    BOOL IsDefaultList() const;
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    void OnSelected() override;
    BOOL CanEditLabel() override;
    void OnEndLabelEdit(char* text) override;
    void OnCancelLabelEdit() override;
    // A list always offers New, while adding, deleting and label editing are decided by each list
    // node in its own override.
    BOOL CanNew() override { return 1; }
    const char* GetNewText() override;
    void DoNew() override;
    BOOL CanAdd() override;
    const char* GetAddText() override;
    void DoAdd() override;
    BOOL CanDelete() override;
    void DoDelete() override;
    BOOL CanDrag() override { return 1; }
    BOOL CanDrop(CTreeViewNode* dragged) override;
    void Drop(CTreeViewNode* dragged, HTREEITEM* select) override;

private:
    CNameListSet* m_pSet;
    CNameList* m_pList;
};

class CNodeNameItem : public CTreeViewNode
{
public:
    // A name is known by its list and number, not by its text. The index has no public setter, so
    // code outside the class cannot move a node to another number.
    CNodeNameItem(HWND tree, CNameListSet* set, CNameList* list, int index)
        : CTreeViewNode(tree), m_pSet(set), m_pList(list), m_nIndex(index)
    {
    }
    int GetIndex() const { return m_nIndex; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    void OnSelected() override;
    BOOL CanEditLabel() override;
    void OnBeginLabelEdit(const char* text) override;
    void OnEndLabelEdit(char* text) override;
    void OnCancelLabelEdit() override;
    BOOL CanNew() override;
    const char* GetNewText() override { return "Name"; }
    void DoNew() override;
    BOOL CanDelete() override;
    void DoDelete() override;
    // Names can be dragged, but drops onto them are left to the base class, as CanDrop is not
    // overridden here.
    BOOL CanDrag() override { return 1; }

private:
    CNameListSet* m_pSet;
    CNameList* m_pList;
    int m_nIndex;
};

// Holds no set: the methods are fixed numbers, so only children, text and image are overridden and
// editing stays with the base class.
class CNodeRootBankSel : public CTreeViewNode
{
public:
    using CTreeViewNode::CTreeViewNode;
    BOOL Populate() override;
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
};

class CNodeBankSelMethod : public CTreeViewNode
{
public:
    // The number is stored as given, without a range check.
    CNodeBankSelMethod(HWND tree, int method) : CTreeViewNode(tree), m_nMethod(method) {}
    int GetMethod() const { return m_nMethod; }
    void GetText(char* buffer, int capacity) override;
    int GetImage(UINT state) override;
    BOOL CanDrag() override { return 1; }

private:
    int m_nMethod;
};

HTREEITEM NewNameListNode(HTREEITEM parent, HTREEITEM insertAfter, CNameListSet* set);
HTREEITEM NewNameItemNode(HTREEITEM parent, HTREEITEM insertAfter, CNameListSet* set, CNameList* list, int index);
// "Patch", "Note", "Controller", "RPN" or "NRPN".
const char* GetNameKindWord(CNameListSet* set);
