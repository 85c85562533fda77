/*
 * Hosts one window with two tree controls side by side and passes its messages to the tree helpers
 * and the nodes. OpenEffectsView registers the class, and the factory then creates the window or
 * activates the open one. The window procedure makes the CEffectsView on WM_CREATE and deletes it
 * on WM_DESTROY; in between, messages it does not answer itself go to Handle. File-level pointers
 * hold the view, its window and the image list the trees share. Song changes arrive as update
 * hints, which repaint, rebuild or prune the left tree, or close the view.
 */
#include "src32/wnx/effects/fxview/EffectsView.h"

#include <commctrl.h>

#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/effects/fxview/EffectsNodes.h"
#include "src32/wnx/effects/fxview/FxViewIds.h"
#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeOwner.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/AppViews.h"

const char kEffectsViewClass[] = "EFFECTS.1";

namespace {

CEffectsViewFactory g_factory;

// The one view, its window and the trees' images.
CEffectsView* g_view = nullptr;
HWND g_window = nullptr;
HIMAGELIST g_effectsViewImages = nullptr;

// The icons in the order of FxImage.
const char* const kIconNames[FxImageCount] = {"TVI_FOLDER_CLOSED", "TVI_FOLDER_OPEN", "TVI_FX_EFFECT", "TVI_FX_LOOP",
                                              "TVI_FX_TRACK"};

// Falls back to the running executable's module when the program's instance handle is not set.
HINSTANCE instance()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

void makeImages()
{
    // There must be one -1 per FxImage value: an entry left out would start at 0, which is a real
    // image index.
    int indexes[FxImageCount] = {-1, -1, -1, -1, -1};
    g_effectsViewImages = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, FxImageCount, 1);
    for (int i = 0; g_effectsViewImages && i < FxImageCount; ++i)
        if (HICON icon = static_cast<HICON>(::LoadImageA(instance(), kIconNames[i], IMAGE_ICON, 16, 16, 0)))
        {
            // The list keeps its own copy of the picture, so the loaded icon is destroyed straight
            // away. A failed add gives -1, the same value as an icon that did not load.
            indexes[i] = ImageList_AddIcon(g_effectsViewImages, icon);
            ::DestroyIcon(icon);
        }
    SetFxImageIndexes(indexes);
}

// The tree starts with no size; Layout gives it one. The id becomes the control id, which comes
// back as idFrom in the tree's notifications.
HWND makeTree(HWND parent, int id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
    HWND tree = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", style, 0, 0, 0, 0, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
    if (!tree)
        return nullptr;
    ::SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), FALSE);
    // makeImages has to run before this. Without an image list the tree still works, only without
    // pictures.
    if (g_effectsViewImages)
        TreeView_SetImageList(tree, g_effectsViewImages, TVSIL_NORMAL);
    return tree;
}

TreeOwnerItem propertiesItem(CTreeViewNode* node)
{
    // The returned item carries a bare pointer to the text, so the string is static to outlive the
    // call. The next call overwrites it.
    static std::string text;
    text = LoadProgramString(IDS_FXVIEW_PROPERTIES);
    return TreeOwnerItem{text.c_str(), node->HasProperties(), OwnerItemAfterExpansion};
}

void showSelectedProperties(HWND tree)
{
    CTreeViewNode* node = nullptr;
    if (tree && GetSelectedTreeNode(tree, &node))
        node->ShowProperties();
}

LRESULT viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        g_window = window;
        // Both globals are set before Create, because the trees already send notifications while
        // they are being filled and those reach the view only through g_view.
        g_view = new CEffectsView;
        g_view->Attach(window);
        // Returning -1 makes the window creation fail and destroys the window, so the WM_DESTROY
        // branch also has to cope with a view whose trees were not made.
        return g_view->Create(window) ? 0 : -1;
    }
    case WM_DESTROY:
        if (g_view)
        {
            // g_view stays set until Destroy returns, since the node deletions come back through
            // this procedure as notifications.
            g_view->Destroy();
            delete g_view;
        }
        g_view = nullptr;
        g_window = nullptr;
        return DefViewWindowProc(window, message, wParam, lParam);
    // CEffectsView has two bases, so the pointer is converted to CAppView before it becomes an
    // integer; the receiver can then cast it straight back. With no view the result is 0.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(g_view));
    default:
        // Messages sent before WM_CREATE or after WM_DESTROY find no view and take the default
        // path.
        if (g_view && g_window == window)
            return g_view->Handle(message, wParam, lParam);
        return DefViewWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

// The factory.

void CEffectsViewFactory::GetClassGuid(GUID* guid)
{
    // {F6DAA5C0-4CF4-11D0-B2A5-00AA0061EA5D}
    *guid = {0xF6DAA5C0, 0x4CF4, 0x11D0, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CEffectsViewFactory::CreateOrActivate()
{
    if (g_window && ::IsWindow(g_window))
        return ActivateAppView(g_window);
    const char* title = GetCommandMenuTitle(CMD_VIEW_EFFECTS);
    return CreateViewWindow(kEffectsViewClass, title && *title ? title : "Effects", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

int CEffectsViewFactory::IsOpen()
{
    return g_window && ::IsWindow(g_window) ? 1 : 0;
}

int CEffectsViewFactory::RegisterClasses()
{
    WNDCLASSA wc = {};
    // A class that is already registered counts as success, so this may be called before every
    // opening.
    if (::GetClassInfoA(instance(), kEffectsViewClass, &wc))
        return 1;
    wc.lpfnWndProc = GuardedWindowProc<viewWindowProc>;
    wc.hInstance = instance();
    wc.hIcon = ::LoadIconA(instance(), "FXVIEW");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour in place of a brush only as the colour's index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kEffectsViewClass;
    return ::RegisterClassA(&wc) != 0;
}

CEffectsViewFactory& GetEffectsViewFactory()
{
    return g_factory;
}

CAppView* OpenEffectsView()
{
    if (!GetEffectsViewFactory().RegisterClasses())
        return nullptr;
    // Read before CreateOrActivate, which can change which child window is active.
    const int showMode = ActiveChildIsMaximised() ? 3 : 1;
    CAppView* view = GetEffectsViewFactory().CreateOrActivate();
    if (view)
    {
        view->LoadViewData();
        view->ShowViewWindow(showMode);
    }
    return view;
}

CEffectsView* GetEffectsView()
{
    return g_view;
}

// The view.

CAppViewFactory* CEffectsView::GetFactory()
{
    return &g_factory;
}

long CEffectsView::GetHelpId()
{
    return CMD_VIEW_EFFECTS;
}

int CEffectsView::SaveState(CFile* file)
{
    return SavePlacementState(file);
}

int CEffectsView::LoadState(CFile* file, const GUID*, long length, int)
{
    return LoadPlacementState(file, length);
}

bool CEffectsView::Create(HWND window)
{
    // The images come first because makeTree attaches the list to each tree as it is made.
    makeImages();
    m_hLeft = makeTree(window, EffectsLeftTree);
    m_hRight = makeTree(window, EffectsRightTree);
    if (!m_hLeft || !m_hRight)
        return false;
    m_pLoopRoot = new CNodeLoopRoot(m_hLeft);
    m_pTrkRoot = new CNodeTrkRoot(m_hLeft);
    m_pFxRoot = new CNodeFxRoot(m_hRight);
    // A root the control refuses is freed by the insertion.
    if (!InsertTreeNode(m_pLoopRoot, TVI_ROOT, TVI_LAST))
        m_pLoopRoot = nullptr;
    // Must follow the loop root: RepopulateTracks and RemoveTrack find the track root by its place
    // as the second top-level item.
    if (!InsertTreeNode(m_pTrkRoot, TVI_ROOT, TVI_LAST))
        m_pTrkRoot = nullptr;
    if (!InsertTreeNode(m_pFxRoot, TVI_ROOT, TVI_LAST))
        m_pFxRoot = nullptr;
    RECT client = {};
    ::GetClientRect(window, &client);
    Layout(client.right, client.bottom);
    ::SetFocus(m_hLeft);
    return true;
}

void CEffectsView::Destroy()
{
    // A drag in progress is dropped first, before the nodes it may refer to are deleted.
    TreeDragCancel(m_hWnd);
    SaveViewData();
    // Every node goes with its item, the roots too: the trees report each
    // deletion to this window, whose handler frees the item's node, so the
    // items go while the window still leads to the view.
    for (HWND tree : {m_hLeft, m_hRight})
        if (tree)
            DeleteAllTreeNodes(tree);
    m_pLoopRoot = nullptr;
    m_pTrkRoot = nullptr;
    m_pFxRoot = nullptr;
    Detach();
    if (g_effectsViewImages)
    {
        // The list is taken off both trees before it is destroyed, as their windows outlive this
        // call.
        for (HWND tree : {m_hLeft, m_hRight})
            if (tree)
                TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL);
        ImageList_Destroy(g_effectsViewImages);
        g_effectsViewImages = nullptr;
    }
}

void CEffectsView::Layout(int width, int height)
{
    if (!m_hLeft || !m_hRight)
        return;
    const int w = ShellAveCharWidth(), h = ShellLineHeight();
    // The margins at both sides and the gap between the trees are one character width each. With
    // width 800 and w 6, each tree is 400 - 9 = 391 wide; the left one spans 6 to 397, the right
    // one 403 to 794.
    const int treeWidth = width / 2 - 3 * w / 2;
    const int treeHeight = height - h;
    // Each deferred call can return null, after which the batch must not be used again, hence the
    // test before every step.
    HDWP moves = ::BeginDeferWindowPos(2);
    if (moves)
        moves = ::DeferWindowPos(moves, m_hLeft, nullptr, w, h / 2, treeWidth, treeHeight, SWP_NOZORDER);
    if (moves)
        moves = ::DeferWindowPos(moves, m_hRight, nullptr, 2 * w + treeWidth, h / 2, treeWidth, treeHeight,
                                 SWP_NOZORDER);
    if (moves)
        ::EndDeferWindowPos(moves);
}

LRESULT CEffectsView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CONTEXTMENU:
        // No menu opens while a window of this thread holds the mouse capture, as during a drag.
        if (!::GetCapture())
            OnContextMenu(lParam);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) >= IdTreeNew && LOWORD(wParam) <= IdTreeLastNodeCommand)
        {
            OnCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_CANCELMODE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
        // WM_CANCELMODE goes on to the default handling even when the drag code has used it.
        if (TreeOwnerDragMessage(m_hWnd, message, wParam, lParam) && message != WM_CANCELMODE)
            return 0;
        break;
    case WM_UPDATEHINT: OnHint(LOWORD(wParam), lParam); return 0;
    default: break;
    }
    return DefViewWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CEffectsView::OnNotify(NMHDR* header)
{
    BOOL handled = 0;
    // The shared tree code sees each notification first; only what it leaves unhandled is looked
    // at below.
    const LRESULT routed = RouteTreeNotify(m_hWnd, static_cast<int>(header->idFrom), header, &handled);
    if (handled)
        return routed;
    HWND tree = header->hwndFrom;
    if (tree != m_hLeft && tree != m_hRight)
        return 0;
    switch (header->code)
    {
    case TVN_KEYDOWN: TreeOwnerKeyDown(m_hWnd, tree, reinterpret_cast<NMTVKEYDOWN*>(header)); return 0;
    // A nonzero answer cancels the edit, so labels cannot be changed in place.
    case TVN_BEGINLABELEDITA:
    case TVN_BEGINLABELEDITW: return 1;
    case TVN_BEGINDRAGA:
    case TVN_BEGINDRAGW:
        TreeBeginDrag(m_hWnd, tree, tree == m_hLeft ? m_hRight : m_hLeft, reinterpret_cast<NMTREEVIEWA*>(header));
        return 0;
    case NM_RETURN:
    case NM_DBLCLK: showSelectedProperties(tree); return 0;
    default: return 0;
    }
}

void CEffectsView::OnContextMenu(LPARAM lParam)
{
    const HWND trees[2] = {m_hLeft, m_hRight};
    // Screen coordinates can be negative on a monitor left of or above the primary one. LOWORD
    // alone would turn -100 into 65436; the cast to short restores the sign.
    const POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    TreeOwnerContextMenu(m_hWnd, trees, 2, screen, propertiesItem);
}

void CEffectsView::OnCommand(UINT id)
{
    if (id == IdTreeOwnerCommand)
    {
        // The command does not say which tree it is for, so the focused window is taken; with no
        // focus nothing happens.
        showSelectedProperties(::GetFocus());
        return;
    }
    TreeOwnerCommand(id);
}

void CEffectsView::OnHint(unsigned code, LPARAM value)
{
    switch (code)
    {
    // A track node holds the track's pointer, not its name, so the nodes stay and the tree is only
    // repainted.
    case HINT_TRACK_NAME:
    case HINT_TRACKS_INSERTED: ::InvalidateRect(m_hLeft, nullptr, TRUE); break;
    case HINT_TRACK_PORT:
    case HINT_TRACKS_RENUMBERED: RepopulateTracks(); break;
    case HINT_TRACK_REMOVED: RemoveTrack(static_cast<int>(value)); break;
    // Destroying the window deletes this object before the call returns, so no member may be used
    // afterwards, here or in Handle.
    case HINT_SONG_CLOSED:
    case HINT_SONG_NEW:
        // The nodes hold the old song's tracks: the view goes at once.
        if (MdiClientWindow)
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        else
            ::DestroyWindow(m_hWnd);
        break;
    default: break;
    }
}

void CEffectsView::RepopulateTracks()
{
    // The track root is the left tree's second top-level item.
    HTREEITEM first = TreeView_GetRoot(m_hLeft);
    HTREEITEM second = first ? TreeView_GetNextSibling(m_hLeft, first) : nullptr;
    CTreeViewNode* root = second ? GetTreeNode(m_hLeft, second) : nullptr;
    if (!root)
        return;
    // Populate adds nodes for the tracks, so the old ones go first or they would appear twice.
    root->DeleteChildren();
    root->Populate();
}

void CEffectsView::RemoveTrack(int number)
{
    CTrack* track = nullptr;
    // The number is resolved through the song's track list, so the hint has to arrive while the
    // track is still in it. A track whose port is 0 or higher is left alone.
    if (!CurrentSeq || !CurrentSeq->GetTracks()->Lookup(number, &track) || !track || track->GetPort() >= 0)
        return;
    HTREEITEM first = TreeView_GetRoot(m_hLeft);
    HTREEITEM root = first ? TreeView_GetNextSibling(m_hLeft, first) : nullptr;
    for (HTREEITEM item = root ? TreeView_GetChild(m_hLeft, root) : nullptr; item;
         item = TreeView_GetNextSibling(m_hLeft, item))
    {
        auto* node = static_cast<CFxNodeBase*>(GetTreeNode(m_hLeft, item));
        // Kind is checked before the downcast, and the match is by track pointer, not by number or
        // position.
        if (node && node->Kind() == FxNodeTrk && static_cast<CNodeTrk*>(node)->Track() == track)
        {
            // The item is gone after this, so the loop must end here and not ask it for its next
            // sibling.
            DeleteTreeNode(node);
            return;
        }
    }
}
