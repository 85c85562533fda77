/*
 * Erases notes from press to release, with the mouse capture marking the drag: the press takes it,
 * moves erase only while this window holds it, and a release or cancel gives it back. Without it,
 * moves just update the read-out.
 */
#include "src32/wnx/views/pianoroll/NoteTools.h"

#include "src32/wnx/views/pianoroll/NoteView.h"

void CNoteToolErase::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    SetCursor();
    ::SetCapture(window);
    if (CNoteView* view = GetNoteViewFromWindow(window))
        view->EraseNoteAt(window, x, y);
}

void CNoteToolErase::OnMouseMove(HWND window, int x, int y, UINT)
{
    SetCursor();
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    view->ShowNoteReadout(view->XToTick(x), view->YToKey(y), false);
    if (::GetCapture() == window)
        view->EraseNoteAt(window, x, y);
}

void CNoteToolErase::OnMouseUp(HWND window, int, int, UINT)
{
    if (::GetCapture() == window)
        ::ReleaseCapture();
}

void CNoteToolErase::OnCancelMode(HWND window)
{
    if (::GetCapture() == window)
        ::ReleaseCapture();
}
