// The effects view over the sound-card driver with the effect module
// registered in the test prefix: the driver lists the module, the song has
// the driver's effects loops, and the view's trees show them with the
// song's audio tracks. Dragging the module's effect from the right tree
// onto a loop, a track or an instance puts an instance into that chain,
// read back through the chain itself; instances move inside a chain;
// nothing is dragged, dropped or deleted while the transport plays.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/effects/fxview/EffectPropsLink.h"
#include "src32/wnx/effects/fxview/EffectsNodes.h"
#include "src32/wnx/effects/fxview/EffectsView.h"
#include "src32/wnx/effects/fxview/FxViewIds.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/effects/tree/TreeDrag.h"
#include "src32/wnx/effects/tree/TreeOwner.h"
#include "src32/wnx/effects/tree/TreeViewNode.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/effects/tests/EffectsViewDriverSandbox.h"
#include "src32/wnx/effects/tests/EffectsViewTreeSupport.h"
#include "src32/wnx/effects/tests/MessagePump.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// The name the view is expected to show for the driver's effect. Effect() finds the right tree's
// item by it, and the same text is expected on each instance in the left tree and in the name
// given to the properties link.
const char kEffectName[] = "QFX Audio Effects Pack";

// The plug-in objects of a chain, top first: each instance is an object.
std::vector<IUnknown*> Objects(IFxChain* chain)
{
    // The tests compare these pointers rather than names, because instances of one effect share a
    // name: an unchanged pointer in a new place shows that the object itself was moved and not
    // made again. A null chain gives an empty list.
    std::vector<IUnknown*> objects;
    for (int i = 0; chain && i < chain->GetCount(); ++i)
    {
        // A call that fails leaves a null in the list, so the list still has one entry for each
        // place in the chain. The check is an EXPECT because a function that returns a value
        // cannot use ASSERT.
        IUnknown* object = nullptr;
        EXPECT_EQ(1, chain->GetPlugInObject(i, &object));
        objects.push_back(object);
    }
    return objects;
}

// The link takes plain function pointers, which carry no state, so what the recorders see goes
// into globals. SetUp empties them so that one test's calls are not counted in the next.
std::vector<IUnknown*> g_closed;
int RecordClose(IUnknown* object)
{
    g_closed.push_back(object);
    return 1;
}

// One request to open a properties view. The class id and the name are copied out of the caller's
// pointers, so the record can be read after the call has returned.
struct OpenCall
{
    IUnknown* object;
    CLSID clsid;
    std::string name;
    int loop;
};
std::vector<OpenCall> g_opened;
// Stands in for the code that opens a properties view. It returns null, meaning that no view was
// made, so a test sees only what was asked for.
CAppView* RecordOpen(IUnknown* object, const FxPlugInInfo* info, const char* name, int loop)
{
    g_opened.push_back({object, info->clsid, name, loop});
    return nullptr;
}

class EffectsViewTest : public EffectsViewDriverSandbox
{
protected:
    EffectsViewTest() : EffectsViewDriverSandbox("effects_view") {}
    void SetUp() override
    {
        EffectsViewDriverSandbox::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so without this
        // check the frame would be built on a sandbox that is not ready.
        if (HasFatalFailure())
            return;
        // The tip after the first effect in a loop has its own test.
        CRegKey(nullptr, CRegKey::Write, CRegKey::User).SetDword("ShowFxLoopTip", 0);
        m_frame.reset(new CEditTestFrame);
        g_bPlaying = 0;
        g_closed.clear();
        g_opened.clear();
        m_changes = ChangeCounter;
    }
    void TearDown() override
    {
        // A test that stopped early may have left the transport flag set, which refuses edits in
        // the view.
        g_bPlaying = 0;
        // The tests install links that are their own local variables. The test body has returned
        // by now, so the pointer has to be withdrawn before the view is closed with the frame.
        SetEffectPropsLink(nullptr);
        // A failed assertion can leave a drag under way. It is ended while the view's window still
        // exists.
        if (CEffectsView* view = GetEffectsView())
            TreeDragCancel(view->GetHwnd());
        // The frame was made after the base's SetUp and goes before its TearDown, so the song and
        // its windows are gone when the driver sandbox is taken down.
        m_frame.reset();
        EffectsViewDriverSandbox::TearDown();
    }

    // A track of the song; port -1 plays on the first audio output.
    CTrack* AddTrack(int number, const char* name, int port)
    {
        // The number counts from 0, while the tree shows it from 1: track 1 named "Guitar" reads
        // "2 : Guitar". A track on port 0 is not listed in the view at all.
        CTrack* track = CTrack::Create(m_frame->m_song, number);
        track->SetName(name);
        track->SetPort(port);
        return track;
    }

    CEffectsView* Open()
    {
        // Opens the view and keeps its two tree windows for the helpers below, which work only
        // after this call. A failure is recorded here and also shows as a null result, so callers
        // wrap the call in an ASSERT that stops the test.
        CAppView* opened = OpenEffectsView();
        EXPECT_NE(nullptr, opened);
        CEffectsView* view = GetEffectsView();
        EXPECT_EQ(opened, static_cast<CAppView*>(view));
        if (view)
        {
            m_left = view->LeftTree();
            m_right = view->RightTree();
            // The loops are shown too, so that every item has its place.
            if (HTREEITEM loops = TreeView_GetRoot(m_left))
                GetTreeNode(m_left, loops)->Expand();
        }
        return view;
    }

    // The left tree has two top items, the loops first and the track inserts after them. The item
    // helpers look their item up on each call instead of keeping handles, so they follow the tree
    // as drops and hints change it.
    HTREEITEM LoopRoot() { return TreeView_GetRoot(m_left); }
    HTREEITEM TrackRoot() { return TreeView_GetNextSibling(m_left, LoopRoot()); }
    // The index counts from 0, so Loop(2) is the item labelled "[3]". An index past the children
    // throws from at(), which fails the test instead of using a bad handle.
    HTREEITEM Loop(int index) { return fxviewtest::Children(m_left, LoopRoot()).at(static_cast<size_t>(index)); }
    // The row is the place among the tracks shown, not the track number: with only track 3 on an
    // audio output, its item is row 0.
    HTREEITEM TrackItem(int row) { return fxviewtest::Children(m_left, TrackRoot()).at(static_cast<size_t>(row)); }
    // Searches by text, so it does not depend on the effect's place in the list. The result is
    // null when the driver does not list the effect.
    HTREEITEM Effect()
    {
        for (HTREEITEM item : fxviewtest::Children(m_right, TreeView_GetRoot(m_right)))
            if (fxviewtest::ItemText(m_right, item) == kEffectName)
                return item;
        return nullptr;
    }

    // Reads the chain from the song and not from the tree, so a test can check that the tree and
    // the song agree. Null when the song has no such loop.
    IFxChain* LoopChain(int index)
    {
        IFxChain* chain = nullptr;
        return m_frame->m_song->GetFxLoop(index, nullptr, &chain, 0) ? chain : nullptr;
    }
    IFxChain* InsertChain(CTrack* track)
    {
        IFxChain* chain = nullptr;
        return track->GetFxInsert(nullptr, &chain, 0) ? chain : nullptr;
    }

    POINT Centre(HWND tree, HTREEITEM item) { return fxviewtest::ItemCentre(tree, item); }
    // The result tells only whether the drag began. A drop that the target refuses still gives
    // true, so a test has to look at the chains to learn what the drop did.
    bool Drag(HWND fromTree, HTREEITEM from, HWND toTree, HTREEITEM to)
    {
        return fxviewtest::DragItem(fromTree, from, toTree, to);
    }

    std::unique_ptr<CEditTestFrame> m_frame;
    // Null until Open() has run, and of no more use once the view is closed.
    HWND m_left = nullptr, m_right = nullptr;
    unsigned long m_changes = 0;
};

} // namespace

TEST_F(EffectsViewTest, ShowsTheDriversLoopsAndPlugInsAndTheSongsAudioTracks)
{
    // Port 0 is the track that must be missing from the list below; the two on port -1 must be
    // there, one of them with an empty name.
    AddTrack(0, "Drums", 0);
    AddTrack(1, "Guitar", -1);
    AddTrack(4, "", -1);
    ASSERT_NE(nullptr, Open());
    EXPECT_TRUE(GetEffectsViewFactory().IsOpen());

    IFxFactory* factory = nullptr;
    ASSERT_EQ(1, AudGetFxFactory(&factory));
    std::vector<std::string> loops;
    // The expected labels are built from what the driver and the song report, so the test does not
    // depend on the names of this machine's outputs. Loop 0 gives "[1] Return to " and the
    // description of its return channel.
    for (int i = 0; i < factory->GetMaxLoops(); ++i)
    {
        IFxLoop* loop = nullptr;
        ASSERT_EQ(1, m_frame->m_song->GetFxLoop(i, &loop, nullptr, 0));
        loops.push_back("[" + std::to_string(i + 1) + "] Return to " +
                        CAudChannels::GetOutputDescription(loop->GetReturnChannel()));
    }
    // Fixes the number of loops, since the comparison below would also pass with two empty lists.
    EXPECT_EQ(4u, loops.size());
    EXPECT_EQ((std::vector<std::string>{"Effects Loops", " Track Inserts"}), fxviewtest::Texts(m_left, nullptr));
    EXPECT_EQ(loops, fxviewtest::Texts(m_left, LoopRoot()));
    // Only the tracks that play on an audio output, numbered from 1.
    EXPECT_EQ((std::vector<std::string>{"2 : Guitar", "5 : "}), fxviewtest::Texts(m_left, TrackRoot()));
    // Open() expands only the loops. The track inserts and the effects on the right have to be
    // expanded by the view itself.
    EXPECT_TRUE(IsTreeItemExpanded(m_left, TrackRoot()));
    EXPECT_EQ((std::vector<std::string>{"Effects"}), fxviewtest::Texts(m_right, nullptr));
    EXPECT_EQ((std::vector<std::string>{kEffectName}), fxviewtest::Texts(m_right, TreeView_GetRoot(m_right)));
    EXPECT_TRUE(IsTreeItemExpanded(m_right, TreeView_GetRoot(m_right)));

    // One view at most: opening again activates it.
    CEffectsView* view = GetEffectsView();
    EXPECT_EQ(static_cast<CAppView*>(view), OpenEffectsView());
    EXPECT_EQ(view, GetEffectsView());
    // A new song closes it.
    UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
    EXPECT_EQ(nullptr, GetEffectsView());
    EXPECT_FALSE(GetEffectsViewFactory().IsOpen());
}

TEST_F(EffectsViewTest, DraggingTheEffectOntoATrackOrIntoALoopPutsItInThatChain)
{
    CTrack* track = AddTrack(1, "Guitar", -1);
    ASSERT_NE(nullptr, Open());
    struct Case
    {
        const char* target;
        bool loop;
    } cases[] = {{"track insert", false}, {"second loop", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        const unsigned long before = ChangeCounter;
        // The target is looked up after the previous case's drop, and the chain is read only after
        // this one's.
        HTREEITEM target = c.loop ? Loop(1) : TrackItem(0);
        ASSERT_TRUE(Drag(m_right, Effect(), m_left, target));
        IFxChain* chain = c.loop ? LoopChain(1) : InsertChain(track);
        ASSERT_NE(nullptr, chain);
        ASSERT_EQ(1, chain->GetCount());
        FxPlugInInfo info = {};
        // The class id shows that the chain holds the registered effect itself, and not just an
        // item with the right text.
        ASSERT_EQ(1, chain->GetPlugInInfo(0, &info));
        EXPECT_TRUE(IsEqualCLSID(kAcceptedPlugInClsid, info.clsid));
        EXPECT_EQ((std::vector<std::string>{kEffectName}), fxviewtest::Texts(m_left, target));
        EXPECT_TRUE(IsTreeItemExpanded(m_left, target));
        // One drop counts as exactly one change to the song.
        EXPECT_EQ(before + 1, ChangeCounter);
    }
    // The other loops were left alone.
    EXPECT_EQ(0, LoopChain(0)->GetCount());
    EXPECT_TRUE(fxviewtest::Texts(m_left, Loop(0)).empty());
}

TEST_F(EffectsViewTest, InstancesMoveInsideTheirChainAndDroppingOnItselfDoesNothing)
{
    CTrack* track = AddTrack(2, "Keys", -1);
    ASSERT_NE(nullptr, Open());
    // Three instances: onto the track (top), then after the first, then
    // after the second.
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, TrackItem(0)));
    // A drop on an instance inserts after it, while a drop on the track inserts at the top.
    // Dropping on child 0 and then on child 1 therefore makes the chain grow downwards.
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, fxviewtest::Children(m_left, TrackItem(0)).at(0)));
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, fxviewtest::Children(m_left, TrackItem(0)).at(1)));
    IFxChain* chain = InsertChain(track);
    ASSERT_NE(nullptr, chain);
    // The order at the start, named a, b, c. The steps below are checked against these same
    // pointers.
    const std::vector<IUnknown*> made = Objects(chain);
    ASSERT_EQ(3u, made.size());
    IUnknown* a = made[0];
    IUnknown* b = made[1];
    IUnknown* c = made[2];

    // Each step starts from the order the one before left. From a, b, c, moving place 0 after
    // place 2 gives b, c, a; dropping place 1 on itself keeps that; moving place 2 to the top
    // gives a, b, c; and moving place 1 after place 2 gives a, c, b.
    struct Case
    {
        const char* what;
        int from;
        int onto; // -1: the track itself
        std::vector<IUnknown*> expected;
    } cases[] = {
        {"the top one after the last", 0, 2, {b, c, a}},
        {"one onto itself", 1, 1, {b, c, a}},
        {"the last one onto the track: to the top", 2, -1, {a, b, c}},
        {"the middle one after its follower", 1, 2, {a, c, b}},
    };
    for (const Case& step : cases)
    {
        SCOPED_TRACE(step.what);
        // Read again for each step, because from and onto are places in the present order and not
        // fixed instances.
        const std::vector<HTREEITEM> items = fxviewtest::Children(m_left, TrackItem(0));
        ASSERT_EQ(3u, items.size());
        HTREEITEM onto = step.onto < 0 ? TrackItem(0) : items.at(static_cast<size_t>(step.onto));
        ASSERT_TRUE(Drag(m_left, items.at(static_cast<size_t>(step.from)), m_left, onto));
        EXPECT_EQ(step.expected, Objects(chain));
        // The tree must still have three items: a move that left the old item behind would show
        // four.
        EXPECT_EQ(3u, fxviewtest::Children(m_left, TrackItem(0)).size());
    }
}

TEST_F(EffectsViewTest, InstancesStayWithChainsOfTheirKind)
{
    CTrack* track = AddTrack(1, "Bass", -1);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, Loop(0)));
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, TrackItem(0)));
    // Kept so that the checks below can tell this object from the equal effect on the track.
    IUnknown* inLoop = Objects(LoopChain(0)).at(0);

    // A loop's instance moves to another loop, not onto a track.
    ASSERT_TRUE(Drag(m_left, fxviewtest::Children(m_left, Loop(0)).at(0), m_left, Loop(2)));
    EXPECT_EQ(0, LoopChain(0)->GetCount());
    EXPECT_EQ(std::vector<IUnknown*>{inLoop}, Objects(LoopChain(2)));
    EXPECT_TRUE(fxviewtest::Texts(m_left, Loop(0)).empty());
    // The drag itself starts and the track is highlighted, so the result is true. That the drop
    // was refused shows only in the two chains, which stay as they were.
    ASSERT_TRUE(Drag(m_left, fxviewtest::Children(m_left, Loop(2)).at(0), m_left, TrackItem(0)));
    EXPECT_EQ(std::vector<IUnknown*>{inLoop}, Objects(LoopChain(2)));
    EXPECT_EQ(1, InsertChain(track)->GetCount());
}

TEST_F(EffectsViewTest, WhilePlayingNothingIsDraggedDroppedOrDeleted)
{
    CTrack* track = AddTrack(1, "Guitar", -1);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, TrackItem(0)));
    IFxChain* chain = InsertChain(track);
    ASSERT_EQ(1, chain->GetCount());
    // Taken after the first drop, so that the comparison further down covers just the attempts
    // made while playing.
    const unsigned long changes = ChangeCounter;

    g_bPlaying = 1;
    EXPECT_FALSE(Drag(m_right, Effect(), m_left, TrackItem(0)));
    EXPECT_FALSE(Drag(m_left, fxviewtest::Children(m_left, TrackItem(0)).at(0), m_left, TrackItem(0)));
    // A refused drag must not leave the mouse captured, or later clicks would go to the wrong
    // window.
    EXPECT_EQ(nullptr, ::GetCapture());
    // The Delete key is refused on the instance.
    HTREEITEM instance = fxviewtest::Children(m_left, TrackItem(0)).at(0);
    // The key acts on the selected item, so the instance is selected first. Otherwise the chain
    // could stay whole merely because nothing was selected.
    TreeView_SelectItem(m_left, instance);
    ::SetFocus(m_left);
    ::SendMessageA(m_left, WM_KEYDOWN, VK_DELETE, 0);
    ::SendMessageA(m_left, WM_KEYUP, VK_DELETE, 0);
    EXPECT_EQ(1, chain->GetCount());
    EXPECT_EQ(1u, fxviewtest::Children(m_left, TrackItem(0)).size());

    // A drag begun before the transport started is not dropped.
    g_bPlaying = 0;
    // The steps of DragItem are sent one by one here, since the transport has to start between the
    // begin notice and the release of the button.
    HWND owner = GetEffectsView()->GetHwnd();
    NMTREEVIEWA begin = {};
    begin.hdr.hwndFrom = m_right;
    begin.hdr.idFrom = EffectsRightTree;
    begin.hdr.code = TVN_BEGINDRAGA;
    begin.itemNew.hItem = Effect();
    // The notice carries the item's node in lParam, as the tree control does with an item's own
    // data.
    begin.itemNew.lParam = reinterpret_cast<LPARAM>(GetTreeNode(m_right, Effect()));
    ::SendMessageA(owner, WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    ASSERT_TRUE(IsTreeDragging());
    g_bPlaying = 1;
    const POINT at = Centre(m_left, TrackItem(0));
    ::SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // Releasing the button ends the drag even though nothing is dropped, so the view is not left
    // in drag mode.
    EXPECT_FALSE(IsTreeDragging());
    EXPECT_EQ(1, chain->GetCount());
    EXPECT_EQ(changes, ChangeCounter);

    // Stopped, the same key deletes it and closes its properties view.
    g_bPlaying = 0;
    // The first member opens a properties view and the second closes it. Only closing matters
    // here.
    EffectPropsLink link = {nullptr, RecordClose};
    SetEffectPropsLink(&link);
    // Read before the deletion, when the chain still has it. Afterwards the pointer is only
    // compared and never used.
    IUnknown* object = Objects(chain).at(0);
    TreeView_SelectItem(m_left, fxviewtest::Children(m_left, TrackItem(0)).at(0));
    ::SendMessageA(m_left, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(0, chain->GetCount());
    EXPECT_TRUE(fxviewtest::Children(m_left, TrackItem(0)).empty());
    EXPECT_EQ(std::vector<IUnknown*>{object}, g_closed);
    EXPECT_EQ(changes + 1, ChangeCounter);
}

TEST_F(EffectsViewTest, ALoopIsLabelledWithItsReturnChannelAndALoopTheSongLacksIsBlank)
{
    ASSERT_NE(nullptr, Open());
    IFxLoop* loop = nullptr;
    ASSERT_EQ(1, m_frame->m_song->GetFxLoop(2, &loop, nullptr, 0));
    const int outputs = CAudChannels::GetOutputCount();
    ASSERT_GE(outputs, 1);
    for (int output = 0; output < outputs; ++output)
    {
        // No hint is sent after the change, so the label has to come from the loop's present
        // channel whenever the tree is asked for it.
        loop->SetReturnChannel(output);
        EXPECT_EQ(std::string("[3] Return to ") + CAudChannels::GetOutputDescription(output),
                  fxviewtest::ItemText(m_left, Loop(2)));
    }

    // Index past the song's loops: no loop object, an empty label; and
    // every label stays within the buffer it is given.
    struct Case
    {
        // The capacity includes the terminator: 5 leaves room for the four characters "[3] ", and
        // 1 for the terminator alone. Indexes 10 and -1 name no loop of the song and give an empty
        // text even with ample room.
        int index;
        int capacity;
        std::string expected;
    } cases[] = {
        {10, 64, ""},
        {-1, 64, ""},
        {2, 5, "[3] "},
        {2, 1, ""},
    };
    for (const Case& c : cases)
    {
        // The node is made directly and not put into the tree, which allows an index that the tree
        // would not show.
        CNodeLoop node(m_left, c.index);
        char text[80];
        // The filler makes a missing terminator or an untouched buffer show up as a wrong text.
        std::memset(text, 'x', sizeof text);
        node.GetText(text, c.capacity);
        EXPECT_EQ(c.expected, std::string(text)) << c.index << " in " << c.capacity;
    }
}

TEST_F(EffectsViewTest, TheFirstEffectInALoopShowsTheTipUntilItIsSwitchedOff)
{
    AddTrack(1, "Guitar", -1);
    CRegKey(nullptr, CRegKey::Write, CRegKey::User).SetDword("ShowFxLoopTip", 1);
    ASSERT_NE(nullptr, Open());
    {
        // The insert on a track shows no tip.
        DialogScript none({{"Tip", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        ASSERT_TRUE(Drag(m_right, Effect(), m_left, TrackItem(0)));
        // The count of dialogs the script answered: 0 means that the tip did not appear.
        EXPECT_EQ(0u, none.Done());
    }
    {
        // Kept on: shown again next time.
        DialogScript keep({{"Tip", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        ASSERT_TRUE(Drag(m_right, Effect(), m_left, Loop(0)));
        EXPECT_EQ(1u, keep.Done());
    }
    // The default of 7 is neither of the values expected here, so a missing value cannot pass for
    // one that was stored.
    EXPECT_EQ(1u, CRegKey(nullptr, CRegKey::Read, CRegKey::User).GetDword("ShowFxLoopTip", 7));
    {
        DialogScript clear({{"Tip", [](HWND dialog) {
            ::SendDlgItemMessageA(dialog, IDC_FXLOOPTIP_AGAIN, BM_SETCHECK, BST_UNCHECKED, 0);
            DialogScript::Command(dialog, IDOK);
        }}});
        // This drop lands on an instance already in the loop, so the tip is not tied to an empty
        // loop: it comes for as long as the setting is on.
        ASSERT_TRUE(Drag(m_right, Effect(), m_left, fxviewtest::Children(m_left, Loop(0)).at(0)));
        EXPECT_EQ(1u, clear.Done());
    }
    EXPECT_EQ(0u, CRegKey(nullptr, CRegKey::Read, CRegKey::User).GetDword("ShowFxLoopTip", 7));
    {
        DialogScript never({{"Tip", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        ASSERT_TRUE(Drag(m_right, Effect(), m_left, Loop(1)));
        EXPECT_EQ(0u, never.Done());
    }
    // Two drops went into loop 0 and one into loop 1. The tip only informs, and each effect is
    // inserted whether it is shown or not.
    EXPECT_EQ(2, LoopChain(0)->GetCount());
    EXPECT_EQ(1, LoopChain(1)->GetCount());
}

TEST_F(EffectsViewTest, TheLoopDialogSetsTheFaderPositionAndReturnChannel)
{
    ASSERT_NE(nullptr, Open());
    IFxLoop* loop = nullptr;
    ASSERT_EQ(1, m_frame->m_song->GetFxLoop(0, &loop, nullptr, 0));
    // Starts from the pre-fader setting, so the post-fader choice made in the dialog is a real
    // change.
    loop->SetPostFader(0);
    const int outputs = CAudChannels::GetOutputCount();
    // The last output: with three outputs this is index 2. Where there are several, it tells a
    // stored choice from a plain 0.
    const int chosen = outputs - 1;
    std::vector<std::string> offered;
    const unsigned long changes = ChangeCounter;
    {
        DialogScript script({{"Effects Loop", [&](HWND dialog) {
            HWND combo = ::GetDlgItem(dialog, IDC_FXLOOP_RETURN);
            for (int i = 0; i < static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i)
            {
                char text[200] = "";
                ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                offered.push_back(text);
            }
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
            // A combo box sends no notice when its selection is set by message, so the one a
            // user's choice would cause is sent by hand.
            DialogScript::Command(dialog, IDC_FXLOOP_RETURN, CBN_SELCHANGE);
            ::CheckRadioButton(dialog, IDC_FXLOOP_PRE_FADER, IDC_FXLOOP_POST_FADER, IDC_FXLOOP_POST_FADER);
            DialogScript::Command(dialog, IDOK);
        }}});
        // The command carries no item. It works on the selected one in the tree that has the
        // focus, so both are set first.
        TreeView_SelectItem(m_left, Loop(0));
        ::SetFocus(m_left);
        ::SendMessageA(GetEffectsView()->GetHwnd(), WM_COMMAND, IdTreeOwnerCommand, 0);
        EXPECT_EQ(1u, script.Done());
    }
    std::vector<std::string> outputsShown;
    for (int i = 0; i < outputs; ++i)
        outputsShown.push_back(CAudChannels::GetOutputDescription(i));
    EXPECT_EQ(outputsShown, offered);
    EXPECT_EQ(1, loop->GetPostFader());
    EXPECT_EQ(chosen, loop->GetReturnChannel());
    // The fader position and the return channel are set by one OK, which counts as one change.
    EXPECT_EQ(changes + 1, ChangeCounter);

    // Cancel changes nothing.
    {
        DialogScript script({{"Effects Loop", [](HWND dialog) {
            ::CheckRadioButton(dialog, IDC_FXLOOP_PRE_FADER, IDC_FXLOOP_POST_FADER, IDC_FXLOOP_PRE_FADER);
            // The pre-fader button is chosen before cancelling, so the checks below prove that the
            // choice was dropped and not that there was none.
            DialogScript::Command(dialog, IDCANCEL);
        }}});
        ::SetFocus(m_left);
        ::SendMessageA(GetEffectsView()->GetHwnd(), WM_COMMAND, IdTreeOwnerCommand, 0);
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(1, loop->GetPostFader());
    EXPECT_EQ(changes + 1, ChangeCounter);
}

TEST_F(EffectsViewTest, TrackHintsRefreshTheTrackList)
{
    AddTrack(1, "Guitar", -1);
    // On port 0, so it is in the song but not yet in the list.
    CTrack* midi = AddTrack(2, "Piano", 0);
    ASSERT_NE(nullptr, Open());
    ASSERT_EQ((std::vector<std::string>{"2 : Guitar"}), fxviewtest::Texts(m_left, TrackRoot()));

    // A track that moves onto an audio output shows after the port hint.
    midi->SetPort(-1);
    // Changing the port alone does not touch the tree; the list is refreshed by the hint.
    EXPECT_EQ(1u, fxviewtest::Children(m_left, TrackRoot()).size());
    // The hint's last argument is the track number counted from 0, so 2 is the track shown as "3 :
    // Piano".
    UpdateAllViews(nullptr, HINT_TRACK_PORT, 2);
    EXPECT_EQ((std::vector<std::string>{"2 : Guitar", "3 : Piano"}), fxviewtest::Texts(m_left, TrackRoot()));

    // The removed-track hint comes while the track is still in the song.
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 1);
    // The view has to leave out the track named by the hint. Listing the song's tracks again
    // without regard to it would bring the track back.
    EXPECT_EQ((std::vector<std::string>{"3 : Piano"}), fxviewtest::Texts(m_left, TrackRoot()));
}

// The drag made with the real pointer on the test's X display: the button
// goes down on the effect, the pointer leaves it (the tree starts the drag),
// rests on the track and the button comes up. The view is then pictured.
TEST_F(EffectsViewTest, ARealPointerDragPutsTheEffectOnTheTrack)
{
    char drive[MAX_PATH] = "";
    // The call returns 0 when the variable is not set, and the test is then skipped, as the
    // pointer cannot be moved.
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        GTEST_SKIP() << "no test drive for xdotool here";
    CTrack* track = AddTrack(3, "Vocals", -1);
    ::ShowWindow(m_frame->m_frame, SW_SHOW);
    CEffectsView* view = Open();
    ASSERT_NE(nullptr, view);
    HWND owner = view->GetHwnd();
    ::SendMessageA(m_frame->m_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(owner), 0);
    ::SetForegroundWindow(m_frame->m_frame);
    ::UpdateWindow(m_frame->m_frame);
    // Both points are measured after the view is maximized, because the change of size moves the
    // items. They are in the view's client coordinates, which MoveTo is given together with the
    // view's window.
    const POINT from = Centre(m_right, Effect());
    const POINT onto = Centre(m_left, TrackItem(0));
    // The pointer moves away in two steps with the button held, first 6 and then 20 pixels to the
    // left, because a tree control reports a drag only once the pointer has left the place where
    // the button went down.
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(owner, from.x, from.y) + "mousedown 1 " +
                                 kscape_test::MoveTo(owner, from.x - 6, from.y + 6) +
                                 kscape_test::MoveTo(owner, from.x - 20, from.y + 12)));
    // The pointer's events arrive through the message queue, so the test has to pump messages
    // while it waits.
    if (!PumpUntil([] { return IsTreeDragging() != FALSE; }))
    {
        // The button is released and the capture given up before the test is skipped, so that no
        // held button is carried into the next test.
        kscape_test::Xdo("mouseup 1");
        PumpUntil([] { return ::GetCapture() == nullptr; });
        GTEST_SKIP() << "the pointer did not start a drag on this display";
    }
    // Arrives 4 pixels beside the centre and then moves onto it, so the view gets movement over
    // the target and not just one jump.
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(owner, onto.x + 4, onto.y) +
                                 kscape_test::MoveTo(owner, onto.x, onto.y)));
    // The button is released only after the track is highlighted, which shows that the view has
    // handled the move. A release sent sooner could be taken at an older position.
    EXPECT_TRUE(PumpUntil([&] { return TreeView_GetDropHilight(m_left) == TrackItem(0); }));
    ASSERT_TRUE(kscape_test::Xdo("mouseup 1"));
    EXPECT_TRUE(PumpUntil([] { return !IsTreeDragging(); }));
    IFxChain* chain = InsertChain(track);
    ASSERT_NE(nullptr, chain);
    EXPECT_EQ(1, chain->GetCount());
    EXPECT_EQ((std::vector<std::string>{kEffectName}), fxviewtest::Texts(m_left, TrackItem(0)));
    vlwtest::SaveWindowShot(m_frame->m_frame, L"effects-view");
}

TEST_F(EffectsViewTest, ADoubleClickOrEnterOpensTheInstancesPropertyView)
{
    CTrack* track = AddTrack(1, "Guitar", -1);
    ASSERT_NE(nullptr, Open());
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, Loop(3)));
    ASSERT_TRUE(Drag(m_right, Effect(), m_left, TrackItem(0)));
    // Only opening is recorded here. The link is a local of this test, and TearDown withdraws it.
    EffectPropsLink link = {RecordOpen, nullptr};
    SetEffectPropsLink(&link);
    struct Case
    {
        const char* what;
        HTREEITEM item;
        UINT notice;
        IUnknown* object;
        // Tells whether the instance is in a loop, not which loop: the one in loop 3 is expected
        // to report 1, and the track's insert 0.
        int loop;
    } cases[] = {
        {"double click in a loop", fxviewtest::Children(m_left, Loop(3)).at(0), NM_DBLCLK,
         Objects(LoopChain(3)).at(0), 1},
        {"Enter on a track insert", fxviewtest::Children(m_left, TrackItem(0)).at(0), NM_RETURN,
         Objects(InsertChain(track)).at(0), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_opened.clear();
        // The notice has only the tree, its id and the code, with no item, so the instance to open
        // has to be selected beforehand.
        TreeView_SelectItem(m_left, c.item);
        NMHDR notice = {m_left, EffectsLeftTree, c.notice};
        ::SendMessageA(GetEffectsView()->GetHwnd(), WM_NOTIFY, EffectsLeftTree, reinterpret_cast<LPARAM>(&notice));
        // Exactly one request, checked with ASSERT because the lines below read the first entry.
        ASSERT_EQ(1u, g_opened.size());
        EXPECT_EQ(c.object, g_opened[0].object);
        EXPECT_TRUE(IsEqualCLSID(kAcceptedPlugInClsid, g_opened[0].clsid));
        EXPECT_EQ(kEffectName, g_opened[0].name);
        EXPECT_EQ(c.loop, g_opened[0].loop);
    }
    // The plug-ins of the right tree have no properties.
    g_opened.clear();
    // The effect is selected as in the cases above, so the empty record comes from the right
    // tree's handling and not from a missing selection.
    TreeView_SelectItem(m_right, Effect());
    NMHDR notice = {m_right, EffectsRightTree, NM_DBLCLK};
    ::SendMessageA(GetEffectsView()->GetHwnd(), WM_NOTIFY, EffectsRightTree, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(g_opened.empty());
}
