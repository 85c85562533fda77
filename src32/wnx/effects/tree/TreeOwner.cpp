/*
 * Turns a tree owner's window messages into calls on the selected node. Keys, context menu and
 * menu commands each ask the node's Can methods before acting, and the keys answer a refusal with
 * a beep. TreeOwnerContextMenu selects the clicked item and shows a menu whose choice reaches the
 * owner as a command; TreeOwnerCommand then finds the node again through the focused tree's
 * selection. TreeOwnerDragMessage feeds a running drag, whose state lives with the drag functions
 * and not here.
 */
#include "src32/wnx/effects/tree/TreeOwner.h"

#include <cstdio>
#include <string>

#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

void refused()
{
    ::MessageBeep(MB_ICONWARNING);
}

// A menu text from the string table with the node's word in place of %s.
std::string menuText(UINT id, const char* word)
{
    const std::string format = LoadProgramString(id);
    // A longer text is cut to 255 characters plus the terminator.
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), word ? word : "");
    return text;
}

} // namespace

void TreeOwnerKeyDown(HWND /*owner*/, HWND tree, const NMTVKEYDOWN* key)
{
    CTreeViewNode* node = nullptr;
    HTREEITEM item = nullptr;
    if (!GetSelectedTreeNode(tree, &node, &item))
        return;
    switch (key->wVKey)
    {
    case VK_CONTROL: TreeDragKeyChanged(); break;
    case VK_ESCAPE:
        if (IsTreeDragging())
            TreeDragCancel(nullptr);
        break;
    case VK_INSERT:
        // Shift+Insert adds, while Insert alone creates a new node.
        if (::GetKeyState(VK_SHIFT) & 0x8000)
        {
            if (node->CanAdd())
                node->DoAdd();
            else
                refused();
        }
        else if (node->CanNew())
            node->DoNew();
        else
            refused();
        break;
    case VK_DELETE:
        if (node->CanDelete())
            node->DoDelete();
        else
            refused();
        break;
    case VK_F2:
        if (node->CanEditLabel())
            TreeView_EditLabel(tree, item);
        else
            refused();
        break;
    default: break;
    }
}

BOOL TreeOwnerContextMenu(HWND owner, const HWND* trees, int treeCount, POINT screen, TreeOwnerItemFor ownerItem)
{
    HWND tree = nullptr;
    HTREEITEM item = nullptr;
    // Stops at the first tree with an item under the point, converting the screen point afresh for
    // each tree.
    for (int i = 0; i < treeCount && !item; ++i)
    {
        TVHITTESTINFO hit = {};
        hit.pt = screen;
        ::ScreenToClient(trees[i], &hit.pt);
        if ((item = TreeView_HitTest(trees[i], &hit)) != nullptr)
            tree = trees[i];
    }
    if (!item)
        return 0;
    // The menu command carries only an id, so the clicked item must be the selection for
    // TreeOwnerCommand to act on it.
    TreeView_SelectItem(tree, item);
    CTreeViewNode* node = GetTreeNode(tree, item);
    if (!node)
        return 1;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return 1;
    const TreeOwnerItem own = ownerItem ? ownerItem(node) : TreeOwnerItem{nullptr, 0, OwnerItemAfterDelete};
    auto add = [menu](UINT id, const std::string& text, BOOL enabled) {
        ::AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text.c_str());
    };
    // New and Delete are greyed when not possible, while Add is left out altogether. The command
    // ids serve as string ids too.
    add(IdTreeNew, menuText(IdTreeNew, node->GetNewText()), node->CanNew());
    if (node->CanAdd())
        add(IdTreeAdd, menuText(IdTreeAdd, node->GetAddText()), 1);
    add(IdTreeDelete, LoadProgramString(IdTreeDelete), node->CanDelete());
    if (own.text && own.place == OwnerItemAfterDelete)
        add(IdTreeOwnerCommand, own.text, own.enabled);
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (UINT id : {IdTreeExpand, IdTreeExpandAll, IdTreeCollapse, IdTreeCollapseAll})
        add(id, LoadProgramString(id), 1);
    if (own.text && own.place == OwnerItemAfterExpansion)
    {
        // Set apart from the expansion items as the menu's default item
        // (what a double click does).
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        add(IdTreeOwnerCommand, own.text, own.enabled);
        ::SetMenuDefaultItem(menu, IdTreeOwnerCommand, FALSE);
    }
    // The node's own items are numbered from 10008, and TreeOwnerCommand hands OnMenuCommand the
    // same base, so id 10010 is offset 2.
    node->AddMenuItems(menu, IdTreeFirstNodeCommand);
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    ::DestroyMenu(menu);
    return 1;
}

BOOL TreeOwnerCommand(UINT id)
{
    // The owner's own item, 10003, is left to the owner although it lies inside the range.
    if (id < IdTreeNew || id > IdTreeLastNodeCommand || id == IdTreeOwnerCommand)
        return 0;
    CTreeViewNode* node = nullptr;
    // An id in the range counts as handled even when no node is selected.
    if (!GetSelectedTreeNode(::GetFocus(), &node))
        return 1;
    switch (id)
    {
    case IdTreeNew:
        if (node->CanNew())
            node->DoNew();
        break;
    case IdTreeAdd:
        if (node->CanAdd())
        {
            node->Expand();
            node->DoAdd();
        }
        break;
    case IdTreeDelete:
        if (node->CanDelete())
            node->DoDelete();
        break;
    case IdTreeExpand: node->Expand(); break;
    case IdTreeExpandAll: node->ExpandAll(); break;
    case IdTreeCollapse: node->Collapse(); break;
    case IdTreeCollapseAll: node->CollapseAll(); break;
    default: node->OnMenuCommand(id, IdTreeFirstNodeCommand); break;
    }
    return 1;
}

BOOL TreeOwnerDragMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
        // The casts to short keep the sign: during capture the pointer can be left of or above the
        // client area, and 0xFFF6 must arrive as -10, not 65526.
        TreeDragMove(owner, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return IsTreeDragging();
    case WM_LBUTTONUP:
        if (!IsTreeDragging())
            return 0;
        TreeDragDrop(owner);
        return 1;
    // Cancels the drag but reports the message as not handled, so the owner can still process it.
    case WM_CANCELMODE: TreeDragCancel(owner); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (!IsTreeDragging())
            return 0;
        // Both press and release of Ctrl matter, since the picture switches to copy and back.
        // Other keys are swallowed while a drag runs.
        if (wParam == VK_CONTROL)
            TreeDragKeyChanged();
        else if (wParam == VK_ESCAPE && message == WM_KEYDOWN)
            TreeDragCancel(owner);
        return 1;
    default: return 0;
    }
}
