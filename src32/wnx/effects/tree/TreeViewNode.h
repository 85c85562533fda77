// The object behind an item of a tree-view control: the control asks it for
// its text, images and child flag by callback, and the owner window hands
// it the notifications, keys, menu commands and drag steps of its item.
// A node is made with new by whoever inserts it and belongs to its item
// from then on: the item's deletion notification destroys it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

class CTreeViewNode
{
public:
    explicit CTreeViewNode(HWND tree) : m_hTree(tree), m_hItem(nullptr) {}

    virtual BOOL Populate() { return 1; }
    // Copies at most capacity - 1 characters and always terminates.
    virtual void GetText(char* buffer, int capacity) = 0;
    virtual int GetImage(UINT state) = 0;
    virtual int GetSelectedImage(UINT state) { return GetImage(state); }
    virtual BOOL CanEditLabel() { return 0; }
    virtual void OnBeginLabelEdit(const char* /*text*/) {}
    virtual void OnEndLabelEdit(char* /*text*/) {}
    virtual void OnCancelLabelEdit() {}
    virtual BOOL HasChildrenCallback() { return 0; }
    virtual BOOL HasChildren() { return 0; }
    virtual BOOL CanExpand() { return 1; }
    virtual void OnExpanded() {}
    virtual BOOL CanCollapse() { return 1; }
    virtual void OnCollapsed() {}
    virtual void OnSelected() {}
    // "New" makes a sibling right after the node, "Add" a child of it; the
    // texts complete the menu items "New %s" and "Add %s".
    virtual BOOL CanNew() { return 0; }
    virtual const char* GetNewText() { return ""; }
    virtual void DoNew() {}
    virtual BOOL CanAdd() { return 0; }
    virtual const char* GetAddText() { return ""; }
    virtual void DoAdd() {}
    virtual BOOL CanDelete() { return 0; }
    virtual void DoDelete() {}
    virtual void AddMenuItems(HMENU /*menu*/, UINT /*firstId*/) {}
    virtual void OnMenuCommand(UINT /*id*/, UINT /*firstId*/) {}
    virtual BOOL HasProperties() { return 0; }
    virtual void ShowProperties() {}
    virtual BOOL CanDrag() { return 0; }
    virtual BOOL CanDrop(CTreeViewNode* /*dragged*/) { return 0; }
    virtual void Drop(CTreeViewNode* /*dragged*/, HTREEITEM* /*select*/) {}
    virtual ~CTreeViewNode() = default;

    HWND GetTree() const { return m_hTree; }
    HTREEITEM GetItem() const { return m_hItem; }
    void SetItem(HTREEITEM item) { m_hItem = item; }

    int GetDepth() const;
    int GetSiblingIndex() const;
    void DeleteChildren();
    void InvalidateItem();
    void Expand();
    void Collapse();
    void ExpandAll();
    void CollapseAll();

    CTreeViewNode(const CTreeViewNode&) = delete;
    CTreeViewNode& operator=(const CTreeViewNode&) = delete;

protected:
    HWND m_hTree;
    HTREEITEM m_hItem;
};

// Inserts an item for node under parent after insertAfter and populates
// it; the item, or 0. A node the control refuses is destroyed here, since
// no item will ever own it.
HTREEITEM InsertTreeNode(CTreeViewNode* node, HTREEITEM parent, HTREEITEM insertAfter);
void DeleteTreeNode(CTreeViewNode* node);
CTreeViewNode* GetTreeNode(HWND tree, HTREEITEM item);
BOOL IsTreeItemExpanded(HWND tree, HTREEITEM item);
BOOL GetSelectedTreeNode(HWND tree, CTreeViewNode** node, HTREEITEM* item = nullptr);
// Deletes every item of the tree, so that every node is destroyed.
void DeleteAllTreeNodes(HWND tree);

// Serves deletion, display callbacks, selection and expansion; handled is
// 1 for those, and the result is what the window procedure returns.
LRESULT RouteTreeNotify(HWND window, int controlId, NMHDR* notification, BOOL* handled);
