/*
 * Runs the two-tree dialog in which instruments and name lists are edited, and writes them to a
 * file once it closes. The window procedure puts the control handles into the state returned by
 * InstrumentTree(), loads the icons and fills the trees; the helpers then read the handles from
 * that state. Tree notifications go first to RouteTreeNotify and, if it leaves them, to the switch
 * in onNotify, which passes label edits on to the node concerned. The labelEditActive flag links
 * onNotify with onCommand, so that OK and Cancel end an open label edit before they can close the
 * dialog.
 */
#include "src32/wnx/effects/instruments/InstrumentTreeDialog.h"

#include <string>

#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "src32/wnx/effects/instruments/InstrumentExport.h"
#include "src32/wnx/effects/instruments/InstrumentNodes.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/effects/instruments/InstrumentTreeState.h"
#include "src32/wnx/effects/instruments/NameNodes.h"
#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeOwner.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/ModulePaths.h"

namespace {

// The icons in the order of TreeIcon.
const char* const kInstrumentTreeIconNames[IconCount] = {
    "TVI_FOLDER_CLOSED",     "TVI_FOLDER_OPEN",          "TVI_GENERIC_NODE",      "TVI_INSTRUMENT",
    "TVI_PATCH_NAME_LIST",   "TVI_PATCH_NAME_LIST_USER", "TVI_PATCH_NAME_LIST_ITEM", "TVI_NOTE_NAME_LIST",
    "TVI_NOTE_NAME_LIST_USER", "TVI_NOTE_NAME_LIST_ITEM", "TVI_CTRL_NAME_LIST",   "TVI_CTRL_NAME_LIST_USER",
    "TVI_CTRL_NAME_LIST_ITEM", "TVI_RPN_NAME_LIST",      "TVI_RPN_NAME_LIST_USER", "TVI_RPN_NAME_LIST_ITEM",
    "TVI_NRPN_NAME_LIST",    "TVI_NRPN_NAME_LIST_USER",  "TVI_NRPN_NAME_LIST_ITEM"};

void loadIcons()
{
    InstrumentTreeShared& shared = InstrumentTree();
    // Every slot starts at -1, so an icon that fails to load, or an image list that cannot be
    // created, leaves the value that means no image.
    for (int& index : shared.icon)
        index = -1;
    shared.images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 1, 1);
    if (!shared.images)
        return;
    for (int i = 0; i < IconCount; ++i)
        if (HICON icon = static_cast<HICON>(::LoadImageA(g_hInstance, kInstrumentTreeIconNames[i], IMAGE_ICON, 16, 16, 0)))
        {
            // ImageList_AddIcon copies the picture, so the loaded icon can be destroyed right
            // after it has been added.
            shared.icon[i] = ImageList_AddIcon(shared.images, icon);
            ::DestroyIcon(icon);
        }
    // The trees only borrow the image list; WM_DESTROY has to destroy it.
    TreeView_SetImageList(shared.instrumentsTree, shared.images, TVSIL_NORMAL);
    TreeView_SetImageList(shared.namesTree, shared.images, TVSIL_NORMAL);
}

HWND treeOf(NMHDR* header)
{
    return header->hwndFrom;
}

HWND otherTreeOf(HWND tree)
{
    const InstrumentTreeShared& shared = InstrumentTree();
    return tree == shared.instrumentsTree ? shared.namesTree : shared.instrumentsTree;
}

TreeOwnerItem editItem(CTreeViewNode* node)
{
    // The returned item gets a bare pointer into this string, so the string is static to outlive
    // the call; the next call overwrites it.
    static std::string text;
    text = LoadProgramString(IDS_INSTTREE_EDIT);
    return TreeOwnerItem{text.c_str(), node->CanEditLabel(), OwnerItemAfterDelete};
}

void endLabelEdits(bool keep)
{
    const InstrumentTreeShared& shared = InstrumentTree();
    // The shared flag does not tell which tree is being edited, so both are told to stop. The
    // message takes a cancel flag, hence the reversal: keep true sends FALSE.
    for (HWND tree : {shared.instrumentsTree, shared.namesTree})
        TreeView_EndEditLabelNow(tree, keep ? FALSE : TRUE);
    // Cleared only after the loop: ending an edit sends TVN_ENDLABELEDIT at once, and onNotify
    // ignores that notification when the flag is already 0, which would lose the typed text.
    InstrumentTree().labelEditActive = 0;
}

void deleteTrees()
{
    const InstrumentTreeShared& shared = InstrumentTree();
    DeleteAllTreeNodes(shared.instrumentsTree);
    DeleteAllTreeNodes(shared.namesTree);
}

void rebuildAfterImport()
{
    const InstrumentTreeShared& shared = InstrumentTree();
    CWaitCursor wait;
    // Painting is off while the nodes are deleted and rebuilt, so the single steps do not show;
    // the loop below must switch it on again for both trees.
    for (HWND tree : {shared.instrumentsTree, shared.namesTree})
        ::SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    deleteTrees();
    BuildInstrumentTrees();
    for (HWND tree : {shared.instrumentsTree, shared.namesTree})
    {
        ::SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(tree, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
    }
}

LRESULT onNotify(HWND dialog, NMHDR* header)
{
    BOOL handled = 0;
    // The general tree handling gets the first look; what it marks as handled does not reach the
    // switch below.
    const LRESULT routed = RouteTreeNotify(dialog, static_cast<int>(header->idFrom), header, &handled);
    if (handled)
        return routed;
    InstrumentTreeShared& shared = InstrumentTree();
    switch (header->code)
    {
    case TVN_KEYDOWN: TreeOwnerKeyDown(dialog, treeOf(header), reinterpret_cast<NMTVKEYDOWN*>(header)); return 0;
    case TVN_BEGINLABELEDITA:
    {
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
        if (info->item.mask & TVIF_PARAM)
        {
            auto* node = reinterpret_cast<CTreeViewNode*>(info->item.lParam);
            // TRUE stops the control from opening the edit box, so the flag is not raised.
            if (!node || !node->CanEditLabel())
                return TRUE;
            shared.labelEditActive = 1;
            // The notification's text may be null or the callback marker instead of a string, so
            // the node's own text stands ready as a replacement.
            char text[300] = "";
            node->GetText(text, sizeof text);
            node->OnBeginLabelEdit(info->item.pszText && info->item.pszText != LPSTR_TEXTCALLBACKA
                                       ? info->item.pszText
                                       : text);
            return FALSE;
        }
        shared.labelEditActive = 1;
        return FALSE;
    }
    case TVN_ENDLABELEDITA:
    {
        // The control may report the end of one edit twice (the edit box
        // also ends it when it loses the focus): only the first counts.
        if (!shared.labelEditActive)
            return FALSE;
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
        if (CTreeViewNode* node = GetTreeNode(treeOf(header), info->item.hItem))
        {
            // A null text is how the control reports a cancelled edit; the node can then take back
            // an entry that was only just being created.
            if (info->item.pszText)
                node->OnEndLabelEdit(info->item.pszText);
            else
                node->OnCancelLabelEdit();
        }
        shared.labelEditActive = 0;
        // FALSE keeps the control from storing the typed text itself; the node's handler has
        // already dealt with it.
        return FALSE;
    }
    case TVN_BEGINDRAGA:
        TreeBeginDrag(dialog, treeOf(header), otherTreeOf(treeOf(header)), reinterpret_cast<NMTREEVIEWA*>(header));
        return 0;
    default: return 0;
    }
}

// True when the command was handled and the dialog stays as it is.
bool onCommand(HWND dialog, WPARAM wParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    InstrumentTreeShared& shared = InstrumentTree();
    if (id == IdTreeOwnerCommand)
    {
        HWND tree = ::GetFocus();
        CTreeViewNode* node = nullptr;
        HTREEITEM item = nullptr;
        // The edit applies to the selected node of the focused tree. With no selection or a node
        // that cannot be edited nothing happens, yet the command still counts as handled.
        if (GetSelectedTreeNode(tree, &node, &item) && node->CanEditLabel())
            TreeView_EditLabel(tree, item);
        return true;
    }
    if (TreeOwnerCommand(id))
        return true;
    if (id == IDC_INSTTREE_IMPORT && code == BN_CLICKED)
    {
        ::SetFocus(shared.instrumentsTree);
        // The trees are rebuilt only when the import reports success; otherwise the present nodes
        // stay as they are.
        if (ImportInstrumentFile(dialog))
            rebuildAfterImport();
        return true;
    }
    // During a label edit OK, which Enter also sends, means accept the text and not close the
    // dialog. Other codes are swallowed too, so that they do not reach the common handler.
    if (id == IDOK && shared.labelEditActive)
    {
        if (code == BN_CLICKED)
            endLabelEdits(true);
        return true;
    }
    // Cancel ends the innermost activity first: a drag, then a label edit. Only when neither is
    // running does it go on to the common handler.
    if (id == IDCANCEL)
    {
        if (IsTreeDragging())
        {
            TreeDragCancel(dialog);
            return true;
        }
        if (shared.labelEditActive)
        {
            if (code == BN_CLICKED)
                endLabelEdits(false);
            return true;
        }
    }
    return false;
}

} // namespace

void BuildInstrumentTrees()
{
    const InstrumentTreeShared& shared = InstrumentTree();
    HWND left = shared.instrumentsTree;
    HWND right = shared.namesTree;
    auto* root = new CNodeRootInstruments(left);
    if (InsertTreeNode(root, TVI_ROOT, TVI_LAST))
        root->Expand();
    // The roots are appended, so the order of these calls is the order on screen. The five name
    // roots take their sets from the engine, and KindOfNameSet later tells the kinds apart by
    // those same pointers.
    InsertTreeNode(new CNodeRootPatchNames(right, SeqGetThePatchNames()), TVI_ROOT, TVI_LAST);
    InsertTreeNode(new CNodeRootNoteNames(right, SeqGetTheNoteNames()), TVI_ROOT, TVI_LAST);
    InsertTreeNode(new CNodeRootCtrlNames(right, SeqGetTheCtrlNames()), TVI_ROOT, TVI_LAST);
    InsertTreeNode(new CNodeRootRpnNames(right, SeqGetTheRpnNames()), TVI_ROOT, TVI_LAST);
    InsertTreeNode(new CNodeRootNrpnNames(right, SeqGetTheNrpnNames()), TVI_ROOT, TVI_LAST);
    InsertTreeNode(new CNodeRootBankSel(right), TVI_ROOT, TVI_LAST);
}

void SelectInstrumentNode(CInstrument* instrument)
{
    HWND tree = InstrumentTree().instrumentsTree;
    HTREEITEM root = TreeView_GetRoot(tree);
    if (!instrument || !root)
        return;
    // Only the direct children of the root are searched. The cast gives null for a node of another
    // class, which is passed over; without a match the selection stays as it is.
    for (HTREEITEM child = TreeView_GetChild(tree, root); child; child = TreeView_GetNextSibling(tree, child))
    {
        auto* node = dynamic_cast<CNodeInstr*>(GetTreeNode(tree, child));
        if (node && node->GetInstrument() == instrument)
        {
            TreeView_SelectItem(tree, child);
            return;
        }
    }
}

INT_PTR CALLBACK InstrumentTreeDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        InstrumentTreeShared& shared = InstrumentTree();
        switch (message)
        {
        case WM_INITDIALOG:
            // The handles come first, because loadIcons, BuildInstrumentTrees and
            // SelectInstrumentNode read them from the shared state; the selection in turn needs
            // the finished tree.
            shared.instrumentsTree = ::GetDlgItem(dialog, IDC_INSTTREE_INSTRUMENTS);
            shared.namesTree = ::GetDlgItem(dialog, IDC_INSTTREE_NAMES);
            shared.instrumentsStatus = ::GetDlgItem(dialog, IDC_INSTTREE_STATUS_LEFT);
            shared.namesStatus = ::GetDlgItem(dialog, IDC_INSTTREE_STATUS_RIGHT);
            shared.labelEditActive = 0;
            ::SetWindowTextA(shared.instrumentsStatus, "");
            ::SetWindowTextA(shared.namesStatus, "");
            loadIcons();
            BuildInstrumentTrees();
            SelectInstrumentNode(shared.instrumentToShow);
            break;
        case WM_NOTIFY:
        {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // The field dialog stores what this procedure returns as the
            // message's result: the trees' answer is returned as it is.
            if (header->hwndFrom == shared.instrumentsTree || header->hwndFrom == shared.namesTree)
                return onNotify(dialog, header);
            break;
        }
        case WM_CONTEXTMENU:
        {
            const HWND trees[] = {shared.instrumentsTree, shared.namesTree};
            // Screen coordinates can be negative on a monitor left of or above the main one, so
            // each half is widened as a signed number: 0xFFFF becomes -1 and not 65535.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (TreeOwnerContextMenu(dialog, trees, 2, at, editItem))
                return TRUE;
            break;
        }
        case WM_COMMAND:
            if (onCommand(dialog, wParam))
                return TRUE;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CANCELMODE:
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (TreeOwnerDragMessage(dialog, message, wParam, lParam))
                return TRUE;
            break;
        case WM_DESTROY:
        {
            CWaitCursor wait;
            // A parent gets WM_DESTROY before its children are destroyed, so the nodes are deleted
            // while the tree controls still exist. Only then are the handles cleared, after which
            // InstrumentTreeOwner returns null.
            deleteTrees();
            shared.instrumentsTree = shared.namesTree = nullptr;
            shared.instrumentsStatus = shared.namesStatus = nullptr;
            if (shared.images)
                ImageList_Destroy(shared.images);
            shared.images = nullptr;
            break;
        }
        default: break;
        }
        // Each case that breaks ends up here, so the common handler also sees WM_INITDIALOG and
        // WM_DESTROY.
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not travel out through the window system's call, so it ends here and
        // the message counts as not handled.
        return FALSE;
    }
}

int RunInstrumentTreeDialogWriting(HWND owner, CInstrument* instrument, const char* path)
{
    static DialogField fields[] = {{IDC_INSTTREE_INSTRUMENTS, Custom, 0, 0, 0}};
    // Set before the dialog opens, because WM_INITDIALOG reads it to choose the selection.
    InstrumentTree().instrumentToShow = instrument;
    const unsigned long previousHelp = SetHelpContext(HELP_INSTRUMENT_TREE);
    // The result is not examined: the nodes change the engine's data directly, so the file is
    // written however the dialog was closed.
    DoFieldDialog(owner, "INSTRUMENT_TREE", fields, 1, InstrumentTreeDialog);
    {
        CWaitCursor wait;
        ShowStatusMessage(LoadProgramString(IDS_INSTTREE_WRITING).c_str(), path);
        WriteInstrumentFileSafely(path);
        ShowStatusLine(nullptr);
        UpdateAllViews(nullptr, HINT_INSTRUMENTS, 0);
    }
    // The shared state must not keep a pointer to an instrument that may be deleted later.
    InstrumentTree().instrumentToShow = nullptr;
    SetHelpContext(previousHelp);
    return 1;
}

int RunInstrumentTreeDialog(HWND owner, CInstrument* instrument)
{
    char path[MAX_PATH] = "";
    MakeExePathName(nullptr, path, sizeof path, "MASTER.INS");
    return RunInstrumentTreeDialogWriting(owner, instrument, path);
}
