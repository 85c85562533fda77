// The frame menu against the menu the program's design gives (ids, texts,
// keys, order, pop-ups), its keys against the accelerator tables, every
// item's enabled and checked state read back after WM_INITMENUPOPUP, the
// pop-up rule for items with a menu of their own, and the Close item of
// the system menu.
#include "src32/wnx/shell/tests/FrameFixture.h"
#include "src32/wnx/shell/tests/FrameMenuTable.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src32/wnx/edit/tests/undocore/FakeUndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

// One item of the menu as read back from the frame.
struct ReadItem
{
    std::string text; // "" for a separator
    UINT id;          // kSubMenuItem for a pop-up item
    HMENU menu;       // the pop-up holding it
    // Zero-based and counted in the real menu, with the run-time items included. Separators and
    // pop-up items have no command id of their own, so their state can only be asked for by
    // position.
    int position;
};

// Every ampersand goes, so "&File" gives the path part "File", the form in which the table writes
// its pop-ups.
std::string withoutAmpersands(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

// readMenu leaves these items out, so the comparison with the fixed table does not depend on mail,
// recent files or open views. The recent files' range includes 116, while the windows' range ends
// before 550.
bool isRunTimeItem(UINT id)
{
    // Send, the recent files and the MDI windows join while the program
    // runs.
    return id == CMD_FILE_SEND || (id >= 113 && id <= 116) || (id >= CMD_FIRST_MDI_CHILD && id < 550);
}

// Every pop-up's items, by the pop-up's path as the table writes it.
void readMenu(HMENU menu, const std::string& path, std::map<std::string, std::vector<ReadItem>>* out)
{
    // Walks by position and calls itself for each pop-up. The bar's own items land under the empty
    // path, those of a bar pop-up under "File", for example, and deeper ones under both names
    // joined by ">".
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        char text[128] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        // The call overwrites cch with the text's length, so the structure is built anew for each
        // item; a size left from the last item would cut the next text short.
        info.cch = sizeof text;
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        // A submenu handle decides before the id does, because the wID of a pop-up item is no
        // command to compare.
        ReadItem item{text, info.hSubMenu ? kSubMenuItem : info.wID, menu, i};
        // Separators are reduced to an empty text and id 0, the form in which the table gives
        // them, whatever the menu itself reports.
        if (info.fType & MFT_SEPARATOR)
            item = {"", 0, menu, i};
        if (isRunTimeItem(item.id))
            continue;
        (*out)[path].push_back(item);
        if (info.hSubMenu)
            readMenu(info.hSubMenu, (path.empty() ? "" : path + ">") + withoutAmpersands(text), out);
    }
}

std::map<std::string, std::vector<ReadItem>> readFrameMenu(HWND frame)
{
    std::map<std::string, std::vector<ReadItem>> items;
    readMenu(::GetMenu(frame), "", &items);
    return items;
}

// The table's rows by pop-up, in order.
std::map<std::string, std::vector<const FrameMenuRow*>> tableByPopup()
{
    // The rows are pointers into kFrameMenu and not copies. Each list keeps the table's order,
    // which the tests compare index by index with the menu.
    std::map<std::string, std::vector<const FrameMenuRow*>> rows;
    for (const FrameMenuRow& row : kFrameMenu)
        rows[row.popup].push_back(&row);
    return rows;
}

// A key as a menu text names it ("Ctrl+Shift+F2", "Space", "R"), and
// whether an accelerator entry gives exactly that key.
struct NamedKey
{
    // After a successful parse exactly one of virtualKey and character is set, and gives() uses a
    // nonzero virtualKey to tell the two apart.
    BYTE modifiers = 0; // FCONTROL, FSHIFT, FALT
    WORD virtualKey = 0;
    char character = 0; // a plain character instead of a virtual key
};

// Takes the modifiers off the front, then reads what is left as a named key, a function key or a
// single character. "Ctrl+Shift+F2" first sets FCONTROL and FSHIFT, then "F2" gives VK_F1 + 2 - 1.
// On false the key may already hold modifiers and must not be used.
bool parseKey(std::string name, NamedKey* key)
{
    static const struct
    {
        const char* prefix;
        BYTE flag;
    } kModifiers[] = {{"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}};
    // Repeats until a whole pass finds no prefix, so the modifiers may come in any order. The size
    // test keeps a bare prefix from being erased down to an empty key name.
    for (bool more = true; more;)
    {
        more = false;
        for (const auto& m : kModifiers)
            if (name.compare(0, std::strlen(m.prefix), m.prefix) == 0 && name.size() > std::strlen(m.prefix))
            {
                key->modifiers |= m.flag;
                name.erase(0, std::strlen(m.prefix));
                more = true;
            }
    }
    static const struct
    {
        const char* name;
        WORD key;
    } kNames[] = {{"Space", VK_SPACE}, {"Clear", VK_CLEAR}, {"Home", VK_HOME},     {"End", VK_END},
                  {"PgUp", VK_PRIOR},  {"PgDn", VK_NEXT},   {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
                  {"Backspace", VK_BACK}};
    for (const auto& n : kNames)
        if (name == n.name)
            return key->virtualKey = n.key, true;
    // The length test leaves a lone "F" to the single-character case below. Numbers outside 1 to
    // 12 are not taken as function keys.
    if (name.size() >= 2 && name[0] == 'F' && std::atoi(name.c_str() + 1) >= 1 && std::atoi(name.c_str() + 1) <= 12)
        return key->virtualKey = static_cast<WORD>(VK_F1 + std::atoi(name.c_str() + 1) - 1), true;
    if (name.size() == 1)
        return key->character = name[0], true;
    return false;
}

// The modifiers must match exactly: an entry for Ctrl+Shift+F2 does not give Ctrl+F2. The mask
// also removes FVIRTKEY and FNOINVERT, which say nothing about which keys are held.
bool gives(const ACCEL& entry, const NamedKey& key)
{
    const BYTE modifiers = entry.fVirt & (FCONTROL | FSHIFT | FALT);
    const bool virtualEntry = (entry.fVirt & FVIRTKEY) != 0;
    if (key.virtualKey)
        return virtualEntry && entry.key == key.virtualKey && modifiers == key.modifiers;
    // An unmodified character needs a character entry of the same case. For Ctrl and a letter the
    // entry may hold the control character instead: 'Z' is 0x5A, and 0x5A & 0x1F is 0x1A, which is
    // what Ctrl+Z types.
    const char c = key.character;
    if (key.modifiers == 0)
        return !virtualEntry && entry.key == static_cast<BYTE>(c);
    // Ctrl and a letter or digit: the virtual key, or the control character.
    if (key.modifiers == FCONTROL && !virtualEntry && c >= 'A' && c <= 'Z')
        return entry.key == (c & 0x1F);
    // The virtual key codes of letters and digits equal their upper-case ASCII codes, so the
    // character can be compared directly.
    return virtualEntry && entry.key == static_cast<BYTE>(c) && modifiers == key.modifiers;
}

// Collects the command's entries from all three tables, whether or not the message loop would be
// using a table at that moment. A match therefore shows that the key is assigned, not that it
// works in every view.
std::vector<ACCEL> acceleratorsFor(UINT id)
{
    std::vector<ACCEL> found;
    for (const char* table : {"BasicAccelerators", "NonTextAccelerators", "DosViewAccelerators"})
    {
        HACCEL accelerators = ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), table);
        if (!accelerators)
        {
            // A missing table fails the test without ending it, so the remaining tables are still
            // searched.
            ADD_FAILURE() << "no accelerator table " << table;
            continue;
        }
        // With a null destination the call only returns the number of entries; the second call
        // fills the vector sized from it.
        std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableA(accelerators, nullptr, 0)));
        ::CopyAcceleratorTableA(accelerators, entries.data(), static_cast<int>(entries.size()));
        for (const ACCEL& entry : entries)
            if (entry.cmd == id)
                found.push_back(entry);
    }
    return found;
}

// Opens each pop-up as the menu loop does, the bar's first and then the
// ones inside them, and reads every item's state back.
std::map<std::pair<std::string, UINT>, std::pair<bool, bool>> readStates(HWND frame)
{
    // Pop-up items all share kSubMenuItem, so their position is put into the key to keep them
    // apart. Separators of one pop-up overwrite each other under id 0, which does no harm because
    // the tests skip them.
    std::map<std::pair<std::string, UINT>, std::pair<bool, bool>> states; // enabled, checked
    HMENU bar = ::GetMenu(frame);
    for (int position = 0; position < ::GetMenuItemCount(bar); ++position)
    {
        // The low word of lParam is the position in the parent menu and the high word says whether
        // it is the window menu. Two levels are opened here, the bar's pop-ups and those directly
        // inside them.
        HMENU popup = ::GetSubMenu(bar, position);
        ::SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
            if (HMENU inner = ::GetSubMenu(popup, i))
                ::SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(inner), MAKELPARAM(i, FALSE));
    }
    // States are read only after every opening message has been handled, so the result shows the
    // menu as the last opening left it.
    for (const auto& popup : readFrameMenu(frame))
        for (const ReadItem& item : popup.second)
        {
            // For a pop-up item the high byte of this value is its item count. The flags tested
            // below lie in the low byte, so the count cannot disturb them.
            const UINT state = ::GetMenuState(item.menu, static_cast<UINT>(item.position), MF_BYPOSITION);
            states[{popup.first, item.id == kSubMenuItem ? 0xFFFF0000u + item.position : item.id}] = {
                (state & (MF_GRAYED | MF_DISABLED)) == 0, (state & MF_CHECKED) != 0};
        }
    return states;
}

std::pair<std::string, UINT> stateKey(const FrameMenuRow& row, int position)
{
    // Must build the same key as readStates: a pop-up item at position 5 gives 0xFFFF0005. The
    // caller passes the index in the table, which equals the menu position only while no run-time
    // item stands before it in that pop-up.
    return {row.popup, row.id == kSubMenuItem ? 0xFFFF0000u + position : row.id};
}

// Keeps the shell's global state from leaking between tests: the settings and the view-key switch
// are saved and put back, while the enabling function and the playing flag return to fixed values.
class MenuState : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_settings = Settings;
        m_dosViewKeys = DosViewKeys;
        // No song on the clipboard for Extract.
        if (::OpenClipboard(nullptr))
        {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    void TearDown() override
    {
        MenuCommandEnabled = IsCommandEnabled;
        g_bPlaying = 0;
        Settings = m_settings;
        DosViewKeys = m_dosViewKeys;
        FrameFixture::TearDown();
    }
    StartSettings m_settings = {};
    int m_dosViewKeys = 0;
};

TEST_F(MenuState, TheMenuHoldsEveryItemInOrderWithItsIdAndText)
{
    ASSERT_NE(nullptr, ShowFrame());
    auto read = readFrameMenu(m_frame);
    // Each pop-up found is erased from the copy read from the menu, so what remains after the loop
    // is exactly the pop-ups the table does not know.
    for (const auto& popup : tableByPopup())
    {
        SCOPED_TRACE("pop-up \"" + popup.first + "\"");
        auto found = read.find(popup.first);
        ASSERT_NE(read.end(), found) << "the menu has no such pop-up";
        const std::vector<ReadItem>& items = found->second;
        for (size_t i = 0; i < popup.second.size(); ++i)
        {
            const FrameMenuRow& row = *popup.second[i];
            const std::string expected = row.text ? row.text : "";
            SCOPED_TRACE(testing::Message() << "item " << i << " \"" << expected << "\"");
            // This has to end the test, because the next lines index items[i].
            ASSERT_LT(i, items.size()) << "missing";
            EXPECT_EQ(row.id, items[i].id);
            EXPECT_EQ(expected, items[i].text);
        }
        // The loop above ends with the table's rows, so surplus items at the end of a pop-up are
        // reported here.
        for (size_t i = popup.second.size(); i < items.size(); ++i)
            ADD_FAILURE() << "item " << i << " \"" << items[i].text << "\" (" << items[i].id
                          << ") is not in the table";
        read.erase(found);
    }
    for (const auto& extra : read)
        ADD_FAILURE() << "pop-up \"" << extra.first << "\" is not in the table";
}

// The mail system announces itself in WIN.INI ([MAIL] MAPI); only then
// does File offer Send..., right before Exit. Without it (as under Wine
// out of the box) File goes from its separator straight to Exit.
TEST_F(MenuState, FileOffersSendBeforeExitOnlyWhereTheMailSystemIsInstalled)
{
    // The prefix's WIN.INI gets its key back whatever happens.
    struct KeptKey
    {
        // Must stay declared before had: members are initialized in this order, and the call that
        // sets had writes into this buffer. The other way round, the empty initializer would wipe
        // the text just read.
        char value[16] = "";
        bool had = ::GetProfileStringA("MAIL", "MAPI", "", value, sizeof value) > 0;
        // A null value deletes the key, which restores a prefix that had none. A key that was
        // present but empty also counts as absent, since the call then returned 0.
        ~KeptKey() { ::WriteProfileStringA("MAIL", "MAPI", had ? value : nullptr); }
    } kept;
    struct Case
    {
        const char* mapi; // null: no such key
        bool send;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}})
    {
        SCOPED_TRACE(c.mapi ? c.mapi : "no MAPI key");
        ::WriteProfileStringA("MAIL", "MAPI", c.mapi);
        // Every round builds a new frame after the key is written, so each case sees a menu made
        // under its own setting.
        ASSERT_NE(nullptr, ShowFrame());
        HMENU file = ::GetSubMenu(::GetMenu(m_frame), 0);
        // Exit is the last item, so its position is the count less one, and the item before it is
        // either Send or the separator.
        const int exit = ::GetMenuItemCount(file) - 1;
        EXPECT_EQ(static_cast<UINT>(CMD_FILE_EXIT), ::GetMenuItemID(file, exit));
        char text[32] = "";
        // The call returns 0 when the menu holds no such command, so the length doubles as the
        // test for presence.
        EXPECT_EQ(c.send, ::GetMenuStringA(file, CMD_FILE_SEND, text, sizeof text, MF_BYCOMMAND) > 0);
        if (c.send)
        {
            EXPECT_EQ(static_cast<UINT>(CMD_FILE_SEND), ::GetMenuItemID(file, exit - 1));
            EXPECT_STREQ("Sen&d...", text);
        }
        else
        {
            MENUITEMINFOA before = {};
            before.cbSize = sizeof before;
            before.fMask = MIIM_FTYPE;
            ASSERT_TRUE(::GetMenuItemInfoA(file, static_cast<UINT>(exit - 1), TRUE, &before));
            EXPECT_TRUE(before.fType & MFT_SEPARATOR);
        }
        ::DestroyWindow(m_frame);
        Drain();
    }
}

TEST_F(MenuState, EveryKeyAMenuItemNamesRunsThatItemsCommand)
{
    int keys = 0;
    for (const FrameMenuRow& row : kFrameMenu)
    {
        // What follows the tab is the key's name. Separator rows may have a null text, which
        // strchr must not be given.
        const char* tab = row.text ? std::strchr(row.text, '\t') : nullptr;
        if (!tab)
            continue;
        SCOPED_TRACE(row.text);
        NamedKey key;
        ASSERT_TRUE(parseKey(tab + 1, &key)) << "a key name the test does not know";
        bool given = false;
        for (const ACCEL& entry : acceleratorsFor(row.id))
            given = given || gives(entry, key);
        EXPECT_TRUE(given) << "no accelerator gives the key to command " << row.id;
        ++keys;
    }
    // Keeps the test from passing on nothing: if the texts lost their tabs, the loop would skip
    // every row and check no key.
    EXPECT_GT(keys, 30);
}

TEST_F(MenuState, EveryItemIsEnabledAndCheckedAsTheTableSaysWhileStoppedAndWhilePlaying)
{
    ASSERT_NE(nullptr, ShowFrame());
    // The table has a single checked value per row, so the options that could change a check mark
    // are fixed before the states are read.
    Settings.winAutoActivate = 1;
    Settings.toolTips = 1;
    DosViewKeys = 0;
    // Both rounds use the same frame, so the second one also shows that opening a pop-up renews
    // states set earlier.
    for (int playing : {0, 1})
    {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        g_bPlaying = playing;
        auto read = readStates(m_frame);
        for (const auto& popup : tableByPopup())
            for (size_t i = 0; i < popup.second.size(); ++i)
            {
                const FrameMenuRow& row = *popup.second[i];
                // Separators are skipped but still counted in i, which keeps the index in step
                // with the menu position that stateKey needs.
                if (!row.id)
                    continue;
                SCOPED_TRACE(testing::Message() << "pop-up \"" << row.popup << "\", item " << row.text);
                auto found = read.find(stateKey(row, static_cast<int>(i)));
                ASSERT_NE(read.end(), found) << "the menu has no such item";
                EXPECT_EQ(playing ? row.playing : row.stopped, found->second.first);
                EXPECT_EQ(row.checked, found->second.second);
            }
    }
}

TEST_F(MenuState, FollowsTheEnablingAnswerAndGreysAPopupItemOnlyWhenAllItsItemsAreGreyed)
{
    ASSERT_NE(nullptr, ShowFrame());
    // Static because the lambda below captures nothing; the test changes the answers by assigning
    // to this set.
    static std::set<UINT> greyed;
    MenuCommandEnabled = [](UINT id) { return greyed.count(id) ? 0 : 1; };

    // The frame's own items follow the answer at every opening, the
    // pop-up items by the items inside them.
    greyed = {CMD_FILE_SAVE, CMD_UNSOLO, CMD_PLAY, CMD_TEMPO_RATIO_1, CMD_TEMPO_RATIO_2, CMD_TEMPO_RATIO_3};
    auto read = readStates(m_frame);
    for (const auto& popup : tableByPopup())
        for (size_t i = 0; i < popup.second.size(); ++i)
        {
            const FrameMenuRow& row = *popup.second[i];
            // Rows with an empty pop-up name are the bar's own items, which this test does not
            // examine.
            if (!row.id || !*row.popup)
                continue;
            // Tempo Ratio is the one pop-up whose items are all in the greyed set. Any other keeps
            // at least one enabled item, so it must stay enabled.
            const bool enabled = row.id == kSubMenuItem ? std::string(row.text) != "&Tempo Ratio"
                                                        : greyed.count(row.id) == 0;
            EXPECT_EQ(enabled, read[stateKey(row, static_cast<int>(i))].first) << row.text;
        }
    EXPECT_FALSE((read[{"Track", CMD_SOLO}].second)); // no solo is on
    greyed.clear();
    read = readStates(m_frame);
    EXPECT_TRUE((read[{"File", CMD_FILE_SAVE}].first));
    // Solo's check mark appears once the set is empty and Unsolo is enabled again, so the mark
    // follows the answer given for Unsolo.
    EXPECT_TRUE((read[{"Track", CMD_SOLO}].second));

    // A pop-up item inside a pop-up, one level deep.
    HMENU menu = ::CreatePopupMenu();
    HMENU audio = ::CreatePopupMenu();
    // Attached below as an item of audio, which in turn belongs to menu, so the single DestroyMenu
    // at the end frees all three.
    HMENU deeper = ::CreatePopupMenu();
    ::AppendMenuA(deeper, MF_STRING, 9003, "deeper");
    ::AppendMenuA(audio, MF_STRING, 9001, "one");
    ::AppendMenuA(audio, MF_STRING, 9002, "two");
    ::AppendMenuA(audio, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), "deeper");
    ::AppendMenuA(menu, MF_STRING, 9000, "plain");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(audio), "Audio");
    struct Case
    {
        std::set<UINT> greyed;
        bool plain, audio;
    };
    // The cases run on one menu without a reset. The third greys Audio although 9003 is still
    // enabled; the fourth frees 9001 and must enable Audio again.
    const Case cases[] = {
        {{}, true, true},
        {{9000, 9001}, false, true},
        {{9001, 9002}, true, false}, // the deeper item does not count
        {{9002}, true, true},
    };
    for (const Case& c : cases)
    {
        greyed = c.greyed;
        const UINT separator = ::GetMenuState(menu, 1, MF_BYPOSITION);
        EnableMenuCommands(menu);
        EXPECT_EQ(c.plain, !(::GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED));
        EXPECT_EQ(separator, ::GetMenuState(menu, 1, MF_BYPOSITION)); // left alone
        EXPECT_EQ(c.audio, !(::GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED));
    }
    ::DestroyMenu(menu);
}

// The Edit pop-up names the actions Undo and Redo would take and enables
// them, and History, by the undo history.
TEST_F(MenuState, TheEditPopupNamesTheUndoAndRedoStepsAndEnablesThem)
{
    ASSERT_NE(nullptr, ShowFrame());
    HMENU edit = ::GetSubMenu(::GetMenu(m_frame), 1);
    auto open = [&] {
        ::SendMessageA(m_frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
    };
    auto text = [&](UINT id) {
        char buffer[64] = "";
        ::GetMenuStringA(edit, id, buffer, sizeof buffer, MF_BYCOMMAND);
        return std::string(buffer);
    };
    // For a missing item GetMenuState returns -1, which has every bit set, so an absent command
    // reads as not enabled.
    auto enabled = [&](UINT id) { return !(::GetMenuState(edit, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)); };
    // The fake actions keep this log's address, so the history is cleared at the end of the test
    // while the log still exists.
    FakeLog log;
    ClearUndoHistory();
    open();
    // With nothing to undo the verb keeps its blank before the tab, and the key stays in the text.
    EXPECT_EQ("Undo \tCtrl+Z", text(CMD_UNDO));
    EXPECT_EQ("Redo \tCtrl+A", text(CMD_REDO));
    EXPECT_FALSE(enabled(CMD_UNDO));
    EXPECT_FALSE(enabled(CMD_REDO));
    EXPECT_FALSE(enabled(CMD_HISTORY));

    ASSERT_TRUE(AddUndoAction(new FakeUndoAction(&log, "Cut")));
    ASSERT_TRUE(AddUndoAction(new FakeUndoAction(&log, "Paste")));
    // Undoing Paste leaves the history between the two actions, so Undo must now name Cut and Redo
    // must name Paste.
    ASSERT_TRUE(UndoOneStep());
    open();
    EXPECT_EQ("Undo Cut\tCtrl+Z", text(CMD_UNDO));
    EXPECT_EQ("Redo Paste\tCtrl+A", text(CMD_REDO));
    EXPECT_TRUE(enabled(CMD_UNDO));
    EXPECT_TRUE(enabled(CMD_REDO));
    EXPECT_TRUE(enabled(CMD_HISTORY));

    // The Undo command takes the step.
    ::SendMessageA(m_frame, WM_COMMAND, CMD_UNDO, 0);
    // Two actions were added and one was undone above; the command undoes the other, which brings
    // the position from 1 to 0. Undo is then greyed, but History stays enabled because both steps
    // can still be redone.
    EXPECT_EQ(0, GetUndoPosition());
    open();
    EXPECT_FALSE(enabled(CMD_UNDO));
    EXPECT_TRUE(enabled(CMD_HISTORY));
    ClearUndoHistory();
}

TEST_F(MenuState, TheSystemMenuGreysCloseWhilePlaying)
{
    ASSERT_NE(nullptr, ShowFrame());
    // With FALSE the call returns the window's own copy of the system menu, the one whose state
    // the frame changes.
    HMENU system = ::GetSystemMenu(m_frame, FALSE);
    ASSERT_NE(nullptr, system);
    // Playing comes first so that the second round has a greyed Close to enable again. Starting
    // with the stopped state would not show that the grey is ever taken back.
    for (int playing : {1, 0})
    {
        g_bPlaying = playing;
        ::SendMessageA(m_frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
        EXPECT_EQ(playing != 0, (::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0);
    }
}

} // namespace
