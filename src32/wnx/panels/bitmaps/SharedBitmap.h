// A picture shared by many widgets: a small handle on a reference-counted
// image that holds the picture as a packed device-independent bitmap (the
// bytes stored and compared) and, once the panel draws it, as a drawing
// handle. Identical pictures read or loaded are shared, never kept twice.
// This part holds the image data and its stream form; drawing belongs to
// the panel window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;

class CSharedBitmap
{
public:
    class CImp
    {
    public:
        CImp();
        ~CImp();

        int refCount = 1;
        std::vector<uint8_t> dib; // packed DIB: header, colour table, bits; empty for none
        void* bitmap = nullptr;   // the drawing handle, made by the window side
        int width = 0;
        int height = 0;

        bool HasPixels() const { return bitmap != nullptr && width > 0 && height > 0; }
        bool HasDib() const { return !dib.empty(); }
    };

    CSharedBitmap();
    CSharedBitmap(const CSharedBitmap& other);
    CSharedBitmap& operator=(const CSharedBitmap& other);
    ~CSharedBitmap();

    void MakeEmpty();
    // Reads the stream form, taking at most limit bytes from the file's
    // position (the rest of the record it lies in); 1 on success (then
    // shared with an identical live image), 0 with an empty image.
    int Read(CFile& file, long limit);
    // The same with the rest of the file as the limit.
    int Read(CFile& file);
    // Writes the stream form; 1 when everything was written.
    int Write(CFile& file) const;
    // Takes a packed DIB as the picture (for resource faces and tests); 1
    // when the drawing side accepted it.
    int SetDib(const std::vector<uint8_t>& dib);

    CImp* GetImp() const { return m_imp; }
    bool HasImage() const { return m_imp->HasDib(); }
    bool HasPixels() const { return m_imp->HasPixels(); }
    int GetRefCount() const { return m_imp->refCount; }
    int GetWidth() const { return m_imp->width; }
    int GetHeight() const { return m_imp->height; }

    // The number of live images (for tests and checks).
    static int LiveImageCount();

    // What the window side provides: making a drawing handle of a packed
    // DIB (null on failure) and freeing one. Without it an image's handle
    // is a mark that it has pixels.
    using MakeBitmapFn = void* (*)(const uint8_t* dib, size_t size, int* width, int* height);
    using FreeBitmapFn = void (*)(void* bitmap);
    static void SetBitmapMaker(MakeBitmapFn make, FreeBitmapFn free);

private:
    void release();
    void takeNew();
    void shareIdentical();

    CImp* m_imp;
};

// Colour-table entries of a DIB header (40-byte or 12-byte core header).
int DibColorCount(const uint8_t* header, size_t size);

// The first tile's edge for a tiling anchored at origin that covers edge
// (the division truncates, as the drawing does).
inline int SharedBitmapTileStart(int edge, int origin, int size)
{
    return size > 0 ? origin + ((edge - origin) / size) * size : edge;
}
