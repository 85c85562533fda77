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

// What pictures read from panel records may decode to, counted as their
// pixels at 8 bits a pixel in rows of whole 32-bit words (what a
// run-length-encoded picture is decoded to; the screen's bitmap of any
// picture takes at most four times as much). A panel shows its pictures
// in its window, and every panel window lies in the program's frame, which
// is never larger than the screen: a picture with more pixels than the
// largest screen is never seen whole, and one panel shows at most that
// screen twice over (an image widget's fore face drawn over its back
// face). The largest screen is taken as 4096 x 4096 pixels, above the 4K
// screens of today (3840 x 2160). Two bytes of run-length codes may ask for
// that much; without these bounds a panel file of many such pictures
// would take the 32-bit program's memory. The bound is on what one file (a
// panel file, a layout, a song's panels) has decoded, never on what the
// panels already open hold: a file opens whatever else is open.
constexpr int64_t kPictureDecodedLimit = 4096 * 4096;
constexpr int64_t kFilePicturesDecodedLimit = 2 * kPictureDecodedLimit;

// Why a picture was not read.
enum class PictureReadProblem
{
    None,
    // The stream form is not a picture the program reads.
    Damaged,
    // The picture, or the pictures of its file together, would decode to
    // more than the bounds above.
    TooLarge,
    // Memory, or the drawing side's bitmaps, ran out.
    NoMemory,
};

// The pictures read while a scope lives are one file's: what the new ones
// decode to together is bounded by kFilePicturesDecodedLimit (a picture
// shared with a live one decodes nothing and counts nothing). A scope
// opened while another lives joins it. Scopes of the same nonzero file
// number count on from where the last one stopped, so that the records of
// one file read one by one count together; another number, or 0, starts
// from nothing. Pictures read outside any scope are bounded one by one.
class CPictureReadScope
{
public:
    explicit CPictureReadScope(unsigned long file = 0);
    ~CPictureReadScope();
    CPictureReadScope(const CPictureReadScope&) = delete;
    CPictureReadScope& operator=(const CPictureReadScope&) = delete;
};

// The size a picture of width x height decodes to, as counted above; -1
// when it does not fit a 32-bit length.
int64_t PictureDecodedSize(int32_t width, int32_t height);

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
        // What the image decodes to, counted in LiveDecodedSize (0 for the
        // program's own faces).
        int64_t decodedSize = 0;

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
    // shared with an identical live image), 0 with an empty image and the
    // reason in *problem (when given). A picture that would decode to more
    // than kPictureDecodedLimit is refused, and so is a new one (not
    // shared) that would take the pictures of its file's read scope beyond
    // kFilePicturesDecodedLimit.
    int Read(CFile& file, long limit, PictureReadProblem* problem = nullptr);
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

    // The number of live images, and what the live images read from
    // streams decode to together (for tests and checks).
    static int LiveImageCount();
    static int64_t LiveDecodedSize();

    // What the window side provides: making a drawing handle of a packed
    // DIB (null on failure) and freeing one. Without it an image's handle
    // is a mark that it has pixels.
    using MakeBitmapFn = void* (*)(const uint8_t* dib, size_t size, int* width, int* height);
    using FreeBitmapFn = void (*)(void* bitmap);
    static void SetBitmapMaker(MakeBitmapFn make, FreeBitmapFn free);

private:
    PictureReadProblem read(CFile& file, long limit);
    void release();
    void takeNew();
    bool shareIdentical(const std::vector<uint8_t>& dib);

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
