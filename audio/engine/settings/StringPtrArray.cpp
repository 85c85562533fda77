// The array of CString pointers.
#include "audio/engine/settings/StringPtrArray.h"

CStringPtrArray::CStringPtrArray(int growStep, int initialCount) : m_array(growStep, initialCount)
{
}

CStringPtrArray::~CStringPtrArray() = default;
