/*
 * Deletes the note or mark under the pointer, on a click and along a drag with the left button
 * held. The press handler adds the button flag and hands over to the move handler, so both take
 * one path: hit test, position display, recorded removal, new layout.
 */
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

void CStaffToolErase::OnMouseDown(HWND pane, int, int x, int y, UINT keys)
{
    OnMouseMove(pane, x, y, keys | MK_LBUTTON);
}

void CStaffToolErase::OnMouseMove(HWND pane, int x, int y, UINT keys)
{
    SetCursor();
    CStaffView* view = StaffViewOfPane(pane);
    if (!view)
        return;
    StaffHit hit;
    const int kind = view->HitTest(x, y, true, false, false, hit);
    const bool element = kind == HitLyric || kind == HitChord || kind == HitExpression || kind == HitHairpin ||
                         kind == HitPedal;
    view->ShowPosition(hit, kind == HitNote || kind == HitTiedNote || kind == HitStaff);
    // A tied note shows its position like other notes but is not removed.
    if ((kind != HitNote && !element) || !(keys & MK_LBUTTON))
        return;
    if (!CRemoveEvent::DoAndRecord(hit.note.stream, hit.note.index, nullptr))
    {
        ErrorBoxId(StaffOutOfMemoryStringId);
        view->CloseView();
        return;
    }
    // The page follows the song at once, so that the next move does not
    // find the removed element.
    view->Relayout();
}
