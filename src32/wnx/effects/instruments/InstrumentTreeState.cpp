/*
 * Keeps the one state block shared by the dialog and its tree nodes, and works out icons and name
 * kinds for them. It starts without handles and with every icon at -1, which is also what
 * TreeIconIndex gives for a value outside the table.
 */
#include "src32/wnx/effects/instruments/InstrumentTreeState.h"

#include <cstring>

#include "seqeng/model/instruments/InstrumentGlobals.h"

namespace {

InstrumentTreeShared g_shared = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0};

} // namespace

InstrumentTreeShared& InstrumentTree()
{
    return g_shared;
}

int TreeIconIndex(TreeIcon icon)
{
    return icon >= 0 && icon < IconCount ? g_shared.icon[icon] : -1;
}

HWND InstrumentTreeOwner()
{
    return g_shared.instrumentsTree ? ::GetParent(g_shared.instrumentsTree) : nullptr;
}

NameKind KindOfNameSet(const CNameListSet* set)
{
    if (!set)
        return KindOther;
    if (set == SeqGetThePatchNames())
        return KindPatch;
    if (set == SeqGetTheNoteNames())
        return KindNote;
    if (set == SeqGetTheCtrlNames())
        return KindCtrl;
    if (set == SeqGetTheRpnNames())
        return KindRpn;
    if (set == SeqGetTheNrpnNames())
        return KindNrpn;
    return KindOther;
}

namespace {

TreeIcon kindIcon(NameKind kind, int offset)
{
    // Each kind has three icons in a row: list, use, item. KindCtrl is 2, so its list icon is 4 +
    // 3 * 2 = 10, IconCtrlList. KindOther borrows the patch icons.
    const int first = kind == KindOther ? IconPatchList : IconPatchList + 3 * static_cast<int>(kind);
    return static_cast<TreeIcon>(first + offset);
}

} // namespace

TreeIcon ListIconOf(NameKind kind)
{
    return kindIcon(kind, 0);
}

TreeIcon ListUserIconOf(NameKind kind)
{
    return kindIcon(kind, 1);
}

TreeIcon ListItemIconOf(NameKind kind)
{
    return kindIcon(kind, 2);
}

void CopyTreeText(char* buffer, int capacity, const char* text)
{
    if (!buffer || capacity <= 0)
        return;
    // strncpy writes no terminator when it cuts the text, so the last byte is set by hand.
    std::strncpy(buffer, text ? text : "", static_cast<size_t>(capacity) - 1);
    buffer[capacity - 1] = '\0';
}

void RefuseTreeEdit()
{
    ::MessageBeep(MB_ICONWARNING);
}
