// A set of 128 flags stored as 16 bytes: flag n lives in byte n / 8 at bit
// n % 8 (bit 0 the least significant). Flags above 127 do not exist: setting
// or clearing one does nothing and reading one gives 0.
#pragma once

#include "util/UtilApi.h"

class VLWUTIL_API CBits128
{
public:
    enum { kFlagCount = 128, kByteCount = 16 };

    CBits128() { ClearAll(); }

    void Set(unsigned char n);
    void Clear(unsigned char n);
    BOOL Get(unsigned char n) const;
    void SetAll();
    void ClearAll();
    const unsigned char* GetBits() const { return m_bits; }

private:
    unsigned char m_bits[kByteCount];
};
