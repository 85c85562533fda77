#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"

#include <cstdint>
#include <vector>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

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
            m_old = ::SelectPalette(dc, HalftonePalette, TRUE);
            ::RealizePalette(dc);
        }
    }
    ~PaletteScope()
    {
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
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size)
        return nullptr;
    const int colours = DibColorCount(dib, size);
    const size_t offset = header->biSize + static_cast<size_t>(colours) * 4;
    if (offset > size)
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = nullptr;
    {
        PaletteScope palette(screen);
        bitmap = ::CreateDIBitmap(screen, header, CBM_INIT, dib + offset, reinterpret_cast<const BITMAPINFO*>(dib),
                                  DIB_RGB_COLORS);
    }
    ::ReleaseDC(nullptr, screen);
    if (!bitmap)
        return nullptr;
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    *width = info.bmWidth;
    *height = info.bmHeight;
    return bitmap;
}

void freeBitmap(void* bitmap)
{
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
    if (!picture.HasPixels())
        return false;
    if (*width == kOwnSize)
        *width = picture.GetWidth();
    if (*height == kOwnSize)
        *height = picture.GetHeight();
    return *width > 0 && *height > 0;
}

} // namespace

void InstallPanelBitmapDrawing()
{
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
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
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
    // The picture at the destination's size.
    HDC copy = ::CreateCompatibleDC(dc);
    HBITMAP copyBits = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldCopy = ::SelectObject(copy, copyBits);
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ oldSource = ::SelectObject(source, handleOf(picture));
    const COLORREF key = ::GetNearestColor(dc, ::GetPixel(source, 0, 0));
    ::SetStretchBltMode(copy, COLORONCOLOR);
    ::StretchBlt(copy, 0, 0, width, height, source, 0, 0, picture.GetWidth(), picture.GetHeight(), SRCCOPY);
    ::SelectObject(source, oldSource);
    ::DeleteDC(source);
    // The mask: 1 (white) where the key colour is.
    HDC mask = ::CreateCompatibleDC(dc);
    HBITMAP maskBits = ::CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBits);
    ::SetBkColor(copy, key);
    ::BitBlt(mask, 0, 0, width, height, copy, 0, 0, SRCCOPY);
    // The picture's own pixels tinted; the key's pixels black.
    if ((key & 0xFFFFFF) != 0)
    {
        ::SetBkColor(copy, RGB(0, 0, 0));
        ::SetTextColor(copy, tint);
        ::BitBlt(copy, 0, 0, width, height, mask, 0, 0, SRCAND);
    }
    else
    {
        ::SetBkColor(copy, RGB(0, 0, 0));
        ::SetTextColor(copy, RGB(255, 255, 255));
        ::BitBlt(copy, 0, 0, width, height, mask, 0, 0, SRCAND);
    }
    // The destination kept where the key is, cleared elsewhere, then the
    // picture ORed in.
    HDC back = ::CreateCompatibleDC(dc);
    HBITMAP backBits = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBack = ::SelectObject(back, backBits);
    ::BitBlt(back, 0, 0, width, height, dc, x, y, SRCCOPY);
    ::SetBkColor(back, RGB(255, 255, 255));
    ::SetTextColor(back, RGB(0, 0, 0));
    ::BitBlt(back, 0, 0, width, height, mask, 0, 0, SRCAND);
    ::BitBlt(back, 0, 0, width, height, copy, 0, 0, SRCPAINT);
    ::BitBlt(dc, x, y, width, height, back, 0, 0, SRCCOPY);
    ::SelectObject(back, oldBack);
    ::DeleteObject(backBits);
    ::DeleteDC(back);
    ::SelectObject(mask, oldMask);
    ::DeleteObject(maskBits);
    ::DeleteDC(mask);
    ::SelectObject(copy, oldCopy);
    ::DeleteObject(copyBits);
    ::DeleteDC(copy);
}

void TileSharedBitmap(HDC dc, const CSharedBitmap& picture, const RECT& rect, int originX, int originY,
                      COLORREF fill)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    if (!picture.HasPixels())
    {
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
    for (int y = SharedBitmapTileStart(rect.top, originY, h); y < rect.bottom; y += h)
    {
        for (int x = SharedBitmapTileStart(rect.left, originX, w); x < rect.right; x += w)
        {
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
