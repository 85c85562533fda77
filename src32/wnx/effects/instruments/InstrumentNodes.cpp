/*
 * Implements the instruments tree, where an instrument opens into its parts, a bank into its
 * patches, and every change goes straight to the engine. Populate builds the children from the
 * instrument's dictionaries, with a "*" node for number -1 in front. Drops and label edits of
 * banks and patches meet in SetBankPatchNames and SetPatchNoteNames of the root node above them,
 * which store the list and then find or insert its node. New nodes are inserted first and named by
 * a label edit; pending flags tell the edit handlers to remove them again if naming fails. Several
 * handlers delete the node they run on, so they copy the members they still need.
 */
#include "src32/wnx/effects/instruments/InstrumentNodes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "src32/wnx/effects/instruments/InstrumentExport.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/effects/instruments/InstrumentTreeState.h"
#include "src32/wnx/effects/instruments/NameNodes.h"
#include "src32/wnx/effects/instruments/NumberedName.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"

namespace {

// The new instrument carries this name in the engine until its first label edit is accepted.
const char kNewInstrumentName[] = "<type new name>";
const char kNewBankText[] = "Patch Names for New Bank";
const char kNewPatchText[] = "Note Names for New Patch";

// A node inserted for naming lives through one label edit.
bool g_newInstrumentPending = false;
// A flag is enough, without a pointer to the node, because a tree view edits one label at a time.
// An accepted edit or a cancel clears it.
bool g_newBankPending = false;
bool g_newPatchPending = false;

int folderIcon(const CTreeViewNode* node)
{
    return TreeIconIndex(IsTreeItemExpanded(node->GetTree(), node->GetItem()) ? IconFolderOpen : IconFolderClosed);
}

// Number 5 with a list titled "Piano" gives "5 = Piano", and number -1 gives "* = Piano". A null
// list leaves the part after the equals sign empty.
void numberedText(char* buffer, int capacity, int number, const CNameList* list)
{
    char text[300];
    char digits[16] = "*";
    if (number != -1)
        std::snprintf(digits, sizeof digits, "%d", number);
    std::snprintf(text, sizeof text, "%s = %s", digits, list ? list->GetTitle() : "");
    CopyTreeText(buffer, capacity, text);
}

void setStatus(HWND status, const char* text)
{
    if (status)
        ::SetWindowTextA(status, text);
}

void startLabelEdit(HWND tree, HTREEITEM item)
{
    TreeView_SelectItem(tree, item);
    TreeView_EditLabel(tree, item);
}

// The list node of the given set that is being dragged, or null.
CNodeNameList* draggedList(CTreeViewNode* dragged, CNameListSet* set)
{
    // A null node, a node of another type and a list from another set all give null. CanDrop tests
    // for this, while the Drop methods use the result unchecked, so Drop may only follow a CanDrop
    // that accepted the same node.
    auto* node = dynamic_cast<CNodeNameList*>(dragged);
    return node && node->GetSet() == set ? node : nullptr;
}

// Null when the parent's node is of another type than Node, so callers test the result before
// using it.
template <class Node>
Node* parentNode(const CTreeViewNode* node)
{
    return dynamic_cast<Node*>(GetTreeNode(node->GetTree(), TreeView_GetParent(node->GetTree(), node->GetItem())));
}

// Looks in the dictionary itself, because CanNew needs to know whether the bank has an entry, not
// which list it uses. The list that Lookup fills in is ignored.
bool hasPatchEntry(const CInstrument* instrument, int bank)
{
    CNameList* list = nullptr;
    return instrument->GetPatchNameDict()->Lookup(CInstrument::PatchKey(bank), &list) != 0;
}

bool hasNoteEntry(const CInstrument* instrument, int bank, int patch)
{
    CNameList* list = nullptr;
    return instrument->GetNoteNameDict()->Lookup(CInstrument::NoteKey(bank, patch), &list) != 0;
}

// The item takes firstId and is the only one added, which is why the OnMenuCommand methods that go
// with it can ignore the id.
void addDrumsItem(HMENU menu, UINT firstId, BOOL checked)
{
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | MF_ENABLED | (checked ? MF_CHECKED : MF_UNCHECKED), firstId, "Drums");
}

// The child of parent whose node numbers it (repainted), or a new child
// made for the number, inserted in number order and selected.
template <class Node, class Make>
HTREEITEM findOrInsertNumbered(HWND tree, HTREEITEM parent, int number, int (Node::*numberOf)() const, Make make)
{
    // Trails the scan as the last child with a smaller number. With children -1, 0 and 5 and the
    // number 3, it ends on 0, the scan stops at 5, and the new node goes between them. With no
    // smaller child the node goes first.
    HTREEITEM after = TVI_FIRST;
    for (HTREEITEM child = TreeView_GetChild(tree, parent); child; child = TreeView_GetNextSibling(tree, child))
    {
        auto* node = dynamic_cast<Node*>(GetTreeNode(tree, child));
        if (!node)
            continue;
        if ((node->*numberOf)() == number)
        {
            // The caller has already stored the new list, so a repaint is enough to show its
            // title.
            node->InvalidateItem();
            return child;
        }
        // Stopping early relies on the children standing in ascending order; a match behind a
        // larger number would be missed and inserted twice.
        if ((node->*numberOf)() > number)
            break;
        after = child;
    }
    // The node is made only now, so nothing has to be freed when an existing child is found.
    HTREEITEM item = InsertTreeNode(make(), parent, after);
    if (item)
        TreeView_SelectItem(tree, item);
    return item;
}

// The sort passes each item's lParam, which has to be its CTreeViewNode. The comparison ignores
// case and sees only what fits the buffers.
int CALLBACK compareTexts(LPARAM a, LPARAM b, LPARAM)
{
    char left[300], right[300];
    reinterpret_cast<CTreeViewNode*>(a)->GetText(left, sizeof left);
    reinterpret_cast<CTreeViewNode*>(b)->GetText(right, sizeof right);
    return ::lstrcmpiA(left, right);
}

} // namespace

const char* BankSelMethodName(int method)
{
    static const char* const names[] = {"Normal", "Controller 0", "Controller 32", "Patch 100.."};
    return method >= 0 && method < 4 ? names[method] : "";
}

void SortTreeChildrenByText(HWND tree, HTREEITEM parent)
{
    TVSORTCB sort = {};
    sort.hParent = parent;
    sort.lpfnCompare = compareTexts;
    TreeView_SortChildrenCB(tree, &sort, FALSE);
}

// ---- the root

BOOL CNodeRootInstruments::Populate()
{
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; instruments && i < instruments->GetCount(); ++i)
    {
        CInstrument* instrument = instruments->GetAt(i);
        // The default instrument gets no node, so it can't be renamed or deleted from this tree.
        if (instrument == SeqGetTheDefaultInstrument())
            continue;
        if (!InsertTreeNode(new CNodeInstr(m_hTree, instrument), m_hItem, TVI_SORT))
            return 0;
    }
    return 1;
}

void CNodeRootInstruments::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, "Instruments");
}

int CNodeRootInstruments::GetImage(UINT)
{
    return folderIcon(this);
}

void CNodeRootInstruments::OnSelected()
{
    setStatus(InstrumentTree().instrumentsStatus, "");
}

const char* CNodeRootInstruments::GetAddText()
{
    return "Instrument";
}

void CNodeRootInstruments::DoAdd()
{
    NewInstrumentNode(m_hItem, TVI_FIRST);
}

void CNodeInstrumentPart::OnSelected()
{
    setStatus(InstrumentTree().instrumentsStatus, m_pInstrument->GetName());
}

// ---- instruments

HTREEITEM NewInstrumentNode(HTREEITEM parent, HTREEITEM insertAfter)
{
    HWND tree = InstrumentTree().instrumentsTree;
    CInstrumentSet* instruments = SeqGetTheInstruments();
    // The instrument joins the engine's set before it has a node, and each failure below undoes
    // just what was done up to there.
    CInstrument* instrument = new CInstrument(kNewInstrumentName);
    if (!instrument || !instruments || !instruments->Add(instrument))
    {
        delete instrument;
        RefuseTreeEdit();
        return nullptr;
    }
    HTREEITEM item = InsertTreeNode(new CNodeInstr(tree, instrument), parent, insertAfter);
    if (!item)
    {
        delete instrument;
        return nullptr;
    }
    // Set before the label edit opens, so that its end or cancel handler already knows the
    // instrument is new.
    g_newInstrumentPending = true;
    startLabelEdit(tree, item);
    return item;
}

BOOL CNodeInstr::Populate()
{
    // All five parts are created before the first is inserted, so a failure partway leaves some
    // that no tree item holds.
    CTreeViewNode* parts[] = {new CNodeInstrBankRoot(m_hTree, m_pInstrument), new CNodeInstrCtrl(m_hTree, m_pInstrument),
                              new CNodeInstrRpn(m_hTree, m_pInstrument), new CNodeInstrNrpn(m_hTree, m_pInstrument),
                              new CNodeInstrBankSel(m_hTree, m_pInstrument)};
    for (size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i)
        if (!InsertTreeNode(parts[i], m_hItem, TVI_LAST))
        {
            // Starts behind the failed part: InsertTreeNode has already been given that one, and
            // only the parts never passed to it are freed here.
            for (size_t rest = i + 1; rest < sizeof parts / sizeof parts[0]; ++rest)
                delete parts[rest];
            return 0;
        }
    return 1;
}

void CNodeInstr::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, m_pInstrument->GetName());
}

int CNodeInstr::GetImage(UINT)
{
    return TreeIconIndex(IconInstrument);
}

void CNodeInstr::OnEndLabelEdit(char* text)
{
    // The flag is taken and cleared at once, so an accepted name leaves nothing pending; the
    // duplicate path below puts it back.
    const bool isNew = g_newInstrumentPending;
    g_newInstrumentPending = false;
    // The name the instrument would get: the engine's name rule trims blanks
    // and replaces separators, so the typed text itself is not what must be
    // unique ("Piano " would become a second "Piano").
    const CString previous(m_pInstrument->GetName());
    // The new name is set only to read back what the rule makes of it, then undone. Find below
    // must not meet this instrument under the name being tested.
    m_pInstrument->SetName(text);
    const CString name(m_pInstrument->GetName());
    m_pInstrument->SetName(previous);
    // Must come before Find, which would otherwise report an instrument that keeps its name as its
    // own duplicate.
    if (!isNew && std::strcmp(name, previous) == 0)
        return;
    CInstrument* existing = nullptr;
    if (SeqGetTheInstruments()->Find(name, &existing))
    {
        // Restored so that the cancel removes a new instrument, while an existing one just keeps
        // its previous name.
        g_newInstrumentPending = isNew;
        OnCancelLabelEdit(); // may delete this node
        ErrorBoxId(IDS_INSTTREE_DUPLICATE_INSTRUMENT);
        return;
    }
    m_pInstrument->SetName(name);
    // The label is also the sort key, so a rename can move the item among its siblings.
    SortTreeChildrenByText(m_hTree, TreeView_GetParent(m_hTree, m_hItem));
    OnSelected();
}

void CNodeInstr::OnCancelLabelEdit()
{
    if (!g_newInstrumentPending)
        return;
    g_newInstrumentPending = false;
    // Copied because DeleteTreeNode destroys this node and its members. The node goes first, since
    // painting it reads the instrument's name.
    CInstrument* instrument = m_pInstrument;
    DeleteTreeNode(this);
    delete instrument;
}

const char* CNodeInstr::GetNewText()
{
    return "Instrument";
}

void CNodeInstr::DoNew()
{
    NewInstrumentNode(TreeView_GetParent(m_hTree, m_hItem), m_hItem);
}

void CNodeInstr::DoDelete()
{
    HWND owner = InstrumentTreeOwner();
    ::MessageBeep(MB_ICONWARNING);
    if (AskOkCancel(owner, MAKEINTRESOURCEA(IDS_INSTTREE_DELETE_INSTRUMENT), MB_ICONEXCLAMATION,
                    HELP_INSTRUMENT_TREE) != IDOK)
        return;
    // An instrument in use needs a second confirmation; declining either question leaves
    // everything as it was.
    if (CTheInstrMap::IsInstrumentInUse(m_pInstrument))
    {
        ::MessageBeep(MB_ICONERROR);
        if (AskOkCancel(owner, MAKEINTRESOURCEA(IDS_INSTTREE_INSTRUMENT_IN_USE), MB_ICONSTOP, HELP_INSTRUMENT_TREE) !=
            IDOK)
            return;
    }
    // Same order as in OnCancelLabelEdit: copy the pointer, remove the node with its children,
    // then delete the instrument they refer to.
    CInstrument* instrument = m_pInstrument;
    DeleteTreeNode(this);
    delete instrument;
}

void CNodeInstr::AddMenuItems(HMENU menu, UINT firstId)
{
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | MF_ENABLED, firstId, "Export...");
}

void CNodeInstr::OnMenuCommand(UINT, UINT)
{
    ExportInstrumentDefinition(m_pInstrument);
}

// ---- banks

BOOL CNodeInstrBankRoot::Populate()
{
    // The "*" node is always there, whether or not the dictionary has an entry for bank -1.
    if (!InsertTreeNode(new CNodeInstrBank(m_hTree, m_pInstrument, -1), m_hItem, TVI_LAST))
        return 0;
    const CLongToNameListPtrDict& banks = *m_pInstrument->GetPatchNameDict();
    for (int i = 0; i < banks.GetCount(); ++i)
    {
        long key = 0;
        CNameList* list = nullptr;
        banks.GetAt(i, &key, &list);
        const int bank = CInstrument::BankOfKey(key);
        // Skips bank -1, which already has its node. Entries for banks -1, 0 and 3 thus give the
        // nodes "*", 0 and 3.
        if (bank != -1 && !InsertTreeNode(new CNodeInstrBank(m_hTree, m_pInstrument, bank), m_hItem, TVI_LAST))
            return 0;
    }
    return 1;
}

void CNodeInstrBankRoot::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, "Patch Names for Banks");
}

int CNodeInstrBankRoot::GetImage(UINT)
{
    return folderIcon(this);
}

const char* CNodeInstrBankRoot::GetAddText()
{
    return kNewBankText;
}

void CNodeInstrBankRoot::DoAdd()
{
    // Adding from here works only while the dictionary is empty and starts at bank 0. Once there
    // is an entry, the branch is opened instead, and the New command of a bank adds the next
    // number.
    if (m_pInstrument->GetPatchNameDict()->GetCount() != 0)
    {
        RefuseTreeEdit();
        Expand();
        return;
    }
    NewBankNode(m_hItem, TVI_FIRST, m_pInstrument, 0);
}

BOOL CNodeInstrBankRoot::CanDrop(CTreeViewNode* dragged)
{
    return draggedList(dragged, SeqGetThePatchNames()) != nullptr;
}

void CNodeInstrBankRoot::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    // The -1 is only the value the prompt starts with; the user picks the bank. After a cancel the
    // caller's selection stays untouched.
    if (HTREEITEM item = SetBankPatchNames(-1, draggedList(dragged, SeqGetThePatchNames())->GetList(), 1))
        *select = item;
}

HTREEITEM CNodeInstrBankRoot::SetBankPatchNames(int bank, CNameList* list, BOOL prompt)
{
    // The prompt writes the answer into bank, so everything below works with the number entered.
    // Its upper limit is the highest 14-bit MIDI bank number.
    if (prompt && DoPromptBox(InstrumentTreeOwner(), "Add Patch Names", "Bank Number:", &bank, Integer, -1, 16383,
                              HELP_INSTRUMENT_TREE) != 1)
        return nullptr;
    // Stored before the node is looked up, because a repainted or new node reads its title from
    // the instrument.
    m_pInstrument->SetPatchNameList(bank, list);
    return findOrInsertNumbered(m_hTree, m_hItem, bank, &CNodeInstrBank::GetBank,
                                [&] { return new CNodeInstrBank(m_hTree, m_pInstrument, bank); });
}

// The node shows a bank that is not yet stored: the dictionary gets its entry only when the label
// edit is accepted.
HTREEITEM NewBankNode(HTREEITEM parent, HTREEITEM insertAfter, CInstrument* instrument, int bank)
{
    HWND tree = InstrumentTree().instrumentsTree;
    HTREEITEM item = InsertTreeNode(new CNodeInstrBank(tree, instrument, bank), parent, insertAfter);
    if (item)
    {
        g_newBankPending = true;
        startLabelEdit(tree, item);
    }
    return item;
}

BOOL CNodeInstrBank::Populate()
{
    return InsertTreeNode(new CNodeInstrPatchRoot(m_hTree, m_pInstrument, m_nBank), m_hItem, TVI_LAST) != nullptr;
}

void CNodeInstrBank::GetText(char* buffer, int capacity)
{
    numberedText(buffer, capacity, m_nBank, m_pInstrument->GetPatchNameList(m_nBank));
}

int CNodeInstrBank::GetImage(UINT)
{
    return TreeIconIndex(IconPatchListUser);
}

void CNodeInstrBank::OnEndLabelEdit(char* text)
{
    int bank = 0;
    char* name = nullptr;
    CNameList* list = nullptr;
    CNodeInstrBankRoot* root = parentNode<CNodeInstrBankRoot>(this);
    // Accepts a number from -1 to 16383 together with the title of an existing patch name list; a
    // title the engine does not know is refused and creates nothing.
    if (root && ParseNumberedName(text, &bank, &name, -1, 16383) && SeqGetThePatchNames()->Find(name, &list))
    {
        g_newBankPending = false;
        // Copied because the deletion below destroys this node, after which its members must not
        // be read.
        const int ownBank = m_nBank;
        HWND tree = m_hTree;
        HTREEITEM own = m_hItem;
        if (HTREEITEM item = root->SetBankPatchNames(bank, list, 0))
            TreeView_SelectItem(tree, item);
        // Changing 5 to 7 makes or finds node 7 and then removes node 5. With the number
        // unchanged, the root has found this very node, so it must stay, and the "*" node stays in
        // any case.
        if (ownBank != -1 && ownBank != bank)
            TreeView_DeleteItem(tree, own);
        return;
    }
    RefuseTreeEdit();
    // Removes a node that was still being named; an existing bank keeps its node and its list.
    OnCancelLabelEdit();
}

void CNodeInstrBank::OnCancelLabelEdit()
{
    if (!g_newBankPending)
        return;
    g_newBankPending = false;
    DeleteTreeNode(this);
}

BOOL CNodeInstrBank::CanNew()
{
    // The next bank must exist and be free. From "*" the next is 0, and 16383 has none.
    return m_nBank < 16383 && !hasPatchEntry(m_pInstrument, m_nBank + 1);
}

const char* CNodeInstrBank::GetNewText()
{
    return kNewBankText;
}

void CNodeInstrBank::DoNew()
{
    NewBankNode(TreeView_GetParent(m_hTree, m_hItem), m_hItem, m_pInstrument, m_nBank + 1);
}

void CNodeInstrBank::DoDelete()
{
    // Deleting a bank means giving it back the default list. This has to come first, because the
    // node may be gone afterwards.
    m_pInstrument->SetPatchNameList(m_nBank, CInstrument::GetDefaultPatchNames());
    // The "*" node can't be removed, so it is only repainted with the default title.
    if (m_nBank != -1)
        DeleteTreeNode(this);
    else
        InvalidateItem();
}

void CNodeInstrBank::AddMenuItems(HMENU menu, UINT firstId)
{
    // Patch -1 addresses the same drum flag that the "*" patch node below this bank shows and
    // toggles.
    addDrumsItem(menu, firstId, m_pInstrument->GetIsDrum(m_nBank, -1));
}

void CNodeInstrBank::OnMenuCommand(UINT, UINT)
{
    m_pInstrument->SetIsDrum(m_nBank, -1, !m_pInstrument->GetIsDrum(m_nBank, -1));
}

BOOL CNodeInstrBank::CanDrop(CTreeViewNode* dragged)
{
    return draggedList(dragged, SeqGetThePatchNames()) != nullptr;
}

void CNodeInstrBank::Drop(CTreeViewNode* dragged, HTREEITEM*)
{
    // No prompt is needed, as the bank is known; the root finds this node again by its number and
    // repaints it.
    if (CNodeInstrBankRoot* root = parentNode<CNodeInstrBankRoot>(this))
        root->SetBankPatchNames(m_nBank, draggedList(dragged, SeqGetThePatchNames())->GetList(), 0);
}

// ---- patches

BOOL CNodeInstrPatchRoot::Populate()
{
    if (!InsertTreeNode(new CNodeInstrPatch(m_hTree, m_pInstrument, m_nBank, -1), m_hItem, TVI_LAST))
        return 0;
    const CLongToNameListPtrDict& notes = *m_pInstrument->GetNoteNameDict();
    for (int i = 0; i < notes.GetCount(); ++i)
    {
        long key = 0;
        CNameList* list = nullptr;
        notes.GetAt(i, &key, &list);
        const int patch = CInstrument::PatchOfKey(key);
        // The dictionary holds the note lists of all banks of the instrument. For bank 2, entries
        // (2,-1), (2,5) and (3,5) add only patch 5, as the "*" node is already in place.
        if (CInstrument::BankOfKey(key) != m_nBank || patch == -1)
            continue;
        if (!InsertTreeNode(new CNodeInstrPatch(m_hTree, m_pInstrument, m_nBank, patch), m_hItem, TVI_LAST))
            return 0;
    }
    return 1;
}

void CNodeInstrPatchRoot::GetText(char* buffer, int capacity)
{
    CopyTreeText(buffer, capacity, "Note Names for Patches");
}

int CNodeInstrPatchRoot::GetImage(UINT)
{
    return folderIcon(this);
}

const char* CNodeInstrPatchRoot::GetAddText()
{
    return kNewPatchText;
}

void CNodeInstrPatchRoot::DoAdd()
{
    if (m_pInstrument->GetNoteNameDict()->GetCount() != 0)
    {
        RefuseTreeEdit();
        Expand();
        return;
    }
    NewPatchNode(m_hItem, TVI_FIRST, m_pInstrument, m_nBank, 0);
}

BOOL CNodeInstrPatchRoot::CanDrop(CTreeViewNode* dragged)
{
    return draggedList(dragged, SeqGetTheNoteNames()) != nullptr;
}

void CNodeInstrPatchRoot::Drop(CTreeViewNode* dragged, HTREEITEM* select)
{
    if (HTREEITEM item = SetPatchNoteNames(-1, draggedList(dragged, SeqGetTheNoteNames())->GetList(), 1))
        *select = item;
}

HTREEITEM CNodeInstrPatchRoot::SetPatchNoteNames(int patch, CNameList* list, BOOL prompt)
{
    // The same scheme as for banks, with the 128 MIDI patches 0 to 127 and -1 for "*".
    if (prompt && DoPromptBox(InstrumentTreeOwner(), "Add Note Names", "Patch Number:", &patch, Integer, -1, 127,
                              HELP_INSTRUMENT_TREE) != 1)
        return nullptr;
    // Stored under bank and patch together, so the same patch number in another bank keeps its own
    // list.
    m_pInstrument->SetNoteNameList(m_nBank, patch, list);
    return findOrInsertNumbered(m_hTree, m_hItem, patch, &CNodeInstrPatch::GetPatch,
                                [&] { return new CNodeInstrPatch(m_hTree, m_pInstrument, m_nBank, patch); });
}

HTREEITEM NewPatchNode(HTREEITEM parent, HTREEITEM insertAfter, CInstrument* instrument, int bank, int patch)
{
    HWND tree = InstrumentTree().instrumentsTree;
    HTREEITEM item = InsertTreeNode(new CNodeInstrPatch(tree, instrument, bank, patch), parent, insertAfter);
    if (item)
    {
        // From here until the edit is accepted, a cancel or a refused text takes the node away
        // again.
        g_newPatchPending = true;
        startLabelEdit(tree, item);
    }
    return item;
}

void CNodeInstrPatch::GetText(char* buffer, int capacity)
{
    numberedText(buffer, capacity, m_nPatch, m_pInstrument->GetNoteNameList(m_nBank, m_nPatch));
}

int CNodeInstrPatch::GetImage(UINT)
{
    return TreeIconIndex(IconNoteListUser);
}

void CNodeInstrPatch::OnEndLabelEdit(char* text)
{
    int patch = 0;
    char* name = nullptr;
    CNameList* list = nullptr;
    CNodeInstrPatchRoot* root = parentNode<CNodeInstrPatchRoot>(this);
    // Looks the title up among the note name lists, so the title of a patch name list does not
    // pass unless a note list shares it.
    if (root && ParseNumberedName(text, &patch, &name, -1, 127) && SeqGetTheNoteNames()->Find(name, &list))
    {
        g_newPatchPending = false;
        // Kept for the steps after the update, the last of which may destroy this node.
        const int ownPatch = m_nPatch;
        HWND tree = m_hTree;
        HTREEITEM own = m_hItem;
        if (HTREEITEM item = root->SetPatchNoteNames(patch, list, 0))
            TreeView_SelectItem(tree, item);
        // Only a node whose number changed is removed; moving "*" to a number adds a node and
        // keeps "*".
        if (ownPatch != -1 && ownPatch != patch)
            TreeView_DeleteItem(tree, own);
        return;
    }
    RefuseTreeEdit();
    OnCancelLabelEdit();
}

void CNodeInstrPatch::OnCancelLabelEdit()
{
    if (!g_newPatchPending)
        return;
    g_newPatchPending = false;
    DeleteTreeNode(this);
}

BOOL CNodeInstrPatch::CanNew()
{
    // Patch 127 is the last one. The test covers this node's bank only, so a list for the same
    // patch in another bank does not block it.
    return m_nPatch < 127 && !hasNoteEntry(m_pInstrument, m_nBank, m_nPatch + 1);
}

const char* CNodeInstrPatch::GetNewText()
{
    return kNewPatchText;
}

void CNodeInstrPatch::DoNew()
{
    NewPatchNode(TreeView_GetParent(m_hTree, m_hItem), m_hItem, m_pInstrument, m_nBank, m_nPatch + 1);
}

void CNodeInstrPatch::DoDelete()
{
    // As with banks, the default list takes the place of the deleted one, and only a numbered node
    // disappears.
    m_pInstrument->SetNoteNameList(m_nBank, m_nPatch, CInstrument::GetDefaultNoteNames());
    if (m_nPatch != -1)
        DeleteTreeNode(this);
    else
        InvalidateItem();
}

void CNodeInstrPatch::AddMenuItems(HMENU menu, UINT firstId)
{
    addDrumsItem(menu, firstId, m_pInstrument->GetIsDrum(m_nBank, m_nPatch));
}

void CNodeInstrPatch::OnMenuCommand(UINT, UINT)
{
    m_pInstrument->SetIsDrum(m_nBank, m_nPatch, !m_pInstrument->GetIsDrum(m_nBank, m_nPatch));
}

BOOL CNodeInstrPatch::CanDrop(CTreeViewNode* dragged)
{
    return draggedList(dragged, SeqGetTheNoteNames()) != nullptr;
}

void CNodeInstrPatch::Drop(CTreeViewNode* dragged, HTREEITEM*)
{
    // Replaces the list of this patch in place, without asking for a number.
    if (CNodeInstrPatchRoot* root = parentNode<CNodeInstrPatchRoot>(this))
        root->SetPatchNoteNames(m_nPatch, draggedList(dragged, SeqGetTheNoteNames())->GetList(), 0);
}

// ---- controller, RPN and NRPN lists

void CNodeInstrListUse::GetText(char* buffer, int capacity)
{
    // An instrument without such a list shows the bare label.
    const CNameList* list = Get();
    const std::string text = std::string(Label()) + (list ? list->GetTitle() : "");
    CopyTreeText(buffer, capacity, text.c_str());
}

int CNodeInstrListUse::GetImage(UINT)
{
    return TreeIconIndex(ListUserIconOf(static_cast<NameKind>(Kind())));
}

namespace {

// Gives the set a dropped list must belong to, so that an RPN list, say, can't land on the
// controller node. Other kinds have no set here.
CNameListSet* setOfKind(int kind)
{
    switch (kind)
    {
    case KindCtrl: return SeqGetTheCtrlNames();
    case KindRpn: return SeqGetTheRpnNames();
    case KindNrpn: return SeqGetTheNrpnNames();
    default: return nullptr;
    }
}

} // namespace

BOOL CNodeInstrListUse::CanDrop(CTreeViewNode* dragged)
{
    return draggedList(dragged, setOfKind(Kind())) != nullptr;
}

void CNodeInstrListUse::Drop(CTreeViewNode* dragged, HTREEITEM*)
{
    // Set is the subclass's own setter, so this one method serves all three kinds of list.
    Set(draggedList(dragged, setOfKind(Kind()))->GetList());
    InvalidateItem();
}

int CNodeInstrCtrl::Kind() const
{
    return KindCtrl;
}
CNameList* CNodeInstrCtrl::Get() const
{
    return m_pInstrument->GetControllerNameList();
}
void CNodeInstrCtrl::Set(CNameList* list)
{
    m_pInstrument->SetControllerNameList(list);
}

int CNodeInstrRpn::Kind() const
{
    return KindRpn;
}
CNameList* CNodeInstrRpn::Get() const
{
    return m_pInstrument->GetRpnNameList();
}
void CNodeInstrRpn::Set(CNameList* list)
{
    m_pInstrument->SetRpnNameList(list);
}

int CNodeInstrNrpn::Kind() const
{
    return KindNrpn;
}
CNameList* CNodeInstrNrpn::Get() const
{
    return m_pInstrument->GetNrpnNameList();
}
void CNodeInstrNrpn::Set(CNameList* list)
{
    m_pInstrument->SetNrpnNameList(list);
}

// ---- bank-select method

void CNodeInstrBankSel::GetText(char* buffer, int capacity)
{
    // A method number outside 0 to 3 shows nothing after the equals sign.
    const std::string text = std::string("Bank Select Method = ") + BankSelMethodName(m_pInstrument->GetBankSelectMethod());
    CopyTreeText(buffer, capacity, text.c_str());
}

int CNodeInstrBankSel::GetImage(UINT)
{
    return TreeIconIndex(IconGenericNode);
}

BOOL CNodeInstrBankSel::CanDrop(CTreeViewNode* dragged)
{
    return dynamic_cast<CNodeBankSelMethod*>(dragged) != nullptr;
}

void CNodeInstrBankSel::Drop(CTreeViewNode* dragged, HTREEITEM*)
{
    // Relies on CanDrop having checked the node's type, as the cast is used without a test.
    m_pInstrument->SetBankSelectMethod(
        static_cast<CInstrument::BankSelMethod>(dynamic_cast<CNodeBankSelMethod*>(dragged)->GetMethod()));
    InvalidateItem();
}
