// Loading bitmap resources with their key colours replaced by system colours.
#include "util/window/SysColorBitmap.h"

#include <cstring>

#include "util/memory/UtilHeap.h"

namespace {

// A key colour as a bitmap's colour table stores it, and the system colour
// that replaces it.
struct ColorKey
{
    RGBQUAD key;
    int sysColorIndex;
};

// Process-wide: each call stores its four indexes here. User-interface
// thread only.
ColorKey s_colorKeys[4] = {
    {{0x00, 0x00, 0x00, 0}, COLOR_BTNTEXT},
    {{0x80, 0x80, 0x80, 0}, COLOR_BTNSHADOW},
    {{0xC0, 0xC0, 0xC0, 0}, COLOR_BTNFACE},
    {{0xFF, 0xFF, 0xFF, 0}, COLOR_BTNHIGHLIGHT},
};
const int kFaceKey = 2;

bool sameColor(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed;
}

RGBQUAD sysColorQuad(int index)
{
    COLORREF color = GetSysColor(index);
    RGBQUAD quad;
    quad.rgbBlue = GetBValue(color);
    quad.rgbGreen = GetGValue(color);
    quad.rgbRed = GetRValue(color);
    quad.rgbReserved = 0;
    return quad;
}

void recolor(RGBQUAD* table, int count, bool twoTone)
{
    for (int i = 0; i < count; ++i) {
        if (twoTone) {
            bool face = sameColor(table[i], s_colorKeys[kFaceKey].key);
            int index = s_colorKeys[face ? kFaceKey : 1].sysColorIndex;
            table[i] = sysColorQuad(index);
            continue;
        }
        for (const ColorKey& key : s_colorKeys) {
            if (sameColor(table[i], key.key)) {
                table[i] = sysColorQuad(key.sysColorIndex);
                break;
            }
        }
    }
}

// Entries of the colour table of a picture of up to 8 bits per pixel: the
// used count when given, else every colour of the depth.
int paletteCount(const BITMAPINFOHEADER& header)
{
    int full = 1 << header.biBitCount;
    if (header.biClrUsed != 0 && header.biClrUsed < static_cast<DWORD>(full))
        return static_cast<int>(header.biClrUsed);
    return full;
}

// The header of a bitmap resource and what DIB drawing needs behind it (the
// colour table up to 8 bits per pixel, the three bit-field masks of 16- and
// 32-bit pictures that have them) copied into a heap block that the caller
// frees, always with the plain 40-byte header. *pixels is set to the
// resource's pixels. Null when the resource is not a complete bitmap of a
// kind this code can draw.
BITMAPINFO* copyHeader(const BYTE* resource, DWORD size, const BYTE** pixels)
{
    BITMAPINFOHEADER header;
    if (size < sizeof(header))
        return nullptr;
    std::memcpy(&header, resource, sizeof(header));
    if (header.biSize < sizeof(header) || header.biSize >= size || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biPlanes != 1)
        return nullptr;
    bool palette = header.biBitCount <= 8;
    bool bitFields = header.biCompression == BI_BITFIELDS;
    if (header.biCompression != BI_RGB && !(bitFields && !palette) &&
        !(header.biCompression == BI_RLE8 && header.biBitCount == 8) &&
        !(header.biCompression == BI_RLE4 && header.biBitCount == 4))
        return nullptr;

    // Behind the header: the masks (inside a larger header they are part of
    // it, at the same offset), then the colour table, optional above 8 bits.
    DWORD masksBehind = bitFields && header.biSize == sizeof(header) ? 3 * sizeof(DWORD) : 0;
    DWORD tableEntries = palette ? paletteCount(header) : header.biClrUsed;
    unsigned long long offset = header.biSize + masksBehind +
                                static_cast<unsigned long long>(tableEntries) * sizeof(RGBQUAD);
    if (offset >= size)
        return nullptr;
    if (header.biCompression == BI_RGB || bitFields) {
        unsigned long long stride =
            (static_cast<unsigned long long>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
        long height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        if (stride * static_cast<unsigned long long>(height) > size - offset)
            return nullptr;
    }

    DWORD copied = palette ? tableEntries * sizeof(RGBQUAD) : (bitFields ? 3 * sizeof(DWORD) : 0);
    BITMAPINFO* info = static_cast<BITMAPINFO*>(UtilAlloc(sizeof(header) + copied));
    if (!info)
        return nullptr;
    const BYTE* behind = palette ? resource + header.biSize : resource + sizeof(header);
    header.biSize = sizeof(header);
    if (palette)
        header.biClrUsed = tableEntries;
    else
        header.biClrUsed = 0;
    std::memcpy(&info->bmiHeader, &header, sizeof(header));
    std::memcpy(info->bmiColors, behind, copied);
    *pixels = resource + offset;
    return info;
}

} // namespace

HBITMAP LoadSysColorBitmap(HINSTANCE module, const char* name, int twoTone, int textIndex,
                           int shadowIndex, int faceIndex, int highlightIndex)
{
    s_colorKeys[0].sysColorIndex = textIndex;
    s_colorKeys[1].sysColorIndex = shadowIndex;
    s_colorKeys[2].sysColorIndex = faceIndex;
    s_colorKeys[3].sysColorIndex = highlightIndex;

    HRSRC found = FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return nullptr;
    const BYTE* resource = static_cast<const BYTE*>(LockResource(loaded));
    if (!resource)
        return nullptr;

    const BYTE* pixels = nullptr;
    BITMAPINFO* info = copyHeader(resource, SizeofResource(module, found), &pixels);
    if (!info)
        return nullptr;
    if (info->bmiHeader.biBitCount <= 8)
        recolor(info->bmiColors, static_cast<int>(info->bmiHeader.biClrUsed), twoTone != 0);

    HBITMAP bitmap = nullptr;
    HDC screen = GetDC(nullptr);
    if (screen) {
        int width = info->bmiHeader.biWidth;
        int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight
                                                  : info->bmiHeader.biHeight;
        bitmap = CreateCompatibleBitmap(screen, width, height);
        if (bitmap && !SetDIBits(screen, bitmap, 0, height, pixels, info, DIB_RGB_COLORS)) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
        ReleaseDC(nullptr, screen);
    }
    UtilFree(info);
    return bitmap;
}
