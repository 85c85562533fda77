// Dragging a node within a tree or between an owner's two trees, with the
// image-list drag image, a cursor picture showing whether the target takes
// the node, and scrolling while the mouse rests at a tree's top or bottom
// edge. Only one drag runs at a time in the program.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

class CTreeViewNode;

struct TreeDragState
{
    BOOL dragging;
    CTreeViewNode* node;
    HWND sourceTree;
    HWND otherTree;
    HIMAGELIST cursors;
    int arrowCursor;
    int copyCursor;
    int noDropCursor;
    int itemHeight;
};

const TreeDragState& GetTreeDragState();
BOOL IsTreeDragging();

void TreeBeginDrag(HWND owner, HWND sourceTree, HWND otherTree, const NMTREEVIEWA* notification);
// x, y in the owner's client coordinates.
void TreeDragMove(HWND owner, int x, int y);
void TreeDragKeyChanged();
void TreeDragDrop(HWND owner);
void TreeDragCancel(HWND owner);
BOOL GetTreeDropTarget(HWND* tree, HTREEITEM* item);
