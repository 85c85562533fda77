/*
 * Turns a shared picture's packed DIB into a GDI bitmap and copies that bitmap to a device context
 * plain, stretched, tiled or with its key colour left out. InstallPanelBitmapDrawing hands
 * CSharedBitmap the functions that make and free the bitmap, so pictures have real GDI handles
 * only once it has run. Transparent drawing goes through one map of prepared mask and picture
 * pairs, keyed by the source bitmap's handle. Freeing a bitmap first drops its pairs from that
 * map. The map has no lock, so drawing and freeing must stay on one thread.
 */
#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The image keeps its handle as a void pointer. The cast holds only for handles that came from
// makeBitmap, since without a maker the pointer is a mere mark.
HBITMAP handleOf(const CSharedBitmap& picture)
{
    return static_cast<HBITMAP>(picture.GetImp()->bitmap);
}

// Selects the halftone palette while it lives.
class PaletteScope
{
public:
    explicit PaletteScope(HDC dc) : m_dc(dc)
    {
        if (HalftonePalette)
        {
            // TRUE selects it as a background palette, so realizing it maps to colours the system
            // palette already has where it can.
            m_old = ::SelectPalette(dc, HalftonePalette, TRUE);
            ::RealizePalette(dc);
        }
    }
    ~PaletteScope()
    {
        // Without a halftone palette m_old stays null and the device context is left as it was.
        if (m_old)
            ::SelectPalette(m_dc, m_old, TRUE);
    }

private:
    HDC m_dc;
    HPALETTE m_old = nullptr;
};

void* makeBitmap(const uint8_t* dib, size_t size, int* width, int* height)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // The size field must cover the 40-byte header that is read here and must lie within the data.
    // A 12-byte core header is therefore refused, although DibColorCount can count its entries.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size)
        return nullptr;
    const int colours = DibColorCount(dib, size);
    // The pixels follow the header and the colour table of 4-byte entries: a 40-byte header with
    // 256 colours puts them at 40 + 256 * 4 = 1064.
    const size_t offset = header->biSize + static_cast<size_t>(colours) * 4;
    if (offset > size)
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = nullptr;
    {
        // The palette must be selected while the bitmap is made, because the DIB's colours are
        // matched through it on a palette display. The inner block puts the old palette back
        // before the screen's context is released.
        PaletteScope palette(screen);
        bitmap = ::CreateDIBitmap(screen, header, CBM_INIT, dib + offset, reinterpret_cast<const BITMAPINFO*>(dib),
                                  DIB_RGB_COLORS);
    }
    ::ReleaseDC(nullptr, screen);
    if (!bitmap)
        return nullptr;
    // The size is read back from the bitmap because a top-down DIB has a negative height in its
    // header, while bmHeight is positive.
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    *width = info.bmWidth;
    *height = info.bmHeight;
    return bitmap;
}

void forgetPrepared(HBITMAP source);

void freeBitmap(void* bitmap)
{
    // The prepared entries must go before the handle does: GDI may give the same handle value to a
    // later bitmap, which would then be drawn with this picture's mask.
    forgetPrepared(static_cast<HBITMAP>(bitmap));
    ::DeleteObject(static_cast<HBITMAP>(bitmap));
}

// A bitmap resource is a packed DIB already.
int loadFace(const char* name, CSharedBitmap* face)
{
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (!found)
        return 0;
    HGLOBAL loaded = ::LoadResource(module, found);
    // Resource memory belongs to the module and is not freed here; SetDib gets a copy in a vector.
    const auto* bytes = static_cast<const uint8_t*>(loaded ? ::LockResource(loaded) : nullptr);
    const DWORD size = ::SizeofResource(module, found);
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return 0;
    return face->SetDib(std::vector<uint8_t>(bytes, bytes + size));
}

// The size to draw at (kOwnSize: the picture's own); false when there is
// nothing to draw.
bool drawableSize(const CSharedBitmap& picture, int* width, int* height)
{
    // Sizes are replaced in the caller's variables. Negative or zero sizes end here, so a face 2
    // pixels wide that is inset by 1 on both sides has width 0 and draws nothing.
    if (!picture.HasPixels())
        return false;
    if (*width == kOwnSize)
        *width = picture.GetWidth();
    if (*height == kOwnSize)
        *height = picture.GetHeight();
    return *width > 0 && *height > 0;
}


// Transparent pictures are prepared once per picture, size, tint and
// display depth: a mask (white where the key colour is) and the picture
// tinted with the key made black. A panel draws the same faces over and
// over; a picture's entries go when its bitmap is freed.
struct PreparedPicture
{
    HBITMAP picture = nullptr;
    HBITMAP mask = nullptr;
};
using PreparedKey = std::tuple<HBITMAP, int, int, COLORREF, int>;
// At this many entries the whole map is emptied and filled again as pictures are drawn.
constexpr size_t kPreparedLimit = 512;

std::map<PreparedKey, PreparedPicture>& preparedPictures()
{
    static std::map<PreparedKey, PreparedPicture> prepared;
    return prepared;
}

void freePrepared(const PreparedPicture& p)
{
    // Either handle may be null, since a pair that was only half made is freed here too.
    if (p.picture)
        ::DeleteObject(p.picture);
    if (p.mask)
        ::DeleteObject(p.mask);
}

void forgetPrepared(HBITMAP source)
{
    auto& prepared = preparedPictures();
    for (auto it = prepared.begin(); it != prepared.end();)
    {
        if (std::get<0>(it->first) == source)
        {
            freePrepared(it->second);
            // The erase gives the next entry, so only the other branch steps the iterator.
            it = prepared.erase(it);
        }
        else
            ++it;
    }
}

// Finds or makes the mask and tinted picture for one size. The pointer leads into the map and
// holds until the picture's bitmap is freed or a later call empties the map; adding other entries
// does not move it.
const PreparedPicture* preparedPicture(HDC dc, const CSharedBitmap& picture, int width, int height, COLORREF tint)
{
    // The tint's high byte is dropped so that equal colours share an entry. The depth belongs to
    // the key because the prepared picture is made in the device's own format.
    const PreparedKey key(handleOf(picture), width, height, tint & 0xFFFFFF, ::GetDeviceCaps(dc, BITSPIXEL));
    auto& prepared = preparedPictures();
    auto found = prepared.find(key);
    if (found != prepared.end())
        return &found->second;
    if (prepared.size() >= kPreparedLimit)
    {
        for (auto& entry : prepared)
            freePrepared(entry.second);
        prepared.clear();
    }
    PreparedPicture made;
    made.picture = ::CreateCompatibleBitmap(dc, width, height);
    made.mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    HDC copy = ::CreateCompatibleDC(dc);
    HDC source = ::CreateCompatibleDC(dc);
    HDC mask = ::CreateCompatibleDC(dc);
    if (!made.picture || !made.mask || !copy || !source || !mask)
    {
        // Nothing has been selected yet, so whatever was made can be deleted directly.
        freePrepared(made);
        for (HDC each : {copy, source, mask})
            if (each)
                ::DeleteDC(each);
        return nullptr;
    }
    HGDIOBJ oldCopy = ::SelectObject(copy, made.picture);
    HGDIOBJ oldSource = ::SelectObject(source, handleOf(picture));
    HGDIOBJ oldMask = ::SelectObject(mask, made.mask);
    // The key is the top-left pixel, as the device shows it. Copying to the one-bit mask turns
    // pixels equal to the background colour white and the others black, so the background is set
    // to the key first. COLORONCOLOR drops rows and columns instead of mixing them, which would
    // blur the key's edges.
    const COLORREF keyColour = ::GetNearestColor(dc, ::GetPixel(source, 0, 0));
    ::SetStretchBltMode(copy, COLORONCOLOR);
    ::StretchBlt(copy, 0, 0, width, height, source, 0, 0, picture.GetWidth(), picture.GetHeight(), SRCCOPY);
    ::SetBkColor(copy, keyColour);
    ::BitBlt(mask, 0, 0, width, height, copy, 0, 0, SRCCOPY);
    // The key's pixels black; the others ANDed with the tint unless the
    // key is black.
    ::SetBkColor(copy, RGB(0, 0, 0));
    ::SetTextColor(copy, (keyColour & 0xFFFFFF) != 0 ? tint : RGB(255, 255, 255));
    ::BitBlt(copy, 0, 0, width, height, mask, 0, 0, SRCAND);
    ::SelectObject(mask, oldMask);
    ::SelectObject(source, oldSource);
    ::SelectObject(copy, oldCopy);
    ::DeleteDC(mask);
    ::DeleteDC(source);
    ::DeleteDC(copy);
    // The bitmaps had to be deselected first, because a bitmap can be in only one device context
    // at a time and drawing selects them again.
    return &(prepared[key] = made);
}

} // namespace

void InstallPanelBitmapDrawing()
{
    // loadFace ends in SetDib, whose picture gets its GDI bitmap from the maker, so the maker goes
    // in first.
    CSharedBitmap::SetBitmapMaker(makeBitmap, freeBitmap);
    SetPanelFaceLoader(loadFace);
}

void DrawSharedBitmap(HDC dc, const CSharedBitmap& picture, int x, int y, int width, int height)
{
    if (!drawableSize(picture, &width, &height))
        return;
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, handleOf(picture));
    PaletteScope palette(dc);
    if (width == picture.GetWidth() && height == picture.GetHeight())
        ::BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    else
    {
        // The former mode is put back afterwards; 0 means that setting it failed and there is
        // nothing to restore.
        const int mode = ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, x, y, width, height, memory, 0, 0, picture.GetWidth(), picture.GetHeight(), SRCCOPY);
        if (mode)
            ::SetStretchBltMode(dc, mode);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void DrawSharedBitmapStretched(HDC dc, const CSharedBitmap& picture, const RECT& destination, const RECT& clip)
{
    if (!picture.HasPixels() || destination.left >= destination.right || destination.top >= destination.bottom)
        return;
    // The clip is only narrowed, within whatever the caller had set, and RestoreDC brings the
    // caller's clip back.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    // Right and bottom are inside the destination, hence the 1 added: left 10 and right 19 make 10
    // pixels.
    DrawSharedBitmap(dc, picture, destination.left, destination.top, destination.right - destination.left + 1,
                     destination.bottom - destination.top + 1);
    ::RestoreDC(dc, saved);
}

void DrawSharedBitmapTransparent(HDC dc, const CSharedBitmap& picture, int x, int y, int width, int height,
                                 COLORREF tint)
{
    if (!drawableSize(picture, &width, &height))
        return;
    PaletteScope palette(dc);
    const PreparedPicture* prepared = preparedPicture(dc, picture, width, height, tint);
    if (!prepared)
        return;
    // The destination is cleared where the picture shows (mask black) and
    // the prepared picture, black where the key is, is ORed in.
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, prepared->mask);
    // The mask's white bits take the background colour and its black bits the text colour. ANDing
    // thus keeps the destination where the key is and blackens it elsewhere. A grey 0x808080 under
    // the key stays 0x808080 after the OR with black, while a cleared pixel takes the picture's
    // colour.
    const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCAND);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
    ::SelectObject(source, prepared->picture);
    ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCPAINT);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void TileSharedBitmap(HDC dc, const CSharedBitmap& picture, const RECT& rect, int originX, int originY,
                      COLORREF fill)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    if (!picture.HasPixels())
    {
        // An opaque text output with no text fills the rectangle with the background colour.
        const COLORREF old = ::SetBkColor(dc, fill);
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(dc, old);
        return;
    }
    PaletteScope palette(dc);
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, handleOf(picture));
    // The origin must not lie beyond the rectangle's left or top. Division truncates towards zero,
    // so edge 10, origin 50 and size 32 would start at 18 and leave 10 to 17 bare. With origin 0,
    // edge 70 starts at 64. HasPixels has made sure that both steps are above 0.
    for (int y = SharedBitmapTileStart(rect.top, originY, h); y < rect.bottom; y += h)
    {
        for (int x = SharedBitmapTileStart(rect.left, originX, w); x < rect.right; x += w)
        {
            // Each tile is cut to the rectangle and the source offset moves along with it: a
            // 32-pixel tile at 64 with the rectangle's left at 70 copies 26 pixels from column 6
            // on.
            const int left = x < rect.left ? rect.left : x;
            const int top = y < rect.top ? rect.top : y;
            const int right = x + w > rect.right ? rect.right : x + w;
            const int bottom = y + h > rect.bottom ? rect.bottom : y + h;
            ::BitBlt(dc, left, top, right - left, bottom - top, memory, left - x, top - y, SRCCOPY);
        }
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}
