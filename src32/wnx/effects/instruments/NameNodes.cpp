/*
 * Implements the nodes of the names tree: a root for each kind of names, the lists below it, the
 * names in a list, and the bank-select methods. The nodes hold pointers to the engine's sets and
 * lists, so edits, deletions and drops change that data at once and adjust the tree with it. A new
 * list or name is given a node first and its text through a label edit; a file-wide pending flag
 * tells the end and cancel handlers that the entry was just created, and a cancel then removes it
 * again.
 */
#include "src32/wnx/effects/instruments/NameNodes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "src32/wnx/effects/instruments/InstrumentNodes.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/effects/instruments/InstrumentTreeState.h"
#include "src32/wnx/effects/instruments/NumberedName.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

const char kNewListTitle[] = "<type new title>";

// Each flag is up while the label edit of a just created list or name is open. The handlers lower
// it, so that a later cancel on an existing entry deletes nothing.
bool g_newListPending = false;
bool g_newNamePending = false;

// The word a list node's menu texts are made of.
char g_kindText[64] = "";

int nameNodesFolderIcon(const CTreeViewNode* node)
{
    return TreeIconIndex(IsTreeItemExpanded(node->GetTree(), node->GetItem()) ? IconFolderOpen : IconFolderClosed);
}

void setNamesStatus(const char* text)
{
    // The handle is null before the dialog opens and after WM_DESTROY; the text is then dropped.
    if (HWND status = InstrumentTree().namesStatus)
        ::SetWindowTextA(status, text);
}

void nameNodesStartLabelEdit(HWND tree, HTREEITEM item)
{
    TreeView_SelectItem(tree, item);
    TreeView_EditLabel(tree, item);
}

int CALLBACK compareNameItems(LPARAM a, LPARAM b, LPARAM)
{
    auto indexOf = [](LPARAM node) {
        auto* item = dynamic_cast<CNodeNameItem*>(reinterpret_cast<CTreeViewNode*>(node));
        // A child that is not a name, such as a list based on the parent, sorts as number 0.
        return item ? item->GetIndex() : 0;
    };
    return indexOf(a) - indexOf(b);
}

void sortNameItems(HWND tree, HTREEITEM parent)
{
    TVSORTCB sort = {};
    sort.hParent = parent;
    sort.lpfnCompare = compareNameItems;
    TreeView_SortChildrenCB(tree, &sort, FALSE);
}

// "Base the name list ..." questions, with the exclamation icon.
bool confirm(UINT formatId, const char* first, const char* second)
{
    char text[600];
    // A question that names only one list passes null for second; it becomes an empty text because
    // %s needs a string.
    std::snprintf(text, sizeof text, LoadProgramString(formatId).c_str(), first, second ? second : "");
    return AskOkCancel(InstrumentTreeOwner(), text, MB_ICONEXCLAMATION, HELP_INSTRUMENT_TREE) == IDOK;
}

} // namespace

// The result is a buffer shared by all callers, so the text holds only until the next call.
// GetNewText and GetAddText append their own words to it.
const char* GetNameKindWord(CNameListSet* set)
{
    static const char* const words[] = {"Patch", "Note", "Controller", "RPN", "NRPN"};
    const NameKind kind = KindOfNameSet(set);
    if (kind != KindOther)
        std::strcpy(g_kindText, words[kind]);
    return g_kindText;
}

// ---- roots

BOOL CNodeRootNames::Populate()
{
    CWaitCursor wait;
    for (int i = 0; m_pSet && i < m_pSet->GetCount(); ++i)
    {
        CNameList* list = m_pSet->GetAt(i);
        // Only lists without a base appear here; a derived list gets its node from the list it is
        // based on. A null set gives an empty root.
        if (!list->GetBasedOn() && !InsertTreeNode(new CNodeNameList(m_hTree, m_pSet, list), m_hItem, TVI_LAST))
            return 0;
    }
    return 1;
}

int CNodeRootNames::GetImage(UINT)
{
    return nameNodesFolderIcon(this);
}

void CNodeRootNames::OnSelected()
{
    char text[64];
    GetText(text, sizeof text);
    setNamesStatus(text);
}

void CNodeRootNames::DoAdd()
{
    NewNameListNode(m_hItem, TVI_FIRST, m_pSet);
}

BOOL CNodeRootNames::CanDrop(CTreeViewNode* dragged)
{
    auto* node = dynamic_cast<CNodeNameList*>(dragged);
    // Dropping on the root takes a list's base away, so only a list of the same set that has a
    // base is accepted.
    return node && node->GetSet() == m_pSet && node->GetList()->GetBasedOn();
}

void CNodeRootNames::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    // The cast is unchecked and relies on CanDrop having accepted this node.
    auto* node = static_cast<CNodeNameList*>(dragged);
    CNameList* list = node->GetList();
    if (!confirm(IDS_INSTTREE_BASE_ON_NONE, list->GetTitle(), nullptr))
        return;
    list->SetBasedOn(nullptr);
    TreeView_SelectItem(m_hTree, m_hItem);
    // The old item's handles are read before the insert, and the old item is deleted last. Only
    // nodes are exchanged; the list object stays the same.
    HTREEITEM draggedItem = node->GetItem();
    HWND draggedTree = node->GetTree();
    if (HTREEITEM item = InsertTreeNode(new CNodeNameList(m_hTree, m_pSet, list), m_hItem, TVI_LAST))
        *select = item;
    TreeView_DeleteItem(draggedTree, draggedItem);
}

// The five roots differ only in their set and these two texts, so one macro writes both methods
// for each class.
#define VLW_NAME_ROOT_TEXTS(ClassName, text, addText)                                                                 \
    void ClassName::GetText(char* buffer, int capacity) { CopyTreeText(buffer, capacity, text); }                     \
    const char* ClassName::GetAddText() { return addText; }
VLW_NAME_ROOT_TEXTS(CNodeRootPatchNames, "Patch Names", "Patch Names List")
VLW_NAME_ROOT_TEXTS(CNodeRootNoteNames, "Note Names", "Note Names List")
VLW_NAME_ROOT_TEXTS(CNodeRootCtrlNames, "Controller Names", "Controller Names List")
VLW_NAME_ROOT_TEXTS(CNodeRootRpnNames, "RPN Names", "RPN Names List")
VLW_NAME_ROOT_TEXTS(CNodeRootNrpnNames, "NRPN Names", "NRPN Names List")
#undef VLW_NAME_ROOT_TEXTS

// ---- lists

HTREEITEM NewNameListNode(HTREEITEM parent, HTREEITEM insertAfter, CNameListSet* set)
{
    HWND tree = InstrumentTree().namesTree;
    const NameKind kind = KindOfNameSet(set);
    // RPN and NRPN numbers have 14 bits in MIDI, 128 * 128 = 16384 values; patches, notes and
    // controllers have 7 bits, 0 to 127.
    const int maxNames = kind == KindRpn || kind == KindNrpn ? 16384 : 128;
    CNameList* list = new CRealNameList(maxNames, kNewListTitle, nullptr);
    // A list that the set did not take still belongs to this function, so it is deleted here.
    if (!list || !set || !set->Add(list))
    {
        delete list;
        RefuseTreeEdit();
        return nullptr;
    }
    HTREEITEM item = InsertTreeNode(new CNodeNameList(tree, set, list), parent, insertAfter);
    if (!item)
    {
        delete list;
        return nullptr;
    }
    // Raised before the edit starts, so that OnEndLabelEdit and OnCancelLabelEdit know that this
    // list is new.
    g_newListPending = true;
    nameNodesStartLabelEdit(tree, item);
    return item;
}

BOOL CNodeNameList::IsDefaultList() const
{
    // Compared by identity, not by title, so a renamed default list is still recognised and
    // CanDelete keeps refusing it.
    return m_pList == CInstrument::GetDefaultPatchNames() || m_pList == CInstrument::GetDefaultNoteNames() ||
           m_pList == CInstrument::GetDefaultCtrlNames() || m_pList == CInstrument::GetDefaultRpnNames() ||
           m_pList == CInstrument::GetDefaultNrpnNames();
}

BOOL CNodeNameList::Populate()
{
    CWaitCursor wait;
    const int count = m_pList->GetMaxNames();
    // Walking up by number gives the names in ascending order without a sort; numbers without a
    // name get no node.
    for (int index = 0; index < count; ++index)
        if (m_pList->IsNameDefined(index) &&
            !InsertTreeNode(new CNodeNameItem(m_hTree, m_pSet, m_pList, index), m_hItem, TVI_LAST))
            return 0;
    if (m_pList->IsReadOnly())
        return 1;
    for (int i = 0; i < m_pSet->GetCount(); ++i)
    {
        CNameList* derived = m_pSet->GetAt(i);
        // Lists based on this one become its children, after the names. A read-only list has
        // returned above, and CanDrop does not accept one as a base either.
        if (derived->GetBasedOn() == m_pList &&
            !InsertTreeNode(new CNodeNameList(m_hTree, m_pSet, derived), m_hItem, TVI_LAST))
            return 0;
    }
    return 1;
}

void CNodeNameList::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, m_pList->GetTitle());
}

int CNodeNameList::GetImage(UINT)
{
    return TreeIconIndex(ListIconOf(KindOfNameSet(m_pSet)));
}

void CNodeNameList::OnSelected()
{
    setNamesStatus(m_pList->GetTitle());
}

BOOL CNodeNameList::CanEditLabel()
{
    return !m_pList->IsReadOnly();
}

void CNodeNameList::OnEndLabelEdit(char* text)
{
    // The flag is read and lowered at once, so that no early return leaves it up for the next
    // edit.
    const bool isNew = g_newListPending;
    g_newListPending = false;
    if (m_pList->IsReadOnly())
        return;
    // The title the list would get: the engine's title rule trims blanks and
    // replaces separators, so the typed text itself is not what must be
    // unique ("Strings " would become a second "Strings").
    const CString previous(m_pList->GetTitle());
    m_pList->SetTitle(text);
    const CString title(m_pList->GetTitle());
    // The old title is put back before the search; otherwise Find could meet this very list under
    // its new title and report a duplicate.
    m_pList->SetTitle(previous);
    // Only an existing list may leave here with its title unchanged; a new one goes on to the
    // search even if the placeholder was kept.
    if (!isNew && std::strcmp(title, previous) == 0)
        return;
    CNameList* existing = nullptr;
    if (m_pSet->Find(title, &existing))
    {
        // Raised again for a new list, so that the cancel removes it completely; an existing list
        // just keeps its old title. After the cancel no member may be used.
        g_newListPending = isNew;
        OnCancelLabelEdit(); // may delete this node
        ErrorBoxId(IDS_INSTTREE_DUPLICATE_LIST);
        return;
    }
    m_pList->SetTitle(title);
    SortTreeChildrenByText(m_hTree, TreeView_GetParent(m_hTree, m_hItem));
    OnSelected();
    // The set keeps its lists in title order.
    m_pSet->Remove(m_pList);
    m_pSet->Add(m_pList);
}

void CNodeNameList::OnCancelLabelEdit()
{
    if (!g_newListPending)
        return;
    g_newListPending = false;
    // Copied out first, because the node and its members may be gone once DeleteTreeNode returns.
    CNameList* list = m_pList;
    DeleteTreeNode(this);
    delete list;
}

const char* CNodeNameList::GetNewText()
{
    // Refilling the buffer first removes what an earlier call appended; for a controller list the
    // result is "Controller Name List".
    GetNameKindWord(m_pSet);
    std::strcat(g_kindText, " Name List");
    return g_kindText;
}

void CNodeNameList::DoNew()
{
    NewNameListNode(TreeView_GetParent(m_hTree, m_hItem), m_hItem, m_pSet);
}

BOOL CNodeNameList::CanAdd()
{
    return !m_pList->IsReadOnly();
}

const char* CNodeNameList::GetAddText()
{
    GetNameKindWord(m_pSet);
    std::strcat(g_kindText, " Name");
    return g_kindText;
}

void CNodeNameList::DoAdd()
{
    // Adding to a list means naming number 0. If that is taken, the list is opened instead, and
    // DoNew on one of its names continues from there.
    if (m_pList->IsNameDefined(0))
    {
        RefuseTreeEdit();
        Expand();
        return;
    }
    NewNameItemNode(m_hItem, TVI_FIRST, m_pSet, m_pList, 0);
}

BOOL CNodeNameList::CanDelete()
{
    return !m_pList->IsReadOnly() && !IsDefaultList();
}

void CNodeNameList::DoDelete()
{
    if (!CanDelete())
        return;
    HWND owner = InstrumentTreeOwner();
    ::MessageBeep(MB_ICONWARNING);
    if (AskOkCancel(owner, MAKEINTRESOURCEA(IDS_INSTTREE_DELETE_LIST), MB_ICONEXCLAMATION, HELP_INSTRUMENT_TREE) !=
        IDOK)
        return;
    // Asked while the list still exists, and remembered for the repaint after the deletion. A list
    // in use needs a second confirmation.
    const bool inUse = SeqGetTheInstruments()->IsNameListInUse(m_pList) != 0;
    if (inUse)
    {
        ::MessageBeep(MB_ICONERROR);
        if (AskOkCancel(owner, MAKEINTRESOURCEA(IDS_INSTTREE_LIST_IN_USE), MB_ICONSTOP, HELP_INSTRUMENT_TREE) != IDOK)
            return;
    }
    CNameList* list = m_pList;
    DeleteTreeNode(this);
    delete list;
    // Instruments that used the list may show its title, so their tree is repainted.
    if (inUse && InstrumentTree().instrumentsTree)
        ::InvalidateRect(InstrumentTree().instrumentsTree, nullptr, TRUE);
}

BOOL CNodeNameList::CanDrop(CTreeViewNode* dragged)
{
    // The target must be writable and must not have a base of its own.
    if (m_pList->IsReadOnly() || m_pList->GetBasedOn())
        return 0;
    auto* node = dynamic_cast<CNodeNameList*>(dragged);
    // The list pointers are compared as well as the nodes, so that a list cannot become its own
    // base.
    return node && node != this && node->m_pSet == m_pSet && node->m_pList != m_pList &&
           !node->m_pList->IsReadOnly();
}

void CNodeNameList::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    auto* node = static_cast<CNodeNameList*>(dragged);
    CNameList* list = node->m_pList;
    // The list already has this base, so there is nothing to ask or change.
    if (list->GetBasedOn() == m_pList)
        return;
    if (!confirm(IDS_INSTTREE_BASE_ON, list->GetTitle(), m_pList->GetTitle()))
        return;
    list->SetBasedOn(m_pList);
    TreeView_SelectItem(m_hTree, m_hItem);
    HTREEITEM draggedItem = node->GetItem();
    HWND draggedTree = node->GetTree();
    if (HTREEITEM item = InsertTreeNode(new CNodeNameList(m_hTree, m_pSet, list), m_hItem, TVI_LAST))
        *select = item;
    TreeView_DeleteItem(draggedTree, draggedItem);
}

// ---- names

HTREEITEM NewNameItemNode(HTREEITEM parent, HTREEITEM insertAfter, CNameListSet* set, CNameList* list, int index)
{
    HWND tree = InstrumentTree().namesTree;
    // Only a node is made here. The list gets the name when the edit ends, so a cancel has just
    // the node to remove.
    HTREEITEM item = InsertTreeNode(new CNodeNameItem(tree, set, list, index), parent, insertAfter);
    if (item)
    {
        g_newNamePending = true;
        nameNodesStartLabelEdit(tree, item);
    }
    return item;
}

void CNodeNameItem::GetText(char* buffer, int capacity)
{
    char text[300];
    // Gives, for example, "5 = Piano", the same number and name form that OnEndLabelEdit takes
    // apart again.
    std::snprintf(text, sizeof text, "%u = %s", static_cast<unsigned>(m_nIndex), m_pList->Get(m_nIndex));
    CopyTreeText(buffer, capacity, text);
}

int CNodeNameItem::GetImage(UINT)
{
    return TreeIconIndex(ListItemIconOf(KindOfNameSet(m_pSet)));
}

void CNodeNameItem::OnSelected()
{
    setNamesStatus(m_pList->GetTitle());
}

BOOL CNodeNameItem::CanEditLabel()
{
    return !m_pList->IsReadOnly();
}

void CNodeNameItem::OnBeginLabelEdit(const char* text)
{
    // Typing replaces the name and keeps the number.
    const char* equals = text ? std::strchr(text, '=') : nullptr;
    HWND edit = TreeView_GetEditControl(m_hTree);
    if (equals && edit)
    {
        // Skips the equals sign and the blank after it: in "5 = Piano" the sign is at 2, so the
        // selection starts at 4 and runs to the end.
        const int start = static_cast<int>(equals - text) + 2;
        ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), -1);
    }
}

void CNodeNameItem::OnEndLabelEdit(char* text)
{
    if (m_pList->IsReadOnly())
    {
        g_newNamePending = false;
        return;
    }
    int number = 0;
    char* name = nullptr;
    // The number may run from 0 to the maximum less one, 0 to 127 for 128 names. On failure the
    // list is unchanged, and the pending flag is still up so that OnCancelLabelEdit can remove a
    // new node.
    if (!ParseNumberedName(text, &number, &name, 0, m_pList->GetMaxNames() - 1))
    {
        RefuseTreeEdit();
        OnCancelLabelEdit();
        return;
    }
    g_newNamePending = false;
    if (number == m_nIndex)
    {
        m_pList->Set(m_nIndex, name);
        InvalidateItem();
        return;
    }
    // A changed number moves the name: turning "5 = Piano" into "7 = Piano" clears 5 and sets 7.
    // The node stands for the old number, so it is replaced below.
    m_pList->Set(m_nIndex, "");
    m_pList->Set(number, name);
    // Copied out because deleting the item may destroy this node, after which its members cannot
    // be read.
    HWND tree = m_hTree;
    HTREEITEM parent = TreeView_GetParent(m_hTree, m_hItem);
    HTREEITEM own = m_hItem;
    // An empty name leaves the number without a name, so no new node is made.
    if (*name)
    {
        if (HTREEITEM item = InsertTreeNode(new CNodeNameItem(tree, m_pSet, m_pList, number), parent, TVI_LAST))
            TreeView_SelectItem(tree, item);
        TreeView_DeleteItem(tree, own);
        // The new item was appended at the end; the sort moves it to its place by number.
        sortNameItems(tree, parent);
    }
    else
        TreeView_DeleteItem(tree, own);
}

void CNodeNameItem::OnCancelLabelEdit()
{
    if (!g_newNamePending)
        return;
    g_newNamePending = false;
    DeleteTreeNode(this);
}

BOOL CNodeNameItem::CanNew()
{
    return !m_pList->IsReadOnly();
}

void CNodeNameItem::DoNew()
{
    // New means the next number up. It is refused at the end of the range, such as 127 + 1 >= 128,
    // or when that number already has a name.
    if (m_nIndex + 1 >= m_pList->GetMaxNames() || m_pList->IsNameDefined(m_nIndex + 1))
    {
        RefuseTreeEdit();
        return;
    }
    NewNameItemNode(TreeView_GetParent(m_hTree, m_hItem), m_hItem, m_pSet, m_pList, m_nIndex + 1);
}

BOOL CNodeNameItem::CanDelete()
{
    return !m_pList->IsReadOnly();
}

void CNodeNameItem::DoDelete()
{
    // Setting an empty name clears the number. This comes first, because the node that knows the
    // list and the number goes next.
    m_pList->Set(m_nIndex, "");
    DeleteTreeNode(this);
}

// ---- bank-select methods

BOOL CNodeRootBankSel::Populate()
{
    // The methods are numbered 0 to 3; BankSelMethodName turns the number into the label.
    for (int method = 0; method < 4; ++method)
        if (!InsertTreeNode(new CNodeBankSelMethod(m_hTree, method), m_hItem, TVI_LAST))
            return 0;
    return 1;
}

void CNodeRootBankSel::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, "Bank Select Methods");
}

int CNodeRootBankSel::GetImage(UINT)
{
    return nameNodesFolderIcon(this);
}

void CNodeBankSelMethod::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, BankSelMethodName(m_nMethod));
}

int CNodeBankSelMethod::GetImage(UINT)
{
    return TreeIconIndex(IconGenericNode);
}
