// CPercLayout: how a percussion staff draws each MIDI note. For every real
// pitch it gives the display pitch (the staff position, also a note number),
// the note head, the articulation symbol and whether the head is circled;
// in reverse, which real pitches are drawn at a display pitch, so that a
// note entered on the staff gets its real pitch. Notes without a mapping use
// the default mapping.
//
// A mapping is packed into 32 bits (the percussion data): bits 0-7 a pitch
// (the display pitch in the forward table, the real pitch in the reverse
// one), bits 8-15 the note head, bits 16-23 the articulation, bit 24 the
// circled flag.
#pragma once

#include <cstdint>

#include "util/containers/TypedArray.h"
#include "util/containers/TypedDict.h"
#include "seqeng/SeqApi.h"

// Real pitch to packed data with the display pitch.
class CIntToPercDataDict : public CDict<int, uint32_t>
{
public:
    CIntToPercDataDict() : CDict<int, uint32_t>(16, 0) {}
};

// The packed data (with real pitches) of one display pitch, most recently
// mapped first.
class CPercDataArray : public CArray<uint32_t>
{
public:
    CPercDataArray() : CArray<uint32_t>(16, 0) {}
};

// Display pitch to the array of its real pitches.
class CIntToPercDataArrayDict : public CDict<int, CPercDataArray*>
{
public:
    CIntToPercDataArrayDict() : CDict<int, CPercDataArray*>(16, 0) {}
};

class SEQENG_API CPercLayout
{
public:
    // Note heads, in the order the percussion dialog lists them.
    enum ENoteHead
    {
        HeadStandard = 0,
        HeadXAndDiamond = 1,
        HeadTriangle = 2,
        HeadSquare = 3,
        HeadDiamond = 4
    };
    enum EArtic
    {
        ArticNone = 0,
        ArticCircle = 1,
        ArticPlus = 2,
        ArticCircleBisected = 3
    };
    // The flat image: default real pitch (1 byte), default display data (4),
    // the mapping count (2), then 5 bytes a mapping.
    enum
    {
        FlatHeaderSize = 7,
        FlatMappingSize = 5
    };

    // An empty layout: real pitch 58 and display pitch 60 with a triangle
    // head as the defaults. Null when memory is short.
    static CPercLayout* Create();
    static void Destroy(CPercLayout* layout);
    // A deep copy; null when memory is short.
    CPercLayout* CreateClone() const;

    // Maps real to display (both 0-127), replacing any mapping of real. 0
    // for a pitch out of range or when memory is short (the old mapping of
    // real is gone then).
    int SetMapping(int real, int display, int head, int artic, int circled);
    // 0 when real is not mapped.
    int DeleteMapping(int real);
    void DeleteAllMappings();
    int GetCount() const { return m_forward.GetCount(); }
    int IsMappedRealPitch(int real) const { return m_forward.Lookup(real, nullptr); }
    int IsMappedDisplayPitch(int display) const { return m_reverse.Lookup(display, nullptr); }

    // Every out-pointer may be null.
    // The display pitch of real, or the default one.
    int GetDisplayPitch(int real, int* head, int* artic, int* circled) const;
    // The number of real pitches drawn at display; 1 when none (the default
    // stands in).
    int GetRealPitchCount(int display) const;
    // Real pitch number index (0 the most recent) drawn at display; the
    // default real pitch when display is not mapped.
    int GetRealPitch(int display, int index, int* head, int* artic, int* circled) const;

    void SetDefaultMapping(int real, int display, int head, int artic, int circled);
    int GetDefaultRealPitch() const { return m_nDefaultRealPitch; }
    void SetDefaultRealPitch(int real) { m_nDefaultRealPitch = real; }
    int GetDefaultDisplayPitch(int* head, int* artic, int* circled) const;
    void SetDefaultDisplayPitch(int display, int head, int artic, int circled);

    // The flat image (the work-file form of a track's layout and of the
    // host's presets), little-endian, mappings in ascending real pitch.
    long FlatLength() const;
    // Writes exactly FlatLength() bytes.
    void SaveToFlat(unsigned char* buffer) const;
    // Replaces the mappings and defaults with those of the image in the
    // length bytes at buffer. 0 when the image is shorter than its header
    // or its mapping count says (the mappings it holds stay loaded), or at
    // the first mapping SetMapping refuses (those before it stay).
    int LoadFromFlat(const unsigned char* buffer, long length);

    static uint32_t Pack(int pitch, int head, int artic, int circled);

private:
    CPercLayout();
    ~CPercLayout();
    CPercLayout(const CPercLayout&) = delete;
    CPercLayout& operator=(const CPercLayout&) = delete;

    static int Unpack(uint32_t data, int* head, int* artic, int* circled);
    // Takes real out of the reverse array of display, dropping an emptied
    // array.
    void removeReverse(int display, int real);

    CIntToPercDataDict m_forward;
    CIntToPercDataArrayDict m_reverse;
    int m_nDefaultRealPitch;
    uint32_t m_dwDefaultDisplay;
};
