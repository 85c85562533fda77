/*
 * Ties node objects to the items of a Win32 tree-view control. An item's lParam holds its node, so
 * insertion stores the pointer there and lookups and notifications cast it back. An inserted node
 * lives until the control reports its item deleted, and that report is where it is freed; the
 * delete functions here only ask the control to remove items. Expansion started by the program and
 * by the user meets in the same notification handler, and two file-wide flags tell it which of the
 * two it is serving.
 */
#include "src32/wnx/effects/tree/TreeViewNode.h"

#include "src32/wnx/shell/errors/WaitCursor.h"

namespace {

// Expansion from code: the control's expanding notification lets it pass,
// and the expanded handler notes that it has called the node, so that the
// node is called once whether or not the control reports the change.
bool g_expandingFromCode = false;
bool g_expandedHandlerRan = false;

void expandFromCode(CTreeViewNode* node, bool expand)
{
    // The node's veto is asked here because the expanding handler skips it while
    // g_expandingFromCode is set. A refusal sends nothing to the control.
    if (!(expand ? node->CanExpand() : node->CanCollapse()))
        return;
    g_expandingFromCode = true;
    g_expandedHandlerRan = false;
    TreeView_Expand(node->GetTree(), node->GetItem(), expand ? TVE_EXPAND : TVE_COLLAPSE);
    if (!g_expandedHandlerRan)
    {
        if (expand)
            node->OnExpanded();
        else
            node->OnCollapsed();
    }
    g_expandingFromCode = false;
    g_expandedHandlerRan = false;
}

void expandSubtree(HWND tree, HTREEITEM item, bool expand)
{
    CTreeViewNode* node = GetTreeNode(tree, item);
    if (expand && node)
        expandFromCode(node, true);
    // When expanding, the children are read only after the parent's OnExpanded has run, so items
    // it inserts are visited too; when collapsing, the children go first. An item without a node
    // is passed over, but its children are still walked.
    for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child))
        expandSubtree(tree, child, expand);
    if (!expand && node)
        expandFromCode(node, false);
}

void expandAllFrom(CTreeViewNode* node, bool expand)
{
    HWND tree = node->GetTree();
    CWaitCursor wait;
    ::SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    expandSubtree(tree, node->GetItem(), expand);
    ::SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(tree, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    // The expanded handler selects the item it reports, so the walk can leave the selection deep
    // in the subtree; this brings it back to the starting node.
    TreeView_SelectItem(tree, node->GetItem());
    TreeView_EnsureVisible(tree, node->GetItem());
}

} // namespace

// Counts the steps up to the top: a top-level item gives 0, its grandchild 2. A node that has no
// item yet also gives 0.
int CTreeViewNode::GetDepth() const
{
    int depth = 0;
    for (HTREEITEM parent = m_hItem ? TreeView_GetParent(m_hTree, m_hItem) : nullptr; parent;
         parent = TreeView_GetParent(m_hTree, parent))
        ++depth;
    return depth;
}

int CTreeViewNode::GetSiblingIndex() const
{
    if (!m_hItem)
        return 0;
    HTREEITEM parent = TreeView_GetParent(m_hTree, m_hItem);
    // Top-level items have no parent to ask for a first child, so their row starts at the root
    // item.
    HTREEITEM item = parent ? TreeView_GetChild(m_hTree, parent) : TreeView_GetRoot(m_hTree);
    for (int index = 0; item; item = TreeView_GetNextSibling(m_hTree, item), ++index)
        if (item == m_hItem)
            return index;
    // A node without an item also gives 0, so the result alone does not prove that the node is the
    // first of its row.
    return 0;
}

void CTreeViewNode::DeleteChildren()
{
    HTREEITEM child = TreeView_GetChild(m_hTree, m_hItem);
    while (child)
    {
        // The next sibling has to be fetched before the deletion, because the handle of a deleted
        // item can no longer be asked for anything.
        HTREEITEM next = TreeView_GetNextSibling(m_hTree, child);
        TreeView_DeleteItem(m_hTree, child);
        child = next;
    }
}

void CTreeViewNode::InvalidateItem()
{
    RECT line;
    // FALSE asks for the whole line, not just the text. The call fails for an item that is not
    // visible, such as one under a collapsed parent, and then there is nothing to repaint.
    if (m_hItem && TreeView_GetItemRect(m_hTree, m_hItem, &line, FALSE))
        ::InvalidateRect(m_hTree, &line, TRUE);
}

void CTreeViewNode::Expand()
{
    expandFromCode(this, true);
}

void CTreeViewNode::Collapse()
{
    expandFromCode(this, false);
}

void CTreeViewNode::ExpandAll()
{
    expandAllFrom(this, true);
}

void CTreeViewNode::CollapseAll()
{
    expandAllFrom(this, false);
}

HTREEITEM InsertTreeNode(CTreeViewNode* node, HTREEITEM parent, HTREEITEM insertAfter)
{
    if (!node)
        return nullptr;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = LPSTR_TEXTCALLBACKA;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.lParam = reinterpret_cast<LPARAM>(node);
    if (node->HasChildrenCallback())
    {
        // Without this flag the control goes by the real child items. With it, HasChildren is
        // asked, so a node can offer expansion before its children are inserted.
        insert.item.mask |= TVIF_CHILDREN;
        insert.item.cChildren = I_CHILDRENCALLBACK;
    }
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(node->GetTree(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item)
    {
        delete node;
        return nullptr;
    }
    // The handle must be stored before Populate runs, since an override that inserts children
    // needs GetItem as their parent. Until this line GetItem is still null.
    node->SetItem(item);
    node->Populate();
    return item;
}

void DeleteTreeNode(CTreeViewNode* node)
{
    // The node is not deleted here: the control's deletion notification does that, so the caller's
    // pointer must not be used afterwards.
    if (node && node->GetTree() && node->GetItem())
        TreeView_DeleteItem(node->GetTree(), node->GetItem());
}

CTreeViewNode* GetTreeNode(HWND tree, HTREEITEM item)
{
    if (!tree || !item)
        return nullptr;
    TVITEMA data = {};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    if (!::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data)))
        return nullptr;
    return reinterpret_cast<CTreeViewNode*>(data.lParam);
}

BOOL IsTreeItemExpanded(HWND tree, HTREEITEM item)
{
    return (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// On failure neither output is written, so callers must test the result first. An item with a null
// lParam counts as no selection.
BOOL GetSelectedTreeNode(HWND tree, CTreeViewNode** node, HTREEITEM* item)
{
    HTREEITEM selected = tree ? TreeView_GetSelection(tree) : nullptr;
    CTreeViewNode* found = selected ? GetTreeNode(tree, selected) : nullptr;
    if (!found)
        return 0;
    *node = found;
    if (item)
        *item = selected;
    return 1;
}

void DeleteAllTreeNodes(HWND tree)
{
    if (tree)
        TreeView_DeleteAllItems(tree);
}

LRESULT RouteTreeNotify(HWND /*window*/, int /*controlId*/, NMHDR* notification, BOOL* handled)
{
    *handled = 1;
    switch (notification->code)
    {
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW:
    {
        // One cast serves both the A and W codes, because only lParam, the action and handles are
        // read here, and those are laid out alike in both structures.
        auto* view = reinterpret_cast<NMTREEVIEWA*>(notification);
        delete reinterpret_cast<CTreeViewNode*>(view->itemOld.lParam);
        return 0;
    }
    // Only the ANSI request is served, as GetText writes char text into the control's buffer.
    case TVN_GETDISPINFOA:
    {
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(notification);
        auto* node = reinterpret_cast<CTreeViewNode*>(info->item.lParam);
        if (!node)
            return 0;
        if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
            node->GetText(info->item.pszText, info->item.cchTextMax);
        if (info->item.mask & TVIF_IMAGE)
            info->item.iImage = node->GetImage(info->item.state);
        if (info->item.mask & TVIF_SELECTEDIMAGE)
            info->item.iSelectedImage = node->GetSelectedImage(info->item.state);
        if (info->item.mask & TVIF_CHILDREN)
            info->item.cChildren = node->HasChildren() ? 1 : 0;
        return 0;
    }
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
    {
        auto* view = reinterpret_cast<NMTREEVIEWA*>(notification);
        // lParam is null when the selection goes away altogether, and then no node is called.
        if (auto* node = reinterpret_cast<CTreeViewNode*>(view->itemNew.lParam))
            node->OnSelected();
        return 0;
    }
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
    {
        if (g_expandingFromCode)
            return 0;
        auto* view = reinterpret_cast<NMTREEVIEWA*>(notification);
        auto* node = reinterpret_cast<CTreeViewNode*>(view->itemNew.lParam);
        if (!node)
            return 0;
        // A nonzero result forbids the change, so the node's yes becomes 0 and its no becomes 1.
        if (view->action & TVE_COLLAPSE)
            return node->CanCollapse() ? 0 : 1;
        if (view->action & TVE_EXPAND)
            return node->CanExpand() ? 0 : 1;
        return 0;
    }
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW:
    {
        auto* view = reinterpret_cast<NMTREEVIEWA*>(notification);
        auto* node = reinterpret_cast<CTreeViewNode*>(view->itemNew.lParam);
        if (!node)
            return 0;
        if (g_expandingFromCode)
            g_expandedHandlerRan = true;
        if (view->action & TVE_COLLAPSE)
            node->OnCollapsed();
        else if (view->action & TVE_EXPAND)
        {
            node->OnExpanded();
            TreeView_SelectItem(notification->hwndFrom, view->itemNew.hItem);
        }
        return 0;
    }
    default: *handled = 0; return 0;
    }
}
