// The node trees' base: a harness window owns two trees of toy nodes and
// serves them as the instrument definitions dialog does; the tests build
// and delete subtrees, expand from code and by key, edit labels, press the
// owner's keys and drag nodes between the trees.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeOwner.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/effects/tests/MessagePump.h"

namespace {

// A subtree described by value: a name and the specs of its children, nested to any depth. A
// ToyNode copies its spec, so a temporary will do.
struct Spec
{
    std::string name;
    std::vector<Spec> children;
};

// What the toy nodes did, by node name.
std::vector<std::string> g_log;
// Counts destructor runs since SetUp; children count as well as the node deleted.
int g_destroyed = 0;
// True from an accepted start of a label edit until its first reported end.
bool g_editing = false;

// What a toy node answers when asked for permission. By default it allows everything but label
// editing.
struct ToyFlags
{
    bool canExpand = true, canEdit = false, canDrag = true, acceptsDrops = true;
};
// Keyed by node name, so nodes of one name share their flags. Looking up an unknown name adds an
// entry with the defaults, which is why tests set just the exceptions.
std::map<std::string, ToyFlags> g_flags;

// A node that takes its answers from g_flags and writes what is asked of it into g_log. New, add,
// delete and drop are logged and change nothing in the tree, so a test can go on using the same
// items afterwards.
class ToyNode : public CTreeViewNode
{
public:
    ToyNode(HWND tree, const Spec& spec) : CTreeViewNode(tree), m_spec(spec) {}
    ~ToyNode() override
    {
        ++g_destroyed;
        g_log.push_back("destroyed " + m_spec.name);
    }
    const std::string& Name() const { return m_spec.name; }
    BOOL Populate() override
    {
        // Inserts just the direct children. Inserting a child populates it in turn, so one
        // inserted root brings its whole subtree. The first child refused ends the loop and
        // reports failure.
        for (const Spec& child : m_spec.children)
            if (!InsertTreeNode(new ToyNode(m_hTree, child), m_hItem, TVI_LAST))
                return 0;
        return 1;
    }
    void GetText(char* buffer, int capacity) override { lstrcpynA(buffer, m_spec.name.c_str(), capacity); }
    int GetImage(UINT) override { return -1; }
    BOOL CanEditLabel() override { return g_flags[m_spec.name].canEdit; }
    void OnEndLabelEdit(char* text) override { g_log.push_back("renamed " + m_spec.name + " to " + text); }
    void OnCancelLabelEdit() override { g_log.push_back("edit cancelled " + m_spec.name); }
    BOOL CanExpand() override { return g_flags[m_spec.name].canExpand; }
    void OnExpanded() override { g_log.push_back("expanded " + m_spec.name); }
    void OnCollapsed() override { g_log.push_back("collapsed " + m_spec.name); }
    BOOL CanNew() override { return 1; }
    void DoNew() override { g_log.push_back("new " + m_spec.name); }
    BOOL CanAdd() override { return 1; }
    void DoAdd() override { g_log.push_back("add " + m_spec.name); }
    BOOL CanDelete() override { return 1; }
    void DoDelete() override { g_log.push_back("delete " + m_spec.name); }
    BOOL CanDrag() override { return g_flags[m_spec.name].canDrag; }
    BOOL CanDrop(CTreeViewNode*) override { return g_flags[m_spec.name].acceptsDrops; }
    // The cast holds because both trees of the harness contain nothing but ToyNodes. The item
    // pointer is left unwritten, as no item is created.
    void Drop(CTreeViewNode* dragged, HTREEITEM*) override
    {
        g_log.push_back("dropped " + static_cast<ToyNode*>(dragged)->Name() + " on " + m_spec.name);
    }

private:
    Spec m_spec;
};

// The window procedure of the trees' owner. Notifications go first to the shared routing, and what
// that leaves unhandled is served by the switch. Other messages are offered to the drag code
// before the default procedure sees them.
LRESULT CALLBACK harnessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not travel through the system's code that called this procedure, so it
    // ends here and the message returns 0.
    try
    {
        if (message == WM_NOTIFY)
        {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            BOOL handled = 0;
            const LRESULT result = RouteTreeNotify(window, static_cast<int>(header->idFrom), header, &handled);
            if (handled)
                return result;
            // The tree that did not send the notification: id 1 pairs with 2 and 2 with 1. A drag
            // gets it as the second tree it works with.
            HWND other = ::GetDlgItem(window, header->idFrom == 1 ? 2 : 1);
            switch (header->code)
            {
            case TVN_KEYDOWN:
                TreeOwnerKeyDown(window, header->hwndFrom, reinterpret_cast<NMTVKEYDOWN*>(header));
                return 0;
            case TVN_BEGINLABELEDITA:
            {
                auto* node = reinterpret_cast<CTreeViewNode*>(reinterpret_cast<NMTVDISPINFOA*>(header)->item.lParam);
                g_editing = node && node->CanEditLabel();
                // The control reads this result as "cancel the edit", so the node's consent has to
                // be turned round: TRUE means no edit box opens.
                return g_editing ? FALSE : TRUE;
            }
            case TVN_ENDLABELEDITA:
            {
                // One edit may be reported as ended twice; only the first counts.
                if (!g_editing)
                    return FALSE;
                // Cleared before the node is told, so a second report arriving during the callback
                // is ignored too.
                g_editing = false;
                auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
                if (CTreeViewNode* node = GetTreeNode(header->hwndFrom, info->item.hItem))
                {
                    // The control passes a null text when the edit was cancelled, and that alone
                    // separates the two callbacks.
                    if (info->item.pszText)
                        node->OnEndLabelEdit(info->item.pszText);
                    else
                        node->OnCancelLabelEdit();
                }
                // FALSE makes the control keep its old label. The new text reaches the node alone,
                // and the toy node just logs it, so "Chorus" is still called that after being
                // renamed to "Bridge".
                return FALSE;
            }
            case TVN_BEGINDRAGA:
                TreeBeginDrag(window, header->hwndFrom, other, reinterpret_cast<NMTREEVIEWA*>(header));
                return 0;
            default: return 0;
            }
        }
        // During a drag the owner holds the mouse capture, so moves, the button's release and
        // Escape are handled here and not in the trees.
        if (TreeOwnerDragMessage(window, message, wParam, lParam))
            return 0;
    }
    catch (...)
    {
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test a fresh owner window with two empty trees, an empty log and default flags. The
// helpers find items by name and play the keyboard and the mouse by sending messages, so their
// effects are complete when the helper returns.
class TreeViewNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
        ::InitCommonControlsEx(&controls);
        WNDCLASSA wc = {};
        // A window class lasts as long as the process, so the first test registers it and later
        // ones find it.
        if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "TreeNodeHarness", &wc))
        {
            wc.lpfnWndProc = harnessProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "TreeNodeHarness";
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            ::RegisterClassA(&wc);
        }
        m_owner = ::CreateWindowA("TreeNodeHarness", "Tree harness", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 520, 360,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                            TVS_EDITLABELS | TVS_SHOWSELALWAYS;
        // The child ids 1 and 2 are the ones harnessProc uses to find the other tree.
        m_left = ::CreateWindowA(WC_TREEVIEWA, "", style, 4, 4, 240, 300, m_owner, reinterpret_cast<HMENU>(1),
                                 ::GetModuleHandleA(nullptr), nullptr);
        m_right = ::CreateWindowA(WC_TREEVIEWA, "", style, 250, 4, 240, 300, m_owner, reinterpret_cast<HMENU>(2),
                                  ::GetModuleHandleA(nullptr), nullptr);
        g_log.clear();
        g_flags.clear();
        g_destroyed = 0;
    }
    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave a drag running. It is cancelled
        // while the trees and their nodes still exist; the nodes are deleted next, while their
        // controls can still be asked for them.
        TreeDragCancel(m_owner);
        DeleteAllTreeNodes(m_left);
        DeleteAllTreeNodes(m_right);
        ::DestroyWindow(m_owner);
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The key state belongs to the thread and outlives the window. Without this, a test that
        // ended between SetShift(true) and SetShift(false) would leave Shift down for the next
        // one.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    // Hands the new node over to InsertTreeNode, which frees it if the control refuses it, so the
    // caller has nothing to delete in either case.
    HTREEITEM Insert(HWND tree, const Spec& spec) { return InsertTreeNode(new ToyNode(tree, spec), TVI_ROOT, TVI_LAST); }
    // Searches depth first, each item before its children and these before its next sibling, and
    // returns the first match or null. Collapsed branches are searched too. TVI_ROOT starts at the
    // top level; any other item limits the search to what lies below it.
    static HTREEITEM Find(HWND tree, const std::string& name, HTREEITEM from = TVI_ROOT)
    {
        for (HTREEITEM item = from == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, from); item;
             item = TreeView_GetNextSibling(tree, item))
        {
            auto* node = static_cast<ToyNode*>(GetTreeNode(tree, item));
            if (node && node->Name() == name)
                return item;
            if (HTREEITEM below = Find(tree, name, item))
                return below;
        }
        return nullptr;
    }
    // Counts log lines equal to the whole entry; a partial match does not count.
    static int Count(const std::string& entry)
    {
        int count = 0;
        for (const std::string& line : g_log)
            count += line == entry;
        return count;
    }
    // Takes the focus first, as a pressed key would reach the focused tree, then sends the
    // messages directly to the control without the queue.
    void Key(HWND tree, UINT key)
    {
        ::SetFocus(tree);
        ::SendMessageA(tree, WM_KEYDOWN, key, 0);
        ::SendMessageA(tree, WM_KEYUP, key, 0);
    }
    // Sent key messages do not change the thread's key state, so code that asks whether Shift is
    // down needs it set here. The high bit, 0x80, marks a key as down.
    static void SetShift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // The centre of an item in the owner's client coordinates.
    POINT Centre(HWND tree, HTREEITEM item)
    {
        RECT text = {};
        // TRUE asks for the rectangle of the label alone, so the centre lies on the text and not
        // in the empty part of the row. The item must be showing, its parents expanded, to have a
        // rectangle.
        TreeView_GetItemRect(tree, item, &text, TRUE);
        POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
        ::MapWindowPoints(tree, m_owner, &at, 1);
        return at;
    }
    // Sends the owner the notification a tree sends when a drag starts, filled in by hand, so no
    // real pointer is needed and the path through harnessProc is the same.
    void BeginDrag(HWND tree, HTREEITEM item)
    {
        NMTREEVIEWA begin = {};
        begin.hdr.hwndFrom = tree;
        begin.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(tree));
        begin.hdr.code = TVN_BEGINDRAGA;
        begin.itemNew.hItem = item;
        begin.itemNew.lParam = reinterpret_cast<LPARAM>(GetTreeNode(tree, item));
        RECT text = {};
        TreeView_GetItemRect(tree, item, &text, TRUE);
        // In the tree's own client coordinates, two pixels inside the label's corner.
        begin.ptDrag = POINT{text.left + 2, text.top + 2};
        ::SendMessageA(m_owner, WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    }
    // Expects the owner's client coordinates, the ones Centre returns.
    void MoveTo(POINT at) { ::SendMessageA(m_owner, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y)); }
    HWND m_owner = nullptr, m_left = nullptr, m_right = nullptr;
};

// Six nodes on three levels: Song, below it Verse with two bars and Chorus with one.
const Spec kSong{"Song", {{"Verse", {{"Bar 1", {}}, {"Bar 2", {}}}}, {"Chorus", {{"Bar 3", {}}}}}};

} // namespace

TEST_F(TreeViewNodeTest, InsertingARootBuildsItsSubtreeAndDeletingAnItemFreesExactlyItsNodes)
{
    ASSERT_TRUE(Insert(m_left, kSong));
    EXPECT_EQ(6u, TreeView_GetCount(m_left));
    HTREEITEM verse = Find(m_left, "Verse");
    ASSERT_TRUE(verse);
    // Depth counts from 0 at the root, so a child of Song is at 1. The sibling index starts at 0
    // too, which puts Chorus, the second child, at 1.
    EXPECT_EQ(1, GetTreeNode(m_left, verse)->GetDepth());
    EXPECT_EQ(1, GetTreeNode(m_left, Find(m_left, "Chorus"))->GetSiblingIndex());

    DeleteTreeNode(GetTreeNode(m_left, verse));
    // Verse and its two bars go, and three of the six items stay. The log then shows that each was
    // destroyed once and none twice.
    EXPECT_EQ(3, g_destroyed);
    EXPECT_EQ(1, Count("destroyed Verse"));
    EXPECT_EQ(1, Count("destroyed Bar 1"));
    EXPECT_EQ(1, Count("destroyed Bar 2"));
    EXPECT_EQ(3u, TreeView_GetCount(m_left));
}

TEST_F(TreeViewNodeTest, ANodeTheControlRefusesIsFreedAndNotPopulated)
{
    auto* node = new ToyNode(m_left, Spec{"Orphan", {{"Never", {}}}});
    // The parent handle belongs to no item of this tree, so the control refuses the insertion. One
    // destruction in all shows that the orphan was freed and that its child "Never" was not built
    // and freed along with it.
    EXPECT_EQ(nullptr, InsertTreeNode(node, reinterpret_cast<HTREEITEM>(0x4321), TVI_LAST));
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ(0u, TreeView_GetCount(m_left));
    EXPECT_EQ(nullptr, InsertTreeNode(nullptr, TVI_ROOT, TVI_LAST));
}

TEST_F(TreeViewNodeTest, ExpandingFromCodeCallsOnExpandedOnceEachTime)
{
    HTREEITEM root = Insert(m_left, kSong);
    CTreeViewNode* node = GetTreeNode(m_left, root);
    node->Expand();
    EXPECT_EQ(1, Count("expanded Song"));
    EXPECT_TRUE(IsTreeItemExpanded(m_left, root));
    node->Expand(); // already expanded: the control reports nothing
    // The second call must still reach OnExpanded although the control sends nothing, while the
    // first must not be counted twice, once from the call and once from the notification.
    EXPECT_EQ(2, Count("expanded Song"));
    node->Collapse();
    EXPECT_EQ(1, Count("collapsed Song"));
    EXPECT_FALSE(IsTreeItemExpanded(m_left, root));
}

TEST_F(TreeViewNodeTest, ARefusedExpansionHoldsForKeysAndCodeAndExpandAllGoesOnWithTheChildren)
{
    g_flags["Verse"].canExpand = false;
    HTREEITEM root = Insert(m_left, kSong);
    // Expanding everything passes over Verse, which refuses, and still goes on to its sibling
    // Chorus.
    GetTreeNode(m_left, root)->ExpandAll();
    HTREEITEM verse = Find(m_left, "Verse");
    EXPECT_TRUE(IsTreeItemExpanded(m_left, root));
    EXPECT_FALSE(IsTreeItemExpanded(m_left, verse));
    EXPECT_TRUE(IsTreeItemExpanded(m_left, Find(m_left, "Chorus")));
    EXPECT_EQ(0, Count("expanded Verse"));

    TreeView_SelectItem(m_left, verse);
    // The right arrow is the control's own way to expand the selected item, so here the refusal
    // has to work through the notification and not through Expand.
    Key(m_left, VK_RIGHT);
    EXPECT_FALSE(IsTreeItemExpanded(m_left, verse));
    GetTreeNode(m_left, verse)->Expand();
    EXPECT_FALSE(IsTreeItemExpanded(m_left, verse));

    GetTreeNode(m_left, root)->CollapseAll();
    EXPECT_FALSE(IsTreeItemExpanded(m_left, root));
    EXPECT_FALSE(IsTreeItemExpanded(m_left, Find(m_left, "Chorus")));
}

TEST_F(TreeViewNodeTest, InsertShiftInsertDeleteAndF2ReachTheSelectedNode)
{
    g_flags["Chorus"].canEdit = true;
    HTREEITEM root = Insert(m_left, kSong);
    GetTreeNode(m_left, root)->Expand();
    HTREEITEM chorus = Find(m_left, "Chorus");
    TreeView_SelectItem(m_left, chorus);

    Key(m_left, VK_INSERT);
    // Shift turns the Insert key from "new" into "add". It is released before Delete so that the
    // last key is a plain one.
    SetShift(true);
    Key(m_left, VK_INSERT);
    SetShift(false);
    Key(m_left, VK_DELETE);
    // Compares the last three entries because expanding Song has already written to the log.
    EXPECT_EQ((std::vector<std::string>{"new Chorus", "add Chorus", "delete Chorus"}),
              std::vector<std::string>(g_log.end() - 3, g_log.end()));

    Key(m_left, VK_F2);
    HWND edit = TreeView_GetEditControl(m_left);
    ASSERT_TRUE(edit);
    ::SetWindowTextA(edit, "Bridge");
    // FALSE ends the edit and keeps the typed text; TRUE, used further down, cancels it and leads
    // to OnCancelLabelEdit.
    TreeView_EndEditLabelNow(m_left, FALSE);
    EXPECT_EQ(1, Count("renamed Chorus to Bridge"));

    // A node that refuses label editing gets no edit box.
    TreeView_SelectItem(m_left, Find(m_left, "Verse"));
    Key(m_left, VK_F2);
    EXPECT_EQ(nullptr, TreeView_GetEditControl(m_left));
    TreeView_SelectItem(m_left, chorus);
    Key(m_left, VK_F2);
    ASSERT_TRUE(TreeView_GetEditControl(m_left));
    TreeView_EndEditLabelNow(m_left, TRUE);
    EXPECT_EQ(1, Count("edit cancelled Chorus"));
}

TEST_F(TreeViewNodeTest, TheMenuCommandsActOnTheFocusedTreesSelection)
{
    HTREEITEM root = Insert(m_left, kSong);
    TreeView_SelectItem(m_left, root);
    ::SetFocus(m_left);
    // The command carries no window, so the tree it acts on is found by the focus set just before.
    EXPECT_TRUE(TreeOwnerCommand(IdTreeExpandAll));
    EXPECT_TRUE(IsTreeItemExpanded(m_left, Find(m_left, "Verse")));
    TreeView_SelectItem(m_left, Find(m_left, "Bar 3"));
    // Bar 3 is still there for the delete command, as the toy node's DoNew and DoDelete just log.
    EXPECT_TRUE(TreeOwnerCommand(IdTreeNew));
    EXPECT_TRUE(TreeOwnerCommand(IdTreeDelete));
    EXPECT_EQ((std::vector<std::string>{"new Bar 3", "delete Bar 3"}),
              std::vector<std::string>(g_log.end() - 2, g_log.end()));
    // Ids that are not node commands return false: the owner's own command and the first id past
    // the last node command.
    EXPECT_FALSE(TreeOwnerCommand(IdTreeOwnerCommand));
    EXPECT_FALSE(TreeOwnerCommand(IdTreeLastNodeCommand + 1));
}

TEST_F(TreeViewNodeTest, DraggingIntoTheOtherTreeDropsOnTheNodeUnderTheMouse)
{
    Insert(m_left, Spec{"Reverb", {}});
    HTREEITEM target = Insert(m_right, Spec{"Loop 1", {}});
    Insert(m_right, Spec{"Loop 2", {}});
    BeginDrag(m_left, Find(m_left, "Reverb"));
    ASSERT_TRUE(IsTreeDragging());
    EXPECT_EQ(m_owner, ::GetCapture());
    MoveTo(Centre(m_right, target));
    // The move marks the node under the mouse in the other tree. The release then drops on it,
    // selects it and takes the mark away.
    EXPECT_EQ(target, TreeView_GetDropHilight(m_right));
    ::SendMessageA(m_owner, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(IsTreeDragging());
    EXPECT_EQ(1, Count("dropped Reverb on Loop 1"));
    EXPECT_EQ(target, TreeView_GetSelection(m_right));
    EXPECT_EQ(nullptr, TreeView_GetDropHilight(m_right));
}

TEST_F(TreeViewNodeTest, ARefusingTargetGetsNoDropAndEscapeCancelsADrag)
{
    g_flags["Loop 1"].acceptsDrops = false;
    Insert(m_left, Spec{"Reverb", {}});
    HTREEITEM target = Insert(m_right, Spec{"Loop 1", {}});
    BeginDrag(m_left, Find(m_left, "Reverb"));
    MoveTo(Centre(m_right, target));
    ::SendMessageA(m_owner, WM_LBUTTONUP, 0, 0);
    // Releasing over a node whose CanDrop answers no ends the drag without calling Drop.
    EXPECT_EQ(0, Count("dropped Reverb on Loop 1"));
    EXPECT_EQ(nullptr, TreeView_GetDropHilight(m_right));

    // The target is now the tree's selection and is highlighted all the same.
    BeginDrag(m_left, Find(m_left, "Reverb"));
    MoveTo(Centre(m_right, target));
    EXPECT_EQ(target, TreeView_GetDropHilight(m_right));
    ::SendMessageA(m_owner, WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape has to undo all three traces of a drag: the dragging state, the highlight and the
    // capture.
    EXPECT_FALSE(IsTreeDragging());
    EXPECT_EQ(nullptr, TreeView_GetDropHilight(m_right));
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(TreeViewNodeTest, ANodeThatRefusesToBeDraggedStartsNoDrag)
{
    g_flags["Fixed"].canDrag = false;
    HTREEITEM item = Insert(m_left, Spec{"Fixed", {}});
    BeginDrag(m_left, item);
    // CanDrag is asked before anything starts, so the capture is not taken either.
    EXPECT_FALSE(IsTreeDragging());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(TreeViewNodeTest, RestingInTheTopBandScrollsToThePreviousItem)
{
    Spec many{"Names", {}};
    // Sixty items are far more than a tree 300 pixels high can show, which leaves room to scroll
    // both ways from "Name 40".
    for (int i = 0; i < 60; ++i)
        many.children.push_back(Spec{"Name " + std::to_string(i), {}});
    HTREEITEM root = Insert(m_right, many);
    GetTreeNode(m_right, root)->Expand();
    HTREEITEM deep = Find(m_right, "Name 40");
    TreeView_SelectSetFirstVisible(m_right, deep);
    ASSERT_EQ(deep, TreeView_GetFirstVisible(m_right));
    Insert(m_left, Spec{"Reverb", {}});
    BeginDrag(m_left, Find(m_left, "Reverb"));
    RECT text = {};
    TreeView_GetItemRect(m_right, deep, &text, TRUE);
    // One pixel below the tree's upper edge, on the row of "Name 40", which has just been made the
    // first visible one.
    POINT top{text.left + 4, 1};
    ::MapWindowPoints(m_right, m_owner, &top, 1);
    MoveTo(top);
    // A single move scrolls by one item, from 40 to 39, and the highlight follows to the item that
    // is now under the mouse.
    EXPECT_EQ(Find(m_right, "Name 39"), TreeView_GetDropHilight(m_right));
    EXPECT_EQ(Find(m_right, "Name 39"), TreeView_GetFirstVisible(m_right));
    ::SendMessageA(m_owner, WM_KEYDOWN, VK_ESCAPE, 0);
}

// The same drag made with the real pointer on the test's X display: the
// button goes down on the item and the pointer leaves it (the tree starts
// the drag), rests on the other tree's item and the button comes up.
TEST_F(TreeViewNodeTest, ARealPointerDragDropsOnTheItemItIsReleasedOver)
{
    char drive[MAX_PATH] = "";
    // The result is 0 when the variable is not set. Its value is not used here; its presence tells
    // that a pointer can be driven.
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        GTEST_SKIP() << "no test drive for xdotool here";
    Insert(m_left, Spec{"Reverb", {}});
    Insert(m_right, Spec{"Loop 1", {}});
    HTREEITEM target = Insert(m_right, Spec{"Loop 2", {}});
    ::SetForegroundWindow(m_owner);
    ::UpdateWindow(m_owner);
    const POINT from = Centre(m_left, Find(m_left, "Reverb"));
    const POINT onto = Centre(m_right, target);
    // The button goes down on the label and the pointer moves away in two steps, 6 and then 20
    // pixels to the right, because a tree view starts a drag once the pointer has left the
    // system's small drag distance.
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(m_owner, from.x, from.y) + "mousedown 1 " +
                                 kscape_test::MoveTo(m_owner, from.x + 6, from.y + 6) +
                                 kscape_test::MoveTo(m_owner, from.x + 20, from.y + 12)));
    // The pointer's events come through the message queue, so the test must pump messages until
    // the drag shows.
    if (!PumpUntil([] { return IsTreeDragging() != FALSE; }))
    {
        // The button is released and the capture waited out before the skip, so that no half-made
        // drag reaches the tests that follow.
        kscape_test::Xdo("mouseup 1");
        PumpUntil([] { return ::GetCapture() == nullptr; });
        GTEST_SKIP() << "the pointer did not start a drag on this display";
    }
    EXPECT_EQ(m_owner, ::GetCapture());
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(m_owner, onto.x - 4, onto.y) +
                                 kscape_test::MoveTo(m_owner, onto.x, onto.y)));
    // Waits until the move has been handled before the button comes up; otherwise the release
    // could be made before the target is marked.
    EXPECT_TRUE(PumpUntil([&] { return TreeView_GetDropHilight(m_right) == target; }));
    ASSERT_TRUE(kscape_test::Xdo("mouseup 1"));
    EXPECT_TRUE(PumpUntil([] { return !IsTreeDragging(); }));
    EXPECT_EQ(1, Count("dropped Reverb on Loop 2"));
    EXPECT_EQ(target, TreeView_GetSelection(m_right));
    EXPECT_EQ(nullptr, TreeView_GetDropHilight(m_right));
}
