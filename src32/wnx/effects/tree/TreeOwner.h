// The duties of a window that owns node trees: keys on the selected node,
// the context menu built from the node's abilities, the menu commands
// 10000 to 10058 on the focused tree's selection, and the mouse and key
// messages of a running drag.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

enum TreeMenuCommand : UINT
{
    IdTreeNew = 10000,
    IdTreeAdd = 10001,
    IdTreeDelete = 10002,
    IdTreeOwnerCommand = 10003,
    IdTreeExpand = 10004,
    IdTreeExpandAll = 10005,
    IdTreeCollapse = 10006,
    IdTreeCollapseAll = 10007,
    IdTreeFirstNodeCommand = 10008,
    IdTreeLastNodeCommand = 10058
};

// TVN_KEYDOWN on the tree's selected node; always handled.
void TreeOwnerKeyDown(HWND owner, HWND tree, const NMTVKEYDOWN* key);

// Where the owner puts its own item 10003 in the context menu.
enum TreeOwnerItemPlace
{
    OwnerItemAfterDelete,
    OwnerItemAfterExpansion
};
struct TreeOwnerItem
{
    const char* text; // null: no item of the owner
    BOOL enabled;
    TreeOwnerItemPlace place;
};
typedef TreeOwnerItem (*TreeOwnerItemFor)(class CTreeViewNode* node);

// WM_CONTEXTMENU at the screen point over the owner's trees; true when an
// item was hit (and the menu shown).
BOOL TreeOwnerContextMenu(HWND owner, const HWND* trees, int treeCount, POINT screen, TreeOwnerItemFor ownerItem);
// WM_COMMAND 10000..10058 (but 10003) on the focused tree's selected node;
// true when the id is one of them.
BOOL TreeOwnerCommand(UINT id);
// Mouse and key messages of a drag; true when the message was one of them.
BOOL TreeOwnerDragMessage(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
