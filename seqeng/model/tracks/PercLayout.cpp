/*
 * Keeps two tables of percussion mappings in step and turns them into a flat byte image and back.
 * SetMapping adds to both and DeleteMapping takes from both, while CreateClone and LoadFromFlat
 * rebuild through SetMapping, so the reverse table is derived rather than copied or stored.
 * Lookups read one table and fall back on the defaults, which are kept outside the tables. The
 * layout owns the arrays that the reverse table points to and drops an array once it has no entry
 * left.
 */
#include "seqeng/model/tracks/PercLayout.h"

#include <cstring>
#include <new>

namespace
{
const int DefaultRealPitch = 58;
const int DefaultDisplayPitch = 60;

bool IsPitch(int pitch)
{
    return pitch >= 0 && pitch <= 127;
}

void PutData(unsigned char* p, uint32_t data)
{
    // The low byte goes first: 0x23C is stored as 3C 02 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(data >> (8 * i));
}

uint32_t GetData(const unsigned char* p)
{
    // The top byte is widened to unsigned before its shift; as a plain int, a value of 128 or more
    // shifted by 24 would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}

CPercLayout::CPercLayout()
    : m_nDefaultRealPitch(DefaultRealPitch), m_dwDefaultDisplay(Pack(DefaultDisplayPitch, HeadTriangle, ArticNone, 0))
{
}

CPercLayout::~CPercLayout()
{
    DeleteAllMappings();
}

CPercLayout* CPercLayout::Create()
{
    return new (std::nothrow) CPercLayout();
}

void CPercLayout::Destroy(CPercLayout* layout)
{
    delete layout;
}

// Each field is cut to its own byte, so an oversized value cannot spill into its neighbour. Pitch
// 60 with head 2, no articulation and no circle gives 0x23C. Only circled equal to 1 sets bit 24;
// other values count as not circled.
uint32_t CPercLayout::Pack(int pitch, int head, int artic, int circled)
{
    return (static_cast<uint32_t>(pitch) & 0xFF) | ((static_cast<uint32_t>(head) & 0xFF) << 8) |
           ((static_cast<uint32_t>(artic) & 0xFF) << 16) | (circled == 1 ? 1u << 24 : 0u);
}

int CPercLayout::Unpack(uint32_t data, int* head, int* artic, int* circled)
{
    if (head)
        *head = (data >> 8) & 0xFF;
    if (artic)
        *artic = (data >> 16) & 0xFF;
    if (circled)
        *circled = (data >> 24) & 1;
    // The pitch byte is sign-extended: 0 to 127 come back unchanged, while 0xFF gives -1.
    return static_cast<signed char>(data & 0xFF);
}

CPercLayout* CPercLayout::CreateClone() const
{
    CPercLayout* clone = Create();
    if (!clone)
        return nullptr;
    clone->m_nDefaultRealPitch = m_nDefaultRealPitch;
    clone->m_dwDefaultDisplay = m_dwDefaultDisplay;
    for (int i = 0; i < m_forward.GetCount(); ++i)
    {
        int real;
        uint32_t data;
        m_forward.GetAt(i, &real, &data);
        int head, artic, circled;
        const int display = Unpack(data, &head, &artic, &circled);
        // SetMapping builds reverse arrays of the clone's own, so the two layouts share no
        // pointer.
        if (!clone->SetMapping(real, display, head, artic, circled))
        {
            Destroy(clone);
            return nullptr;
        }
    }
    return clone;
}

int CPercLayout::SetMapping(int real, int display, int head, int artic, int circled)
{
    if (!IsPitch(real) || !IsPitch(display))
        return 0;
    // Clearing the old mapping from both tables first keeps a real pitch from being listed twice
    // in reverse. This follows the range check, so a refused pitch leaves the old mapping alone.
    DeleteMapping(real);
    if (!m_forward.Add(real, Pack(display, head, artic, circled)))
        return 0;
    CPercDataArray* reals = nullptr;
    if (!m_reverse.Lookup(display, &reals))
    {
        reals = new CPercDataArray(); // the containers' heap: null when short
        if (reals && !m_reverse.Add(display, reals))
        {
            delete reals;
            reals = nullptr;
        }
    }
    if (!reals || !reals->InsertAt(0, Pack(real, head, artic, circled)))
    {
        // Keep the two tables in step: no forward entry without its
        // reverse one.
        m_forward.Remove(real);
        // An array that still lists other real pitches stays; one made for this call is empty and
        // goes together with its dictionary entry.
        if (reals && reals->IsEmpty())
        {
            m_reverse.Remove(display);
            delete reals;
        }
        return 0;
    }
    return 1;
}

void CPercLayout::removeReverse(int display, int real)
{
    CPercDataArray* reals = nullptr;
    if (!m_reverse.Lookup(display, &reals))
        return;
    for (int i = 0; i < reals->GetCount(); ++i)
    {
        // Only the low byte is compared, as the bits above it hold the head, articulation and
        // circle.
        if ((reals->GetAt(i) & 0xFF) == static_cast<uint32_t>(real & 0xFF))
        {
            reals->RemoveAt(i);
            break;
        }
    }
    if (reals->IsEmpty())
    {
        m_reverse.Remove(display);
        delete reals;
    }
}

int CPercLayout::DeleteMapping(int real)
{
    uint32_t data;
    if (!m_forward.Lookup(real, &data))
        return 0;
    m_forward.Remove(real);
    // The reverse array is found by the display pitch inside data, which had to be read before the
    // forward entry was removed.
    removeReverse(Unpack(data, nullptr, nullptr, nullptr), real);
    return 1;
}

void CPercLayout::DeleteAllMappings()
{
    m_forward.RemoveAll();
    // The dictionary holds bare pointers, so the arrays are freed while its entries still lead to
    // them.
    for (int i = 0; i < m_reverse.GetCount(); ++i)
        delete m_reverse.GetAt(i);
    m_reverse.RemoveAll();
}

int CPercLayout::GetDisplayPitch(int real, int* head, int* artic, int* circled) const
{
    uint32_t data;
    if (!m_forward.Lookup(real, &data))
        data = m_dwDefaultDisplay;
    return Unpack(data, head, artic, circled);
}

int CPercLayout::GetRealPitchCount(int display) const
{
    CPercDataArray* reals = nullptr;
    return m_reverse.Lookup(display, &reals) ? reals->GetCount() : 1;
}

int CPercLayout::GetRealPitch(int display, int index, int* head, int* artic, int* circled) const
{
    CPercDataArray* reals = nullptr;
    // For a mapped display, index has to be below GetRealPitchCount(display); an unmapped one
    // ignores it.
    if (m_reverse.Lookup(display, &reals))
        return Unpack(reals->GetAt(index), head, artic, circled);
    Unpack(m_dwDefaultDisplay, head, artic, circled);
    return m_nDefaultRealPitch;
}

void CPercLayout::SetDefaultMapping(int real, int display, int head, int artic, int circled)
{
    m_nDefaultRealPitch = real;
    SetDefaultDisplayPitch(display, head, artic, circled);
}

int CPercLayout::GetDefaultDisplayPitch(int* head, int* artic, int* circled) const
{
    return Unpack(m_dwDefaultDisplay, head, artic, circled);
}

void CPercLayout::SetDefaultDisplayPitch(int display, int head, int artic, int circled)
{
    m_dwDefaultDisplay = Pack(display, head, artic, circled);
}

long CPercLayout::FlatLength() const
{
    return FlatHeaderSize + FlatMappingSize * static_cast<long>(m_forward.GetCount());
}

void CPercLayout::SaveToFlat(unsigned char* buffer) const
{
    const int count = m_forward.GetCount();
    buffer[0] = static_cast<unsigned char>(m_nDefaultRealPitch);
    PutData(buffer + 1, m_dwDefaultDisplay);
    // Two bytes are enough: mapped real pitches run from 0 to 127, so count is 128 at most.
    buffer[5] = static_cast<unsigned char>(count);
    buffer[6] = static_cast<unsigned char>(count >> 8);
    unsigned char* p = buffer + FlatHeaderSize;
    for (int i = 0; i < count; ++i, p += FlatMappingSize)
    {
        int real;
        uint32_t data;
        m_forward.GetAt(i, &real, &data);
        p[0] = static_cast<unsigned char>(real);
        PutData(p + 1, data);
    }
}

int CPercLayout::LoadFromFlat(const unsigned char* buffer, long length)
{
    if (!buffer || length < FlatHeaderSize)
        return 0;
    DeleteAllMappings();
    m_nDefaultRealPitch = buffer[0];
    m_dwDefaultDisplay = GetData(buffer + 1);
    const long count = buffer[5] | (buffer[6] << 8);
    // Only whole mappings count: 20 bytes hold (20 - 7) / 5 = 2, and the 3 bytes left over are
    // ignored. With a stored count of 3, those two are loaded and the result is 0.
    const long held = (length - FlatHeaderSize) / FlatMappingSize;
    const unsigned char* p = buffer + FlatHeaderSize;
    for (long i = 0; i < count && i < held; ++i, p += FlatMappingSize)
    {
        int head, artic, circled;
        const int display = Unpack(GetData(p + 1), &head, &artic, &circled);
        if (!SetMapping(p[0], display, head, artic, circled))
            return 0;
    }
    return count <= held;
}
