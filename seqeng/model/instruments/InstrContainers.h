// Typed containers of the name lists and instruments. Each only casts over
// the untyped container it derives from, so order, growth and results are
// those of CPtrToPtrDict and CPtrArray: dictionaries keep their pairs in
// ascending order of the key read as a signed 32-bit number. None of them
// owns what it holds. operator new and delete come from CCollection (the
// utility library's heap).
#pragma once

#include "util/containers/TypedArray.h"
#include "util/containers/TypedDict.h"

class CNameList;
class CInstrument;
class CString;

// An instrument's patch-name and note-name lists, keyed by bank (and patch).
class CLongToNameListPtrDict : public CDict<long, CNameList*>
{
public:
    explicit CLongToNameListPtrDict(int growStep = 16, int initialCount = 0)
        : CDict<long, CNameList*>(growStep, initialCount)
    {
    }
};

// An instrument's drum flags, keyed like its note-name lists.
class CLongToBoolDict : public CDict<long, int>
{
public:
    explicit CLongToBoolDict(int growStep = 16, int initialCount = 0) : CDict<long, int>(growStep, initialCount) {}
};

// An editable name list's own names by index; the texts live in the name
// text pool.
class CIntToCharPtrDict : public CDict<int, char*>
{
public:
    explicit CIntToCharPtrDict(int growStep = 16, int initialCount = 0) : CDict<int, char*>(growStep, initialCount) {}
};

// The instrument assignment map: the key (port & 255) * 256 + channel is
// stored zero-extended, so keys sort from 0 to 65535.
class CWordToInstrPtrDict : public CDict<unsigned short, CInstrument*>
{
public:
    explicit CWordToInstrPtrDict(int growStep = 16, int initialCount = 0)
        : CDict<unsigned short, CInstrument*>(growStep, initialCount)
    {
    }
};

class CNameListPtrArray : public CArray<CNameList*>
{
public:
    explicit CNameListPtrArray(int growStep = 16, int initialCount = 0) : CArray<CNameList*>(growStep, initialCount) {}
};

class CInstrumentPtrArray : public CArray<CInstrument*>
{
public:
    explicit CInstrumentPtrArray(int growStep = 16, int initialCount = 0)
        : CArray<CInstrument*>(growStep, initialCount)
    {
    }
};

class CSeqStringPtrArray : public CArray<CString*>
{
public:
    explicit CSeqStringPtrArray(int growStep = 16, int initialCount = 0) : CArray<CString*>(growStep, initialCount) {}
};
