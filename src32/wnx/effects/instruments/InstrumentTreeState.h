// What the instrument definitions dialog shares with the nodes of its two
// trees while it is open: the trees and their status lines, the instrument
// to show, the icons, and whether a label edit is under way.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

class CInstrument;
class CNameListSet;

// The icons in the order they are loaded.
enum TreeIcon
{
    IconFolderClosed,
    IconFolderOpen,
    IconGenericNode,
    IconInstrument,
    IconPatchList,
    IconPatchListUser,
    IconPatchListItem,
    IconNoteList,
    IconNoteListUser,
    IconNoteListItem,
    IconCtrlList,
    IconCtrlListUser,
    IconCtrlListItem,
    IconRpnList,
    IconRpnListUser,
    IconRpnListItem,
    IconNrpnList,
    IconNrpnListUser,
    IconNrpnListItem,
    IconCount
};

struct InstrumentTreeShared
{
    HWND instrumentsTree;
    HWND namesTree;
    HWND instrumentsStatus;
    HWND namesStatus;
    CInstrument* instrumentToShow;
    HIMAGELIST images;
    int icon[IconCount]; // image indexes, -1 for an icon that did not load
    BOOL labelEditActive;
};

InstrumentTreeShared& InstrumentTree();
int TreeIconIndex(TreeIcon icon);
// The owner of the dialog's boxes: the dialog itself while it is open.
HWND InstrumentTreeOwner();

// The five kinds of name lists, by set; KindOther for a set none of them.
enum NameKind
{
    KindPatch,
    KindNote,
    KindCtrl,
    KindRpn,
    KindNrpn,
    KindOther
};
NameKind KindOfNameSet(const CNameListSet* set);
// The kind's icons: the list, its use by an instrument, one name.
TreeIcon ListIconOf(NameKind kind);
TreeIcon ListUserIconOf(NameKind kind);
TreeIcon ListItemIconOf(NameKind kind);

// Copies text into a tree's text buffer, cut to capacity - 1 characters.
void CopyTreeText(char* buffer, int capacity, const char* text);
// The warning beep of a refused edit.
void RefuseTreeEdit();
