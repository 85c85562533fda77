/*
 * Frames an object's saved data with a version number in fixed-width text. Save writes the version
 * and then calls the WriteToStream hook; Load reads it back, keeps it and calls ReadFromStream, so
 * that hook can ask GetFileVersion what wrote the data. The default hooks read and write nothing
 * and report version 0.
 */
#include "platform/dshow/DsPersistStream.h"

#include <cstdio>

namespace {
// Eleven digits and a space.
const int kVersionChars = 12;
}

CDsPersistStream::CDsPersistStream() : m_bDirty(FALSE), m_dwFileVersion(0)
{
}

CDsPersistStream::~CDsPersistStream() = default;

HRESULT CDsPersistStream::IsDirty()
{
  return m_bDirty ? S_OK : S_FALSE;
}

HRESULT CDsPersistStream::Load(IStream* stream)
{
  if (!stream)
    return E_POINTER;
  HRESULT hr = S_OK;
  m_dwFileVersion = static_cast<DWORD>(ReadInt(stream, &hr));
  if (FAILED(hr))
    return hr;
  return ReadFromStream(stream);
}

HRESULT CDsPersistStream::Save(IStream* stream, BOOL clearDirty)
{
  if (!stream)
    return E_POINTER;
  HRESULT hr = WriteInt(stream, static_cast<int>(GetSoftwareVersion()));
  if (FAILED(hr))
    return hr;
  hr = WriteToStream(stream);
  if (FAILED(hr))
    return hr;
  // Reached only after both writes succeeded; a failed save leaves the flag as it was.
  m_bDirty = !clearDirty;
  return S_OK;
}

HRESULT CDsPersistStream::GetSizeMax(ULARGE_INTEGER* size)
{
  if (!size)
    return E_POINTER;
  size->QuadPart = static_cast<ULONGLONG>(kVersionChars * sizeof(WCHAR)) + static_cast<ULONGLONG>(SizeMax());
  return S_OK;
}

DWORD CDsPersistStream::GetSoftwareVersion()
{
  return 0;
}

int CDsPersistStream::SizeMax()
{
  return 0;
}

HRESULT CDsPersistStream::WriteToStream(IStream*)
{
  return S_OK;
}

HRESULT CDsPersistStream::ReadFromStream(IStream*)
{
  return S_OK;
}

HRESULT CDsPersistStream::WriteInt(IStream* stream, int value)
{
  char text[kVersionChars + 8];
  // The width counts a minus sign, so every 32-bit int fills eleven characters before the space: 7
  // gives "00000000007 " and -7 gives "-0000000007 ".
  snprintf(text, sizeof text, "%011d ", value);
  WCHAR wide[kVersionChars];
  for (int i = 0; i < kVersionChars; ++i)
    wide[i] = static_cast<unsigned char>(text[i]);
  return stream->Write(wide, sizeof wide, nullptr);
}

int CDsPersistStream::ReadInt(IStream* stream, HRESULT* hr)
{
  *hr = S_OK;
  WCHAR c = 0;
  ULONG got = 0;
  auto next = [&]() -> bool {
    *hr = stream->Read(&c, sizeof c, &got);
    // A short read, as at the end of the stream, counts as a failure.
    if (SUCCEEDED(*hr) && got != sizeof c)
      *hr = E_FAIL;
    return SUCCEEDED(*hr);
  };
  if (!next())
    return 0;
  bool negative = false;
  if (c == L'-') {
    negative = true;
    if (!next())
      return 0;
  }
  unsigned value = 0;
  while (c >= L'0' && c <= L'9') {
    value = value * 10 + static_cast<unsigned>(c - L'0');
    // This also consumes the character that ends the number, which leaves the stream at the
    // object's own data.
    if (!next())
      return 0;
  }
  return negative ? -static_cast<int>(value) : static_cast<int>(value);
}
