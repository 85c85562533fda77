/*
 * Makes the main window's buttons from one table and paints them from shared face bitmaps plus a
 * glyph per button. CreateButtons loads the bitmaps and fills in the table's handles,
 * DrawButtonFace composes a button from them, and OnDrawButton turns the owner-draw state into
 * such a call. The bitmaps stay loaded until DestroyButtonBitmaps, after which DrawButtonFace
 * finds no window and draws nothing.
 */
#include "playlist/app/window/Buttons.h"

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"

// The id serves both as the control's id and as its glyph's bitmap resource. Buttons 40 wide stand
// 39 apart, so neighbours share a one-pixel edge; the last ends at 240.
SrkButton g_buttons[6] = {
    {nullptr, IDB_PREVIOUS, 5, 30, 40, 14, nullptr, 42},
    {nullptr, IDB_NEXT, 44, 30, 40, 14, nullptr, 43},
    {nullptr, IDB_PLAY, 83, 30, 40, 14, nullptr, 44},
    {nullptr, IDB_STOP, 122, 30, 40, 14, nullptr, 45},
    {nullptr, IDB_INSERT, 161, 30, 40, 14, nullptr, 46},
    {nullptr, IDB_DELETE, 200, 30, 40, 14, nullptr, 47},
};

namespace {

HBITMAP s_faceDown = nullptr, s_faceUp = nullptr;
bool s_sixteen = false;

SrkButton* Find(int id)
{
    for (SrkButton& b : g_buttons)
        if (b.id == id)
            return &b;
    return nullptr;
}

} // namespace

bool UsesSixteenColourFaces()
{
    return s_sixteen;
}

bool CreateButtons(HWND main)
{
    HDC memory = ::CreateCompatibleDC(nullptr);
    // NUMCOLORS is -1 on screens deeper than 8 bits, so those take the ordinary faces.
    s_sixteen = ::GetDeviceCaps(memory, NUMCOLORS) == 16;
    ::DeleteDC(memory);
    s_faceDown = ::LoadBitmapA(g_srk.instance, MAKEINTRESOURCEA(s_sixteen ? IDB_FACE_DOWN16 : IDB_FACE_DOWN));
    s_faceUp = ::LoadBitmapA(g_srk.instance, MAKEINTRESOURCEA(s_sixteen ? IDB_FACE_UP16 : IDB_FACE_UP));
    for (SrkButton& b : g_buttons)
    {
        b.glyph = ::LoadBitmapA(g_srk.instance, MAKEINTRESOURCEA(b.id));
        b.window = ::CreateWindowA("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.x, b.y, b.width, b.height,
                                   main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), g_srk.instance, nullptr);
        // A missing glyph is tolerated, as drawing skips it, but a missing window ends the
        // start-up; what was loaded by then is freed through OnDestroy.
        if (!b.window)
            return false;
    }
    return true;
}

void DestroyButtonBitmaps()
{
    for (SrkButton& b : g_buttons)
    {
        if (b.glyph)
            ::DeleteObject(b.glyph);
        b.glyph = nullptr;
        b.window = nullptr;
    }
    if (s_faceDown)
        ::DeleteObject(s_faceDown);
    if (s_faceUp)
        ::DeleteObject(s_faceUp);
    s_faceDown = s_faceUp = nullptr;
}

BOOL DrawButtonFace(HWND main, int id, bool down, bool disabled, HDC dc)
{
    SrkButton* b = Find(id);
    if (!b || !b->window)
        return FALSE;
    const BOOL enabled = ::IsWindowEnabled(b->window);
    // A disabled button asked for in its normal look is left alone, so a late redraw cannot make
    // it look usable.
    if (!enabled && !disabled)
        return FALSE;
    HDC own = dc ? nullptr : ::GetDC(b->window);
    HDC target = dc ? dc : own;
    HDC source = ::CreateCompatibleDC(target);
    // The DC's original bitmap is kept to go back before DeleteDC: a bitmap still selected into a
    // DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(source, down ? s_faceDown : s_faceUp);
    ::BitBlt(target, 0, 0, b->width, b->height, source, 0, 0, SRCCOPY);
    if (b->glyph)
    {
        // The glyph's black pixels form its shape: a white copy one pixel
        // right and down, then the glyph itself in black or gray.
        ::SelectObject(source, b->glyph);
        const int at = down ? 1 : 0;
        // Blitting a monochrome glyph maps its 0 bits to the text colour and its 1 bits to the
        // background colour, so these two keep black as black whatever the caller's DC had set.
        COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
        COLORREF oldBack = ::SetBkColor(target, RGB(255, 255, 255));
        HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        HBRUSH ink = ::CreateSolidBrush(disabled ? RGB(128, 128, 128) : RGB(0, 0, 0));
        // ROP 0x00B8074A: where the source is black the brush is drawn,
        // elsewhere the destination stays.
        const DWORD kBrushWhereBlack = 0x00B8074A;
        HGDIOBJ oldBrush = ::SelectObject(target, white);
        ::BitBlt(target, at + 1, at + 1, 40, 12, source, 0, 0, kBrushWhereBlack);
        ::SelectObject(target, ink);
        ::BitBlt(target, at, at, 40, 12, source, 0, 0, kBrushWhereBlack);
        ::SelectObject(target, oldBrush);
        ::DeleteObject(ink);
        ::SetTextColor(target, oldText);
        ::SetBkColor(target, oldBack);
    }
    ::SelectObject(source, old);
    ::DeleteDC(source);
    if (own)
        ::ReleaseDC(b->window, own);
    return enabled;
}

void OnDrawButton(HWND main, const DRAWITEMSTRUCT* item)
{
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const bool playing = g_srk.playlist && g_srk.playlist->m_bPlaying;
    const int id = static_cast<int>(item->CtlID);
    if (item->itemAction == ODA_DRAWENTIRE)
    {
        DrawButtonFace(main, id, !disabled && id == IDB_PLAY && playing, disabled, item->hDC);
        return;
    }
    // Releasing Play draws nothing here, so it keeps its pressed look until another call redraws
    // it; focus changes draw nothing either.
    if (item->itemAction == ODA_SELECT)
    {
        if (disabled)
            DrawButtonFace(main, id, false, true, item->hDC);
        else if (item->itemState & ODS_SELECTED)
            DrawButtonFace(main, id, true, false, item->hDC);
        else if (id != IDB_PLAY)
            DrawButtonFace(main, id, false, false, item->hDC);
        return;
    }
}
