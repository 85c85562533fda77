/*
 * Erases the note under the pointer on a press and on each move with the left button down, reading
 * the button from the message's key flags.
 */
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

void CNoteToolErase::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    if (CNoteView* view = GetNoteViewFromWindow(window))
        view->EraseNoteAt(window, x, y);
}

void CNoteToolErase::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    SetCursor();
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    view->ShowNoteReadout(view->XToTick(x), view->YToKey(y), false);
    if (keys & MK_LBUTTON)
        view->EraseNoteAt(window, x, y);
}
