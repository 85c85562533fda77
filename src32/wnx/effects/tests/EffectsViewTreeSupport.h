// Helpers of the effects view's tests: the items of its trees and a drag
// from one item to another as the tree and the mouse report it.
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "src32/wnx/effects/fxview/EffectsView.h"
#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"

namespace fxviewtest
{

inline std::string ItemText(HWND tree, HTREEITEM item)
{
    char text[300] = "";
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = sizeof text;
    TreeView_GetItem(tree, &query);
    return text;
}

// The children of parent (the top level for null), in order.
inline std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent)
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item))
        items.push_back(item);
    return items;
}

inline std::vector<std::string> Texts(HWND tree, HTREEITEM parent)
{
    std::vector<std::string> texts;
    for (HTREEITEM item : Children(tree, parent))
        texts.push_back(ItemText(tree, item));
    return texts;
}

// The centre of an item in the view window's client coordinates.
inline POINT ItemCentre(HWND tree, HTREEITEM item)
{
    TreeView_EnsureVisible(tree, item);
    RECT text = {};
    TreeView_GetItemRect(tree, item, &text, TRUE);
    POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
    ::MapWindowPoints(tree, GetEffectsView()->GetHwnd(), &at, 1);
    return at;
}

// A drag from one item to another as the tree and the mouse report it: the
// tree's begin-drag notice, a move over the target, the button released.
// False when the drag did not start.
inline bool DragItem(HWND fromTree, HTREEITEM from, HWND toTree, HTREEITEM to)
{
    HWND owner = GetEffectsView()->GetHwnd();
    NMTREEVIEWA begin = {};
    begin.hdr.hwndFrom = fromTree;
    begin.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(fromTree));
    begin.hdr.code = TVN_BEGINDRAGA;
    begin.itemNew.hItem = from;
    begin.itemNew.lParam = reinterpret_cast<LPARAM>(GetTreeNode(fromTree, from));
    RECT text = {};
    TreeView_GetItemRect(fromTree, from, &text, TRUE);
    begin.ptDrag = POINT{text.left + 2, text.top + 2};
    ::SendMessageA(owner, WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    if (!IsTreeDragging())
        return false;
    const POINT at = ItemCentre(toTree, to);
    ::SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(to, TreeView_GetDropHilight(toTree));
    ::SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(IsTreeDragging());
    return true;
}

} // namespace fxviewtest
