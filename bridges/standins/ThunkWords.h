// Reading a routine's parameter words on the 16-bit side of a stand-in.
#pragma once

#include "bridges/thunk/ThunkLayer.h"

class ThunkWords
{
public:
    ThunkWords(const uint16_t* words, unsigned count) : words_(words), count_(count) {}

    // The 16-bit parameter at word i.
    uint32_t W(unsigned i) const { return i < count_ ? words_[i] : 0; }
    // The 32-bit parameter at words i and i + 1.
    uint32_t D(unsigned i) const { return W(i) | W(i + 1) << 16; }
    // The flat pointer of the 16:16 address at words i and i + 1, over size
    // bytes; null when it does not map.
    template <class T = void>
    T* P(unsigned i, uint32_t size) const
    {
        return static_cast<T*>(ThunkGetVDMPointer(D(i), size, TRUE));
    }

private:
    const uint16_t* words_;
    unsigned count_;
};
