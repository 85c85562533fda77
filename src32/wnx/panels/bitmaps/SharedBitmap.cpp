#include "src32/wnx/panels/bitmaps/SharedBitmap.h"

#include <cstring>
#include <new>
#include <set>

#include "src32/wnx/panels/bitmaps/RunLengthBits.h"
#include "util/files/File.h"

namespace {

std::set<CSharedBitmap::CImp*>& LiveImages()
{
    static std::set<CSharedBitmap::CImp*> images;
    return images;
}

CSharedBitmap::MakeBitmapFn g_makeBitmap = nullptr;
CSharedBitmap::FreeBitmapFn g_freeBitmap = nullptr;

// What the live images read from streams decode to together.
int64_t g_liveDecodedSize = 0;

// The read scope: how deep scopes are opened, the file number of the last
// one, and what the new pictures read in it decode to together.
int g_pictureScopeDepth = 0;
unsigned long g_pictureScopeFile = 0;
int64_t g_pictureScopeDecoded = 0;

// The mark an image gets for its handle when no window side makes one.
uint8_t g_pixelMark;

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The size of the bits of a DIB row by row, 32-bit aligned; -1 when it
// does not fit a 32-bit length. Widths and heights come from files: the
// product is checked before it is formed.
int64_t PlainImageSize(int64_t width, int64_t bits, int64_t height)
{
    if (width < 0)
        width = -width;
    if (height < 0)
        height = -height;
    if (width > 0xFFFFFFFFLL || bits < 0 || bits > 0xFFFF || height > 0xFFFFFFFFLL)
        return -1;
    const int64_t row = ((width * bits + 31) / 32) * 4;
    if (height != 0 && row > 0x7FFFFFFF / height)
        return -1;
    return row * height;
}

// The most bytes of bits a panel record may carry for one picture.
constexpr int64_t kMaxPictureBytes = 16 * 1024 * 1024;

bool IsRunLength(uint32_t compression)
{
    return compression == 1 || compression == 2;
}

// Whether the header of a run-length-encoded picture (at dib) is one whose
// bits can be decoded: RLE8 at 8 bits and RLE4 at 4, bottom-up, and within
// the largest picture at the 8 bits a pixel it is decoded to (RLE4 too).
// The size comes from the file while the bits are bounded by the record:
// this bounds what a few bytes can ask the screen for.
bool RunLengthHeaderFits(const uint8_t* dib)
{
    const uint32_t compression = Get32(&dib[16]);
    const int bits = Get16(&dib[14]);
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4))
        return false;
    const int32_t width = static_cast<int32_t>(Get32(&dib[4]));
    const int32_t height = static_cast<int32_t>(Get32(&dib[8]));
    if (width <= 0 || height <= 0)
        return false;
    const int64_t decoded = PictureDecodedSize(width, height);
    return decoded >= 0 && decoded <= kPictureDecodedLimit;
}

// Walks the bits of a run-length-encoded packed DIB of dibSize bytes (its
// header checked), decoding them into rows when given; see
// WalkRunLengthBits.
bool WalkRunLengthDib(const uint8_t* dib, size_t dibSize, uint8_t* rows, size_t stride)
{
    const size_t at = 40 + static_cast<size_t>(DibColorCount(dib, dibSize)) * 4;
    if (at > dibSize)
        return false;
    return WalkRunLengthBits(dib + at, dibSize - at, Get16(&dib[14]), static_cast<int32_t>(Get32(&dib[4])),
                             static_cast<int32_t>(Get32(&dib[8])), rows, stride);
}

// The index of the colour that pixels a run-length-encoded picture skips
// get: black, as the screen's new bitmap under them is. An exact black of
// the table, else one added after the table while there is room, else the
// darkest entry.
uint8_t SkippedPixelIndex(std::vector<uint8_t>& table)
{
    const size_t count = table.size() / 4;
    size_t darkest = 0;
    int darkestSum = 3 * 255 + 1;
    for (size_t i = 0; i < count; ++i)
    {
        const int sum = table[i * 4] + table[i * 4 + 1] + table[i * 4 + 2];
        if (sum < darkestSum)
        {
            darkest = i;
            darkestSum = sum;
        }
    }
    if (darkestSum == 0 || count >= 256)
        return static_cast<uint8_t>(darkest);
    table.insert(table.end(), 4, 0);
    return static_cast<uint8_t>(count);
}

// The picture a run-length-encoded packed DIB decodes to, as a plain packed
// DIB at 8 bits a pixel with the same colours: what the drawing side
// makes its bitmap of, so that the screen never decodes bits itself. False
// when the bits do not decode within the picture (or memory runs out).
bool DecodeRunLengthDib(const std::vector<uint8_t>& dib, std::vector<uint8_t>* plain)
{
    if (dib.size() < 40 || Get32(dib.data()) != 40 || !RunLengthHeaderFits(dib.data()))
        return false;
    const int32_t width = static_cast<int32_t>(Get32(&dib[4]));
    const int32_t height = static_cast<int32_t>(Get32(&dib[8]));
    const int64_t image = PictureDecodedSize(width, height);
    const size_t tableSize = static_cast<size_t>(DibColorCount(dib.data(), dib.size())) * 4;
    if (image < 0 || 40 + tableSize > dib.size())
        return false;
    const size_t stride = static_cast<size_t>(image / height);
    try
    {
        std::vector<uint8_t> table(dib.begin() + 40, dib.begin() + 40 + static_cast<long>(tableSize));
        const uint8_t skipped = SkippedPixelIndex(table);
        std::vector<uint8_t> out(40 + table.size() + static_cast<size_t>(image), skipped);
        if (!WalkRunLengthDib(dib.data(), dib.size(), &out[40 + table.size()], stride))
            return false;
        std::memcpy(out.data(), dib.data(), 40);
        Put16(&out[14], 8);
        Put32(&out[16], 0);
        Put32(&out[20], static_cast<uint32_t>(image));
        Put32(&out[32], static_cast<uint32_t>(table.size() / 4));
        Put32(&out[36], 0);
        std::memcpy(&out[40], table.data(), table.size());
        plain->swap(out);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool MakeBitmap(CSharedBitmap::CImp* imp)
{
    int width = 0;
    int height = 0;
    void* bitmap = nullptr;
    if (g_makeBitmap)
    {
        if (imp->dib.size() >= 40 && IsRunLength(Get32(&imp->dib[16])))
        {
            std::vector<uint8_t> plain;
            if (!DecodeRunLengthDib(imp->dib, &plain))
                return false;
            bitmap = g_makeBitmap(plain.data(), plain.size(), &width, &height);
        }
        else
            bitmap = g_makeBitmap(imp->dib.data(), imp->dib.size(), &width, &height);
        if (!bitmap)
            return false;
    }
    else
    {
        width = static_cast<int>(Get32(&imp->dib[4]));
        const int32_t h = static_cast<int32_t>(Get32(&imp->dib[8]));
        height = h < 0 ? -h : h;
        bitmap = &g_pixelMark;
    }
    imp->bitmap = bitmap;
    imp->width = width;
    imp->height = height;
    return true;
}

void FreeBitmap(CSharedBitmap::CImp* imp)
{
    if (imp->bitmap && imp->bitmap != &g_pixelMark && g_freeBitmap)
        g_freeBitmap(imp->bitmap);
    imp->bitmap = nullptr;
}

} // namespace

int64_t PictureDecodedSize(int32_t width, int32_t height)
{
    return PlainImageSize(width, 8, height);
}

int DibColorCount(const uint8_t* header, size_t size)
{
    if (size < 12)
        return 0;
    const uint32_t headerSize = Get32(header);
    int bits = 0;
    if (headerSize == 12)
        bits = Get16(header + 10);
    else
    {
        if (size < 40)
            return 0;
        const uint32_t used = Get32(header + 32);
        if (used != 0)
            return used > 256 ? 256 : static_cast<int>(used);
        bits = Get16(header + 14);
    }
    switch (bits)
    {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

CPictureReadScope::CPictureReadScope(unsigned long file)
{
    if (g_pictureScopeDepth++ > 0)
        return;
    if (file == 0 || file != g_pictureScopeFile)
        g_pictureScopeDecoded = 0;
    g_pictureScopeFile = file;
}

CPictureReadScope::~CPictureReadScope()
{
    --g_pictureScopeDepth;
}

CSharedBitmap::CImp::CImp()
{
    LiveImages().insert(this);
}

CSharedBitmap::CImp::~CImp()
{
    FreeBitmap(this);
    g_liveDecodedSize -= decodedSize;
    LiveImages().erase(this);
}

void CSharedBitmap::SetBitmapMaker(MakeBitmapFn make, FreeBitmapFn free)
{
    g_makeBitmap = make;
    g_freeBitmap = free;
}

int CSharedBitmap::LiveImageCount()
{
    return static_cast<int>(LiveImages().size());
}

int64_t CSharedBitmap::LiveDecodedSize()
{
    return g_liveDecodedSize;
}

CSharedBitmap::CSharedBitmap() : m_imp(new CImp) {}

CSharedBitmap::CSharedBitmap(const CSharedBitmap& other) : m_imp(other.m_imp)
{
    ++m_imp->refCount;
}

CSharedBitmap& CSharedBitmap::operator=(const CSharedBitmap& other)
{
    if (this != &other && m_imp != other.m_imp)
    {
        CImp* shared = other.m_imp;
        ++shared->refCount;
        release();
        m_imp = shared;
    }
    return *this;
}

CSharedBitmap::~CSharedBitmap()
{
    release();
}

void CSharedBitmap::release()
{
    if (m_imp && --m_imp->refCount == 0)
        delete m_imp;
    m_imp = nullptr;
}

void CSharedBitmap::takeNew()
{
    release();
    m_imp = new CImp;
}

void CSharedBitmap::MakeEmpty()
{
    takeNew();
}

// Shares a live image whose packed DIB is dib instead of making another:
// nothing is decoded again, and nothing more is held.
bool CSharedBitmap::shareIdentical(const std::vector<uint8_t>& dib)
{
    for (CImp* other : LiveImages())
    {
        if (other != m_imp && other->HasDib() && other->dib == dib)
        {
            ++other->refCount;
            release();
            m_imp = other;
            return true;
        }
    }
    return false;
}

int CSharedBitmap::SetDib(const std::vector<uint8_t>& dib)
{
    takeNew();
    if (dib.size() < 40)
        return 0;
    if (shareIdentical(dib))
        return 1;
    m_imp->dib = dib;
    if (!MakeBitmap(m_imp))
    {
        m_imp->dib.clear();
        return 0;
    }
    return 1;
}

int CSharedBitmap::Write(CFile& file) const
{
    if (!m_imp->HasDib())
    {
        const uint8_t none[2] = {0, 0};
        return file.Write(none, 2) == 2;
    }
    const std::vector<uint8_t>& dib = m_imp->dib;
    if (dib.size() < 40 || Get32(dib.data()) != 40)
        return 0;
    const uint32_t compression = Get32(&dib[16]);
    const int colours = DibColorCount(dib.data(), dib.size());
    const size_t table = static_cast<size_t>(colours) * 4;
    int64_t image = 0;
    if (IsRunLength(compression))
        image = Get32(&dib[20]);
    else
        image = PlainImageSize(static_cast<int32_t>(Get32(&dib[4])), Get16(&dib[14]),
                               static_cast<int32_t>(Get32(&dib[8])));
    if (image < 0 || 40 + table + static_cast<size_t>(image) > dib.size())
        return 0;
    std::vector<uint8_t> header(dib.begin(), dib.begin() + 40);
    Put32(&header[20], static_cast<uint32_t>(image));
    uint8_t fileHeader[14] = {};
    Put16(fileHeader, 0x4D42);
    Put32(fileHeader + 2, static_cast<uint32_t>(14 + 40 + table + static_cast<size_t>(image)));
    Put32(fileHeader + 10, static_cast<uint32_t>(14 + 40 + table));
    std::vector<uint8_t> block;
    block.insert(block.end(), fileHeader, fileHeader + 14);
    block.insert(block.end(), header.begin(), header.end());
    block.insert(block.end(), dib.begin() + 40, dib.begin() + 40 + static_cast<long>(table) + image);
    return file.Write(block.data(), static_cast<long>(block.size())) == static_cast<long>(block.size());
}

int CSharedBitmap::Read(CFile& file)
{
    const long start = file.GetPosition();
    const long end = file.Seek(0, CFile::FromEnd);
    if (start < 0 || end < start || file.Seek(start, CFile::FromStart) != start)
    {
        takeNew();
        return 0;
    }
    return Read(file, end - start);
}

int CSharedBitmap::Read(CFile& file, long limit, PictureReadProblem* problem)
{
    takeNew();
    const PictureReadProblem found = read(file, limit);
    if (problem)
        *problem = found;
    return found == PictureReadProblem::None ? 1 : 0;
}

PictureReadProblem CSharedBitmap::read(CFile& file, long limit)
{
    const PictureReadProblem damaged = PictureReadProblem::Damaged;
    const long start = file.GetPosition();
    uint8_t first[2];
    if (limit < 2 || file.Read(first, 2) != 2)
        return damaged;
    if (first[0] == 0 && first[1] == 0)
        return PictureReadProblem::None;
    if (file.Seek(start, CFile::FromStart) != start)
        return damaged;
    uint8_t fileHeader[14];
    if (limit < 14 + 40 || file.Read(fileHeader, 14) != 14 || Get16(fileHeader) != 0x4D42)
        return damaged;
    std::vector<uint8_t> dib(40);
    if (file.Read(dib.data(), 40) != 40)
        return damaged;
    const uint32_t headerSize = Get32(dib.data());
    if (headerSize != 40)
        return damaged;
    // The bit counts a panel picture may have; the writer gives the same
    // picture back only for these.
    const int bits = Get16(&dib[14]);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return damaged;
    uint32_t colours = Get32(&dib[32]);
    if (colours == 0 && bits != 24)
        colours = 1u << bits;
    if (colours > 256)
        return damaged;
    Put32(&dib[32], colours);
    const uint32_t compression = Get32(&dib[16]);
    // What the picture decodes to bounds it before anything is allocated.
    const int64_t decoded =
        PictureDecodedSize(static_cast<int32_t>(Get32(&dib[4])), static_cast<int32_t>(Get32(&dib[8])));
    if (decoded < 0 || decoded > kPictureDecodedLimit)
        return PictureReadProblem::TooLarge;
    int64_t image = Get32(&dib[20]);
    if (compression != 1 && compression != 2)
    {
        // Uncompressed bits are as many as the size says, whatever the
        // header's size field claims; fewer would be a damaged picture.
        const int64_t plain =
            PlainImageSize(static_cast<int32_t>(Get32(&dib[4])), bits, static_cast<int32_t>(Get32(&dib[8])));
        if (plain < 0 || (image != 0 && image < plain))
            return damaged;
        image = plain;
        Put32(&dib[20], static_cast<uint32_t>(image));
    }
    else if (!RunLengthHeaderFits(dib.data()) || image < 2)
        return damaged;
    // Colour table and bits lie within the bytes the record holds, checked
    // before anything is allocated or read.
    const int64_t table = static_cast<int64_t>(colours) * 4;
    const uint32_t offBits = Get32(fileHeader + 10);
    const int64_t bitsAt = offBits != 0 ? static_cast<int64_t>(offBits) : 14 + 40 + table;
    if (14 + 40 + table > limit || bitsAt + image > limit)
        return damaged;
    if (image > kMaxPictureBytes)
        return PictureReadProblem::TooLarge;
    try
    {
        dib.resize(static_cast<size_t>(40 + table + image));
    }
    catch (const std::bad_alloc&)
    {
        return PictureReadProblem::NoMemory;
    }
    if (colours && file.Read(&dib[40], static_cast<long>(table)) != static_cast<long>(table))
        return damaged;
    if (offBits != 0)
    {
        const long at = start + static_cast<long>(offBits);
        if (file.Seek(at, CFile::FromStart) != at)
            return damaged;
    }
    if (image && file.Read(&dib[static_cast<size_t>(40 + table)], static_cast<long>(image)) != static_cast<long>(image))
        return damaged;
    // Run-length-encoded bits must decode within the picture before any
    // bitmap is made of them.
    if (IsRunLength(compression) && !WalkRunLengthDib(dib.data(), dib.size(), nullptr, 0))
        return damaged;
    if (shareIdentical(dib))
        return PictureReadProblem::None;
    if (g_pictureScopeDepth > 0 && g_pictureScopeDecoded + decoded > kFilePicturesDecodedLimit)
        return PictureReadProblem::TooLarge;
    m_imp->dib.swap(dib);
    if (!MakeBitmap(m_imp))
    {
        m_imp->dib.clear();
        return PictureReadProblem::NoMemory;
    }
    m_imp->decodedSize = decoded;
    g_liveDecodedSize += decoded;
    if (g_pictureScopeDepth > 0)
        g_pictureScopeDecoded += decoded;
    return PictureReadProblem::None;
}
