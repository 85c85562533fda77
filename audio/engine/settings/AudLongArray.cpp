// The growable array of 32-bit values.
#include "audio/engine/settings/AudLongArray.h"

#include "util/containers/GrowBuf.h"

#ifdef _WIN32
// Wraps an untyped CGrowBuf as an array of long, with casts on the way in and out. Each method
// checks for a missing buffer first, so an array without storage acts as empty and refuses to
// grow.
static_assert(sizeof(long) == 4, "elements are 32-bit values");
#endif

namespace {
const int GrowStep = 8;
}

CAudLongArray::CAudLongArray() : m_pBuf(new CGrowBuf(sizeof(long), GrowStep, 0))
{
}

CAudLongArray::~CAudLongArray()
{
  delete m_pBuf;
}

int CAudLongArray::GetLength() const
{
  return m_pBuf ? m_pBuf->GetLength() : 0;
}

int CAudLongArray::SetLength(int length)
{
  return m_pBuf ? m_pBuf->SetLength(length) : 0;
}

// A stored -1 looks the same as an index out of range; compare with GetLength to tell them apart.
long CAudLongArray::operator[](int index) const
{
  if (!m_pBuf || index < 0 || index >= m_pBuf->GetLength())
    return -1;
  return static_cast<const long*>(m_pBuf->GetData())[index];
}

int CAudLongArray::Add(long value)
{
  if (!m_pBuf)
    return 0;
  int length = m_pBuf->GetLength();
  if (!m_pBuf->SetLength(length + 1))
    return 0;
  // The data pointer is fetched after SetLength because growing may move the elements.
  static_cast<long*>(m_pBuf->GetData())[length] = value;
  return 1;
}

void CAudLongArray::Flush()
{
  if (m_pBuf)
    m_pBuf->Flush();
}

int CAudLongArray::Copy(const CAudLongArray& other)
{
  if (&other == this)
    return 1;
  if (!m_pBuf || !other.m_pBuf)
    return 0;
  return m_pBuf->Copy(*other.m_pBuf);
}

CAudLongArray::operator long*() const
{
  return m_pBuf ? static_cast<long*>(m_pBuf->GetData()) : nullptr;
}
