// The instrument definitions dialog on a real MASTER.INS: instruments made,
// a taken name refused, a patch list given to a bank through the drop and
// its prompt, drums checked, a list based on another by drag, an instrument
// in use deleted after two questions; after Close the engine's reader finds
// exactly those edits in MASTER.INS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/instruments/TheInstrMap.h"
#include "src32/wnx/effects/instruments/InstrumentTreeDialog.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/effects/tests/InstrumentTestFixture.h"
#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeOwner.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "tests/support/shots/WindowShot.h"

namespace {

const char kCaption[] = "Define Instruments and Names";

std::string TextOf(HWND tree, HTREEITEM item)
{
    char text[300] = "";
    if (CTreeViewNode* node = GetTreeNode(tree, item))
        node->GetText(text, sizeof text);
    return text;
}

// The first item with the text, depth first from the children of from.
HTREEITEM FindItem(HWND tree, const std::string& text, HTREEITEM from = TVI_ROOT)
{
    for (HTREEITEM item = from == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, from); item;
         item = TreeView_GetNextSibling(tree, item))
    {
        if (TextOf(tree, item) == text)
            return item;
        if (HTREEITEM below = FindItem(tree, text, item))
            return below;
    }
    return nullptr;
}

// The message of one of the program's boxes: the texts of its statics.
std::string BoxText(HWND box)
{
    std::string text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        char cls[16] = "";
        ::GetClassNameA(child, cls, sizeof cls);
        const std::string shown = DialogScript::WindowText(child);
        if (lstrcmpiA(cls, "Static") == 0 && !shown.empty())
            text += shown;
    }
    return text;
}

void TypeLabel(HWND tree, const char* text)
{
    HWND edit = TreeView_GetEditControl(tree);
    ASSERT_TRUE(edit);
    ::SetWindowTextA(edit, text);
    TreeView_EndEditLabelNow(tree, FALSE);
}

POINT CentreInOwner(HWND owner, HWND tree, HTREEITEM item)
{
    TreeView_EnsureVisible(tree, item);
    RECT text = {};
    TreeView_GetItemRect(tree, item, &text, TRUE);
    POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
    ::MapWindowPoints(tree, owner, &at, 1);
    return at;
}

void StartDrag(HWND owner, HWND from, HWND other, HTREEITEM item)
{
    TreeView_EnsureVisible(from, item);
    NMTREEVIEWA begin = {};
    begin.hdr.hwndFrom = from;
    begin.hdr.code = TVN_BEGINDRAGA;
    begin.itemNew.hItem = item;
    begin.itemNew.lParam = reinterpret_cast<LPARAM>(GetTreeNode(from, item));
    RECT text = {};
    TreeView_GetItemRect(from, item, &text, TRUE);
    begin.ptDrag = POINT{text.left + 2, text.top + 2};
    TreeBeginDrag(owner, from, other, &begin);
}

class InstrumentTreeDialogTest : public InstrumentTestFixture
{
protected:
    void TearDown() override
    {
        TreeDragCancel(nullptr);
        InstrumentTestFixture::TearDown();
    }
    bool BoxShown(const std::string& text) const
    {
        for (const Box& box : s_boxes)
            if (box.text == text)
                return true;
        return false;
    }
};

} // namespace

TEST_F(InstrumentTreeDialogTest, EditsMadeInBothTreesAreWhatMasterInsHoldsAfterClose)
{
    CTheInstrMap::Set(0, 9, Instrument("Drum Box"));
    std::string selectedAtOpen, bankSelected;
    std::vector<std::string> questions;
    int instrumentsAfterDuplicate = 0;
    bool stayedOpenAfterEnter = false;
    HWND left = nullptr, right = nullptr;
    auto answerOk = [&](HWND box) {
        questions.push_back(BoxText(box));
        DialogScript::Command(box, IDOK);
    };
    DialogScript script({
        {kCaption,
         [&](HWND dialog) {
             left = ::GetDlgItem(dialog, IDC_INSTTREE_INSTRUMENTS);
             right = ::GetDlgItem(dialog, IDC_INSTTREE_NAMES);
             selectedAtOpen = TextOf(left, TreeView_GetSelection(left));
             CTreeViewNode* root = GetTreeNode(left, TreeView_GetRoot(left));
             root->DoAdd();
             TypeLabel(left, "Zeta Synth");
             // A second new instrument given a name that is taken.
             root->DoAdd();
             TypeLabel(left, "Studio Synth");
             instrumentsAfterDuplicate = SeqGetTheInstruments()->GetCount();

             // Escape ends a drag and keeps the dialog open.
             HTREEITEM synth = FindItem(left, "Zeta Synth");
             GetTreeNode(left, synth)->Expand();
             GetTreeNode(right, TreeView_GetRoot(right))->Expand();
             GetTreeNode(right, FindItem(right, "Synth Bank A"))->Expand();
             StartDrag(dialog, right, left, FindItem(right, "Synth Bank A"));
             ::SendMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
             // The list "Synth Bank B" dropped on Zeta Synth's banks: the
             // drop asks for the bank.
             StartDrag(dialog, right, left, FindItem(right, "Synth Bank B"));
             const POINT target = CentreInOwner(dialog, left, FindItem(left, "Patch Names for Banks", synth));
             ::SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(target.x, target.y));
             ::PostMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
         }},
        {"Add Patch Names",
         [&](HWND prompt) {
             ::SetDlgItemTextA(prompt, IdPromptField, "2");
             DialogScript::Command(prompt, IDOK);
         }},
        {kCaption,
         [&](HWND dialog) {
             bankSelected = TextOf(left, TreeView_GetSelection(left));
             // Drums for bank 2.
             CTreeViewNode* bank = GetTreeNode(left, FindItem(left, "2 = Synth Bank B"));
             ASSERT_TRUE(bank);
             bank->OnMenuCommand(IdTreeFirstNodeCommand, IdTreeFirstNodeCommand);
             // A new patch list, based on "General MIDI" by drag.
             GetTreeNode(right, TreeView_GetRoot(right))->DoAdd();
             TypeLabel(right, "My Patches");
             StartDrag(dialog, right, left, FindItem(right, "My Patches"));
             const POINT onto = CentreInOwner(dialog, right, FindItem(right, "General MIDI"));
             ::SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(onto.x, onto.y));
             ::PostMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(onto.x, onto.y));
         }},
        {AppMessageCaption, answerOk},
        {kCaption,
         [&](HWND dialog) {
             // Drum Box plays on port 1, channel 10: two questions.
             TreeView_SelectItem(left, FindItem(left, "Drum Box"));
             ::SetFocus(left);
             ::PostMessageA(dialog, WM_COMMAND, IdTreeDelete, 0);
         }},
        {AppMessageCaption, answerOk},
        {AppMessageCaption, answerOk},
        {kCaption,
         [&](HWND dialog) {
             // Enter while a label is edited ends the edit, not the dialog.
             HTREEITEM zeta = FindItem(left, "Zeta Synth");
             TreeView_SelectItem(left, zeta);
             TreeView_EditLabel(left, zeta);
             DialogScript::Command(dialog, IDOK);
         }},
        {kCaption,
         [&](HWND dialog) {
             stayedOpenAfterEnter = TreeView_GetEditControl(left) == nullptr;
             GetTreeNode(right, FindItem(right, "Note Names"))->Expand();
             GetTreeNode(right, FindItem(right, "Bank Select Methods"))->Expand();
             vlwtest::SaveWindowShot(dialog, L"instrument-trees");
             DialogScript::Command(dialog, IDOK);
         }},
    });
    const int instrumentsBefore = SeqGetTheInstruments()->GetCount();
    EXPECT_EQ(1, RunInstrumentTreeDialogWriting(nullptr, Instrument("Studio Synth"), m_master.c_str()));
    EXPECT_EQ(9u, script.Done());
    EXPECT_EQ("Studio Synth", selectedAtOpen);
    EXPECT_EQ(instrumentsBefore + 1, instrumentsAfterDuplicate);
    EXPECT_TRUE(BoxShown("An Instrument with that name already exists."));
    EXPECT_EQ("2 = Synth Bank B", bankSelected);
    EXPECT_EQ((std::vector<std::string>{"Base the name list 'My Patches' on the name list 'General MIDI'",
                                        "Delete Instrument?",
                                        "Instrument is being used by one or more port/channels!\n\nDelete anyway?"}),
              questions);
    EXPECT_TRUE(stayedOpenAfterEnter);

    ReopenOn(m_master);
    // One instrument made, one deleted, the taken name made none.
    EXPECT_EQ(instrumentsBefore, SeqGetTheInstruments()->GetCount());
    EXPECT_EQ(nullptr, Instrument("Drum Box"));
    CInstrument* zeta = Instrument("Zeta Synth");
    ASSERT_TRUE(zeta);
    EXPECT_STREQ("Synth Bank B", zeta->GetPatchNameList(2)->GetTitle());
    EXPECT_TRUE(zeta->GetIsDrum(2, -1));
    EXPECT_FALSE(zeta->GetIsDrum(3, -1));
    CNameList* mine = List(SeqGetThePatchNames(), "My Patches");
    ASSERT_TRUE(mine && mine->GetBasedOn());
    EXPECT_STREQ("General MIDI", mine->GetBasedOn()->GetTitle());
    EXPECT_STREQ("Synth Bank B", Instrument("Studio Synth")->GetPatchNameList(3)->GetTitle());
}

TEST_F(InstrumentTreeDialogTest, ClosingWithoutChangesRewritesMasterIns)
{
    WriteText(m_master, "; replaced by the editor\r\n");
    DialogScript script({{kCaption, [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }}});
    EXPECT_EQ(1, RunInstrumentTreeDialogWriting(nullptr, nullptr, m_master.c_str()));
    EXPECT_NE(std::string::npos, ReadText(m_master).find("[Studio Synth]"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((m_master + ".new").c_str()));
}

namespace {

// Ends an edit of the item's label with text, as typing it and Enter do.
void EditLabel(HWND tree, HTREEITEM item, const char* text)
{
    ASSERT_TRUE(item) << text;
    TreeView_SelectItem(tree, item);
    ASSERT_TRUE(TreeView_EditLabel(tree, item)) << text;
    TypeLabel(tree, text);
}

} // namespace

// A title or name that the engine's rule makes equal to another (trailing
// blanks, a different case) is refused like the other's own: no list leaves
// its set, no two instruments share a name, and MASTER.INS keeps them all.
TEST_F(InstrumentTreeDialogTest, RenamesThatWouldDuplicateATitleAfterTrimmingAreRefused)
{
    // Each edit: the tree (names or instruments), the label edited, what is
    // typed, and the label it keeps.
    const struct
    {
        bool names;
        const char* label;
        const char* typed;
    } edits[] = {{true, "General MIDI", "Synth Bank A "},
                 {true, "Synth Bank A", "synth bank a"},
                 {false, "Drum Box", "Studio Synth  "},
                 // The own name with blanks around it changes nothing.
                 {false, "Studio Synth", " Studio Synth "}};
    std::vector<std::string> kept;
    DialogScript script({{kCaption, [&](HWND dialog) {
                              for (const auto& edit : edits)
                              {
                                  HWND tree = ::GetDlgItem(dialog, edit.names ? IDC_INSTTREE_NAMES
                                                                              : IDC_INSTTREE_INSTRUMENTS);
                                  HTREEITEM item = FindItem(tree, edit.label);
                                  EditLabel(tree, item, edit.typed);
                                  kept.push_back(TextOf(tree, item));
                              }
                              DialogScript::Command(dialog, IDOK);
                          }}});
    const size_t boxesBefore = s_boxes.size();
    EXPECT_EQ(1, RunInstrumentTreeDialogWriting(nullptr, nullptr, m_master.c_str()));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ((std::vector<std::string>{"General MIDI", "Synth Bank A", "Drum Box", "Studio Synth"}), kept);
    std::vector<std::string> shown;
    for (size_t i = boxesBefore; i < s_boxes.size(); ++i)
        shown.push_back(s_boxes[i].text);
    EXPECT_EQ((std::vector<std::string>{"A Name List with that title already exists.",
                                        "A Name List with that title already exists.",
                                        "An Instrument with that name already exists."}),
              shown);

    ReopenOn(m_master);
    for (const char* title : {"General MIDI", "Synth Bank A", "Synth Bank B"})
        EXPECT_NE(nullptr, List(SeqGetThePatchNames(), title)) << title;
    for (const char* name : {"Studio Synth", "Drum Box"})
        EXPECT_NE(nullptr, Instrument(name)) << name;
}

// Numbered labels edited in both trees: a bank's number changed moves its
// list to the new bank, "*" and 0 name the all-banks entry and bank 0, a
// bank past 16383 is refused, and a name given another number moves there.
// MASTER.INS holds what the trees showed.
TEST_F(InstrumentTreeDialogTest, NumberedLabelsMoveBanksAndNamesWithinTheirBounds)
{
    HWND left = nullptr, right = nullptr;
    std::vector<std::string> banksShown, namesShown;
    DialogScript script({{kCaption, [&](HWND dialog) {
                              left = ::GetDlgItem(dialog, IDC_INSTTREE_INSTRUMENTS);
                              right = ::GetDlgItem(dialog, IDC_INSTTREE_NAMES);
                              HTREEITEM synth = FindItem(left, "Studio Synth");
                              EditLabel(left, FindItem(left, "3 = Synth Bank B", synth), "5 = Synth Bank B");
                              EditLabel(left, FindItem(left, "* = Synth Bank A", synth), "* = General MIDI");
                              EditLabel(left, FindItem(left, "* = General MIDI", synth), "0 = General MIDI");
                              EditLabel(left, FindItem(left, "5 = Synth Bank B", synth), "16384 = General MIDI");
                              HTREEITEM banks = FindItem(left, "Patch Names for Banks", synth);
                              for (HTREEITEM item = TreeView_GetChild(left, banks); item;
                                   item = TreeView_GetNextSibling(left, item))
                                  banksShown.push_back(TextOf(left, item));
                              EditLabel(right, FindItem(right, "1 = Glass Lead"), "5 = Glass Lead");
                              HTREEITEM listA = FindItem(right, "Synth Bank A");
                              for (HTREEITEM item = TreeView_GetChild(right, listA); item;
                                   item = TreeView_GetNextSibling(right, item))
                                  if (TextOf(right, item).find(" = ") != std::string::npos)
                                      namesShown.push_back(TextOf(right, item));
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, RunInstrumentTreeDialogWriting(nullptr, nullptr, m_master.c_str()));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ((std::vector<std::string>{"* = General MIDI", "0 = General MIDI", "5 = Synth Bank B"}), banksShown);
    EXPECT_EQ((std::vector<std::string>{"0 = Warm Pad", "5 = Glass Lead"}), namesShown);

    ReopenOn(m_master);
    CInstrument* synth = Instrument("Studio Synth");
    ASSERT_TRUE(synth);
    EXPECT_STREQ("Synth Bank B", synth->GetPatchNameList(5)->GetTitle());
    EXPECT_STREQ("General MIDI", synth->GetPatchNameList(0)->GetTitle());
    EXPECT_STREQ("General MIDI", synth->GetPatchNameList(-1)->GetTitle());
    CNameList* beyond = nullptr;
    EXPECT_FALSE(synth->GetPatchNameDict()->Lookup(CInstrument::PatchKey(16384), &beyond));
    CNameList* listA = List(SeqGetThePatchNames(), "Synth Bank A");
    ASSERT_TRUE(listA);
    EXPECT_FALSE(listA->IsNameDefined(1));
    EXPECT_STREQ("Glass Lead", listA->Get(5));
}
