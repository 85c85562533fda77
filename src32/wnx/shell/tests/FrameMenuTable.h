// The frame's menu as the program's design gives it, written out item by
// item: each pop-up's items in order with their ids, texts and keys, and
// whether each is enabled, while stopped and while playing, in a frame
// with no song and no view type registered (every item whose work is not
// part of the program yet is greyed). Run-time items (Send, the recent
// files, the MDI windows) are not here.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// One expected menu item, found by its pop-up and its place among the rows of that pop-up. Order
// therefore matters: separators share a null text and id 0, and nothing but their position tells
// them apart. The text keeps its '&' and the key after the tab, while popup drops the '&'. The
// bar's "T&ools" is thus the parent of rows marked "Tools", and "&Utilities" under "File" is the
// parent of rows marked "File>Utilities". Changing the text of a pop-up item means changing popup
// in the rows below it as well. An empty popup stands for the bar itself.
struct FrameMenuRow
{
    // The pop-up holding the item: its texts without '&', from the bar
    // down, joined by '>'.
    const char* popup;
    // The item's text; null for a separator.
    const char* text;
    // The command; 0 for a separator, kSubMenuItem for a pop-up item.
    UINT id;
    // Whether the item is enabled in each of the two states. "&New..." has true, false: open while
    // stopped, greyed while playing. An item that lacks something in both states, such as "&Info"
    // without a song, has false twice, and separators are written the same way. A pop-up item
    // greyed in a state has its own items greyed in that state too: "&Utilities" is false while
    // playing, and so are the three rows of "File>Utilities". Keep the two in step when a row
    // changes. A row that ends after these two values leaves checked at its default, false.
    bool stopped, playing;
    // Ticked (the view options on as the tests set them).
    bool checked = false;
};

// The id in the rows that open a further menu and so send no command. Win32's GetMenuItemID gives
// the same value, all bits set, for an item that opens a submenu, so a row's id can be compared
// with its result directly. It cannot collide with a command, because WM_COMMAND carries the id in
// a 16-bit word; the highest command in the table is 874. Being const at namespace scope, it has
// internal linkage, and several test sources can include this header without a clash at link time.
const UINT kSubMenuItem = 0xFFFFFFFF;

// clang-format off
inline const FrameMenuRow kFrameMenu[] = {
    // The bar's own items always open.
    {"", "&File", kSubMenuItem, true, true},
    {"", "&Edit", kSubMenuItem, true, true},
    {"", "&View", kSubMenuItem, true, true},
    {"", "&Insert", kSubMenuItem, true, true},
    {"", "&Realtime", kSubMenuItem, true, true},
    {"", "&GoTo", kSubMenuItem, true, true},
    {"", "&Track", kSubMenuItem, true, true},
    {"", "T&ools", kSubMenuItem, true, true},
    {"", "&Settings", kSubMenuItem, true, true},
    {"", "&Window", kSubMenuItem, true, true},
    {"", "&Help", kSubMenuItem, true, true},

    {"File", "&New...", 102, true, false},
    {"File", "&Open...", 103, true, false},
    {"File", "&Save", 104, true, false},
    {"File", "Save &As...", 105, true, false},
    {"File", nullptr, 0, false, false},
    {"File", "&Merge...", 106, true, false},
    {"File", "&Extract...", 107, false, false}, // no song on the clipboard
    {"File", "&Info", 117, false, false},
    {"File", nullptr, 0, false, false},
    {"File", "Print Pre&view", 108, false, false},
    {"File", "&Print...", 109, false, false},
    {"File", "P&rint Setup...", 110, true, true},
    {"File", nullptr, 0, false, false},
    {"File", "&Utilities", kSubMenuItem, true, false},
    {"File", "Sound&Fonts...", 122, false, false},
    {"File", "Mixdo&wn Audio...", 123, false, false},
    {"File", nullptr, 0, false, false},
    {"File", "E&xit\tAlt+F4", 111, true, false},
    {"File>Utilities", "&Compact Audio Data...", 118, true, false},
    {"File>Utilities", "Clean Audio &Disk...", 119, true, false},
    {"File>Utilities", "&Export Audio...", 120, false, false}, // no audio selected

    {"Edit", "Undo\tCtrl+Z", 251, false, false},
    {"Edit", "Redo\tCtrl+A", 252, false, false},
    {"Edit", "Histor&y...", 253, false, false},
    {"Edit", nullptr, 0, false, false},
    {"Edit", "Cu&t...\tCtrl+X", 255, true, true},
    {"Edit", "&Copy...\tCtrl+C", 254, false, false},
    {"Edit", "&Paste...\tCtrl+V", 256, false, false},
    {"Edit", "&Delete...", 270, true, true},
    {"Edit", nullptr, 0, false, false},
    {"Edit", "&Select", kSubMenuItem, true, true},
    {"Edit", nullptr, 0, false, false},
    {"Edit", "&Quantize...", 258, false, false},
    {"Edit", "Lengt&h...", 260, false, false},
    {"Edit", "&Slide...", 261, false, false},
    {"Edit", "Tra&nspose...", 263, false, false},
    {"Edit", "Create C&lips", 271, false, false},
    {"Edit", nullptr, 0, false, false},
    {"Edit", "&Audio", kSubMenuItem, false, false},
    {"Edit>Select", "By &Time...\tShift+F9", 172, true, true},
    {"Edit>Select", "By &Filter\tShift+Clear", 180, false, false}, // nothing selected,
    {"Edit>Select", nullptr, 0, false, false},
    {"Edit>Select", "&From = Now\tF9", 174, true, true},
    {"Edit>Select", "T&hru = Now\tF10", 175, true, true},
    {"Edit>Select", "F&rom = Start\tCtrl+F9", 176, true, true},
    {"Edit>Select", "Thru = &End\tCtrl+F10", 177, true, true},
    {"Edit>Select", nullptr, 0, false, false},
    {"Edit>Select", "&All\tCtrl+Clear", 178, true, true},
    {"Edit>Select", "&None\tClear", 179, true, true},
    {"Edit>Audio", "&Reverse", 221, false, false},
    {"Edit>Audio", "3dB &Louder", 223, false, false},
    {"Edit>Audio", "3dB &Quieter", 224, false, false},
    {"Edit>Audio", "Graphic &EQ...", 228, false, false},
    {"Edit>Audio", "C&ombine...", 232, false, false},

    {"View", "&New", kSubMenuItem, false, false},
    {"View", "&Options", kSubMenuItem, true, true},
    {"View", nullptr, 0, false, false},
    {"View", "&Tempo", 306, false, false},
    {"View", "&Meter/Key", 307, false, false},
    {"View", "Mar&kers", 308, false, false},
    {"View", "Audio M&eters", 322, false, false},
    {"View", "MIDI Activit&y", 323, true, true},
    {"View", nullptr, 0, false, false},
    {"View", "&Layouts...", 325, true, true},
    {"View>New", "&Event List", 302, false, false},
    {"View>New", "&Piano Roll", 303, false, false},
    {"View>New", "&Staff", 304, false, false},
    {"View>New", "&Lyrics", 314, false, false},
    {"View>New", "&Audio", 321, false, false},
    {"View>New", "Pa&nel", 324, false, false},
    {"View>Options", "&Auto Activate", 315, true, true, true},
    {"View>Options", "&DOS F6 View Keys", 316, true, true, false},
    {"View>Options", "&Colors...", 414, true, false},
    {"View>Options", "&ToolTips", 417, true, true, true},

    {"Insert", "&Bank/Patch Change...", 351, true, false},
    {"Insert", "&Wave File...", 352, true, false},
    {"Insert", "&Tempo Change...", 353, true, false},
    {"Insert", "&Meter/Key Change...", 354, true, false},
    {"Insert", "Series of &Controllers...", 355, true, true},
    {"Insert", "&Series of Tempos...", 356, true, false},
    {"Insert", "Ma&rker...\tF11", 357, true, true},

    // Without a song, nothing to loop, shuttle, cache or scale.
    {"Realtime", "&Play\tSpace", 151, true, true},
    {"Realtime", "&Record\tR", 152, true, true},
    {"Realtime", "Re&wind\tW", 153, true, true},
    {"Realtime", "&Step Record...\tShift+F3", 154, true, false},
    {"Realtime", "Record &Mode...", 155, true, false},
    {"Realtime", nullptr, 0, false, false},
    {"Realtime", "Reject &Loop Take\tCtrl+Space", 156, false, false},
    {"Realtime", "&Auto Shuttle...", 157, false, false},
    {"Realtime", nullptr, 0, false, false},
    {"Realtime", "&Update Patch Cache\tCtrl+U", 158, false, false},
    {"Realtime", "Pa&nic", 159, true, true},
    {"Realtime", "On-screen &Keyboard\tCtrl+K", 160, true, true},
    {"Realtime", nullptr, 0, false, false},
    {"Realtime", "&Tempo Ratio", kSubMenuItem, false, false},
    {"Realtime>Tempo Ratio", "&1\tCtrl+1", 161, false, false},
    {"Realtime>Tempo Ratio", "&2\tCtrl+2", 162, false, false},
    {"Realtime>Tempo Ratio", "&3\tCtrl+3", 163, false, false},

    {"GoTo", "&Time...\tF5", 201, true, false},
    {"GoTo", "&From\tF7", 202, true, true},
    {"GoTo", "T&hru\tF8", 203, true, true},
    {"GoTo", "&Beginning\tCtrl+Home", 204, true, true},
    {"GoTo", "&End\tCtrl+End", 205, true, true},
    {"GoTo", "&Previous Measure\tCtrl+PgUp", 206, true, true},
    {"GoTo", "&Next Measure\tCtrl+PgDn", 207, true, true},
    {"GoTo", nullptr, 0, false, false},
    {"GoTo", "&Search...", 208, true, false},
    {"GoTo", "Search Ne&xt\tF3", 209, true, false},

    {"Track", "&Property", kSubMenuItem, false, false},
    {"Track", "&Clone...", 385, false, false},
    {"Track", "&Kill", 386, false, false},
    {"Track", "&Wipe", 387, false, false},
    {"Track", nullptr, 0, false, false},
    {"Track", "&Solo\t/", 389, true, true},
    {"Track", "&Un-Solo\t\\", 390, false, false},
    {"Track>Property", "&Name...", 371, false, false},
    {"Track>Property", "&Status", 372, false, false},
    {"Track>Property", "&Archive", 373, false, false},
    {"Track>Property", "&Time+...", 375, false, false},
    {"Track>Property", "&Key+...", 376, false, false},
    {"Track>Property", "&Vel+...", 377, false, false},
    {"Track>Property", "P&ort...", 379, false, false},
    {"Track>Property", "&Channel...", 380, false, false},
    {"Track>Property", "&Bank...", 381, false, false},
    {"Track>Property", "Patc&h...", 382, false, false},
    {"Track>Property", "Volu&me...", 383, false, false},
    {"Track>Property", "&Pan...", 384, false, false},

    // The registered tools replace it.
    {"Tools", "(no tools)", 551, false, false},

    {"Settings", "&Metronome...", 402, true, false},
    {"Settings", "Channel Filte&r...", 404, true, false},
    {"Settings", "MIDI &Echo...", 405, true, true},
    {"Settings", "MIDI &Output...", 406, true, false},
    {"Settings", "&Type Filter...", 407, true, false},
    {"Settings", nullptr, 0, false, false},
    {"Settings", "MIDI &Devices...", 411, true, false},
    {"Settings", "Initiali&zation File...", 413, true, false},
    {"Settings", "&Audio Options...", 415, true, false},
    {"Settings", "&Instruments...", 416, true, true},
    {"Settings", "Dra&g && Drop Options...", 874, true, true},

    {"Window", "Tile in &Rows", 481, true, true},
    {"Window", "Tile in Co&lumns", 482, true, true},
    {"Window", "&Cascade", 483, true, true},
    {"Window", "Cl&ose All", 484, true, true},
    {"Window", "Arrange &Icons", 485, true, true},
    {"Window", "&Minimize All", 486, true, true},

    {"Help", "&Help Topics", 452, true, true},
    {"Help", "View &README.RTF", 454, true, true},
    {"Help", "&Search for Help on...", 456, true, true},
    {"Help", "How to &Upgrade", 459, true, true},
    {"Help", "&Web Site", 460, true, true},
    {"Help", "&Tip of the Day...", 462, true, true},
    {"Help", "&Quick Start...", 464, true, true},
    {"Help", nullptr, 0, false, false},
    {"Help", "&About Norvanta Zelta Brix...", 112, true, true},
};
// clang-format on
