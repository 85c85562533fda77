/*
 * Runs one tree drag from pickup to drop or cancel, with its progress kept in g_drag and
 * g_hotSpot. TreeBeginDrag must come first: moves, keys, drops and cancels do nothing until it has
 * set dragging. TreeDragMove finds the item under the pointer and marks it as the tree's drop
 * highlight, which is the only record of the target; GetTreeDropTarget reads it back for the key
 * change and the drop. TreeDragDrop and TreeDragCancel both end through endImageDrag, which gives
 * back the capture, the mouse cursor and the cursor image list.
 */
#include "src32/wnx/effects/tree/TreeDrag.h"

#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/window/MouseMoveGenerator.h"

#include <utility>

namespace {

TreeDragState g_drag = {};
POINT g_hotSpot = {};

// The point in the owner's client coordinates, relative to the owner's
// window rectangle (where the image-list drag draws).
POINT toWindowOffset(HWND owner, POINT client)
{
    // With the window's left edge at screen x 100 and a frame 2 wide, client x 10 is screen x 112
    // and comes out as 12.
    RECT window;
    ::GetWindowRect(owner, &window);
    ::ClientToScreen(owner, &client);
    return POINT{client.x - window.left, client.y - window.top};
}

HTREEITEM hitTest(HWND owner, HWND tree, POINT client)
{
    if (!tree)
        return nullptr;
    ::MapWindowPoints(owner, tree, &client, 1);
    TVHITTESTINFO hit = {};
    hit.pt = client;
    return TreeView_HitTest(tree, &hit);
}

// A refusal wins over Ctrl, so the copy picture appears only over a target that accepts the
// dragged node.
int chooseCursor(CTreeViewNode* target)
{
    if (!target->CanDrop(g_drag.node))
        return g_drag.noDropCursor;
    return (::GetKeyState(VK_CONTROL) & 0x8000) ? g_drag.copyCursor : g_drag.arrowCursor;
}

void showCursorImage(int index, int x, int y)
{
    // An index of -1 stands for a picture that was not loaded; the drag image then stays as it is.
    if (g_drag.cursors && index >= 0)
        ImageList_SetDragCursorImage(g_drag.cursors, index, x, y);
}

void endImageDrag()
{
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    if (g_drag.cursors)
        ImageList_Destroy(g_drag.cursors);
    // Cleared so that showCursorImage skips the destroyed list.
    g_drag.cursors = nullptr;
    ::ReleaseCapture();
    ::ShowCursor(TRUE);
}

// Moves the tree's drop highlight to item (0 clears it). Some tree controls
// take a highlight change to the item that is also the caret selection (0
// when nothing is selected) for one already made and change nothing; the
// caret then steps aside for the change and comes back.
void setDropHighlight(HWND tree, HTREEITEM item)
{
    if (!tree || TreeView_GetDropHilight(tree) == item)
        return;
    TreeView_SelectDropTarget(tree, item);
    if (TreeView_GetDropHilight(tree) == item)
        return;
    HTREEITEM caret = TreeView_GetSelection(tree);
    // The caret must differ from the wanted highlight for the second try: it goes to nothing when
    // an item is to be marked, and to the still highlighted item when the mark is to be cleared.
    TreeView_SelectItem(tree, item ? nullptr : TreeView_GetDropHilight(tree));
    TreeView_SelectDropTarget(tree, item);
    TreeView_SelectItem(tree, caret);
}

// The item that the auto-scroll brings into view when the point lies in the
// tree's top or bottom band, or 0.
HTREEITEM scrollItem(HWND tree, HTREEITEM hit, POINT client)
{
    RECT area;
    ::GetClientRect(tree, &area);
    // With items 16 high and a client height of 200, the top band is y 0 to 15 and the bottom band
    // y 184 to 199.
    if (client.y >= 0 && client.y < g_drag.itemHeight)
    {
        HTREEITEM previous = TreeView_GetPrevSibling(tree, hit);
        return previous ? previous : TreeView_GetParent(tree, hit);
    }
    if (client.y >= area.bottom - g_drag.itemHeight && client.y < area.bottom)
    {
        if (IsTreeItemExpanded(tree, hit))
            if (HTREEITEM child = TreeView_GetChild(tree, hit))
                return child;
        // Climbs through the ancestors until one has a next sibling, which is the row below hit
        // when hit shows no children. On the tree's last row this finds nothing and no scrolling
        // follows.
        for (HTREEITEM item = hit; item; item = TreeView_GetParent(tree, item))
            if (HTREEITEM next = TreeView_GetNextSibling(tree, item))
                return next;
    }
    return nullptr;
}

} // namespace

const TreeDragState& GetTreeDragState()
{
    return g_drag;
}

BOOL IsTreeDragging()
{
    return g_drag.dragging;
}

void TreeBeginDrag(HWND owner, HWND sourceTree, HWND otherTree, const NMTREEVIEWA* notification)
{
    auto* node = reinterpret_cast<CTreeViewNode*>(notification->itemNew.lParam);
    // Nothing has been changed yet, so a node that declines leaves no drag behind.
    if (!node || !node->CanDrag())
        return;
    HTREEITEM item = notification->itemNew.hItem;
    HIMAGELIST image = TreeView_CreateDragImage(sourceTree, item);
    RECT text = {};
    TreeView_GetItemRect(sourceTree, item, &text, TRUE);
    const int indent = static_cast<int>(TreeView_GetIndent(sourceTree));
    // The hot spot is the pointer's offset within the drag image, widened by the node's
    // indentation. Pointer x 70, depth 2, indent 19 and text left 60 give 70 + 38 - 60 = 48.
    g_hotSpot.x = notification->ptDrag.x + node->GetDepth() * indent - text.left;
    g_hotSpot.y = notification->ptDrag.y - text.top;

    ::ShowCursor(FALSE);
    ::SetCapture(owner);
    ImageList_BeginDrag(image, 0, g_hotSpot.x, g_hotSpot.y);
    if (image)
        ImageList_Destroy(image); // the drag keeps its own copy

    g_drag.cursors = ImageList_Create(::GetSystemMetrics(SM_CXCURSOR), ::GetSystemMetrics(SM_CYCURSOR),
                                      ILC_MASK | ILC_COLOR24, 3, 1);
    // The indexes stay -1 if the list cannot be created, which turns showCursorImage into a no-op.
    g_drag.arrowCursor = g_drag.copyCursor = g_drag.noDropCursor = -1;
    if (g_drag.cursors)
    {
        g_drag.arrowCursor = ImageList_AddIcon(g_drag.cursors, ::LoadCursorA(nullptr, IDC_ARROW));
        g_drag.copyCursor = ImageList_AddIcon(g_drag.cursors, ::LoadCursorA(g_hInstance, "DRAGCOPY"));
        g_drag.noDropCursor = ImageList_AddIcon(g_drag.cursors, ::LoadCursorA(nullptr, IDC_NO));
    }

    POINT at = notification->ptDrag;
    ::MapWindowPoints(sourceTree, owner, &at, 1);
    const POINT shown = toWindowOffset(owner, at);
    ImageList_DragEnter(owner, shown.x, shown.y);

    g_drag.dragging = 1;
    g_drag.node = node;
    g_drag.sourceTree = sourceTree;
    g_drag.otherTree = otherTree;
    g_drag.itemHeight = text.bottom - text.top;
}

void TreeDragMove(HWND owner, int x, int y)
{
    if (!g_drag.dragging)
        return;
    const POINT point{x, y};
    const POINT shown = toWindowOffset(owner, point);
    ImageList_DragMove(shown.x, shown.y);

    HWND target = g_drag.sourceTree;
    // The tree that is not under the pointer, or null when there is no second tree; hitTest and
    // setDropHighlight both accept null.
    HWND farTree = g_drag.otherTree != g_drag.sourceTree ? g_drag.otherTree : nullptr;
    HTREEITEM hit = hitTest(owner, target, point);
    if (!hit && farTree)
    {
        std::swap(target, farTree);
        hit = hitTest(owner, target, point);
    }
    // Outside both trees the old highlight stays, so a release there still drops on the item
    // marked last.
    if (!hit)
        return;

    POINT client = point;
    ::MapWindowPoints(owner, target, &client, 1);
    HTREEITEM scroll = scrollItem(target, hit, client);
    if (scroll)
        hit = scroll;

    // Work is done only when the target changes; moves within the same item just shift the image.
    if (TreeView_GetDropHilight(target) != hit)
    {
        // The image has to be off the screen while the tree scrolls and repaints its highlight, or
        // it would leave traces; DragEnter below shows it again at the same point.
        ImageList_DragLeave(owner);
        if (scroll)
            TreeView_EnsureVisible(target, scroll);
        setDropHighlight(target, hit);
        setDropHighlight(farTree, nullptr);
        if (CTreeViewNode* node = GetTreeNode(target, hit))
            showCursorImage(chooseCursor(node), g_hotSpot.x, g_hotSpot.y);
        ImageList_DragEnter(owner, shown.x, shown.y);
    }
    if (scroll)
        GenerateMouseMoveWhileLButtonIsDown(owner, target, 100);
}

BOOL GetTreeDropTarget(HWND* tree, HTREEITEM* item)
{
    if (!g_drag.dragging)
        return 0;
    // The outputs are written only when a highlight is found, so callers must test the result
    // first.
    for (HWND candidate : {g_drag.sourceTree, g_drag.otherTree})
        if (HTREEITEM target = candidate ? TreeView_GetDropHilight(candidate) : nullptr)
        {
            *tree = candidate;
            *item = target;
            return 1;
        }
    return 0;
}

void TreeDragKeyChanged()
{
    HWND tree = nullptr;
    HTREEITEM item = nullptr;
    if (!GetTreeDropTarget(&tree, &item))
        return;
    if (CTreeViewNode* node = GetTreeNode(tree, item))
        showCursorImage(chooseCursor(node), 0, 0);
}

void TreeDragDrop(HWND owner)
{
    if (!g_drag.dragging)
        return;
    HWND tree = nullptr;
    HTREEITEM target = nullptr;
    // Fetched first because the highlight that holds the target is cleared further down.
    const BOOL found = GetTreeDropTarget(&tree, &target);
    endImageDrag();
    (void)owner;
    if (found)
    {
        // Drop gets the address of select and can name another item to end up selected; otherwise
        // the target itself is selected.
        HTREEITEM select = target;
        if (CTreeViewNode* node = GetTreeNode(tree, target))
        {
            if (node->CanDrop(g_drag.node))
                node->Drop(g_drag.node, &select);
            else
                ::MessageBeep(MB_ICONWARNING);
        }
        setDropHighlight(tree, nullptr);
        if (select != target)
            TreeView_EnsureVisible(tree, select);
        TreeView_SelectItem(tree, select);
        ::SetFocus(tree);
    }
    // Reset only after Drop, which still needs the dragged node from g_drag.
    g_drag.dragging = 0;
    g_drag.node = nullptr;
    g_drag.sourceTree = nullptr;
}

void TreeDragCancel(HWND /*owner*/)
{
    if (!g_drag.dragging)
        return;
    endImageDrag();
    // Both trees are cleared before the reset below forgets their handles.
    for (HWND tree : {g_drag.sourceTree, g_drag.otherTree})
        setDropHighlight(tree, nullptr);
    g_drag = TreeDragState{};
}
