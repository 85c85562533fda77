// ANSI and wide text conversions of the registration functions.
#include "audio/engine/registry/AudRegistry.h"

// Converts zero-terminated text between wide characters and the ANSI code page. Both functions
// make a measuring call first, so a short output is refused before anything is written to it.
HRESULT WideToAnsi(const wchar_t* text, char* out, int outSize)
{
  if (!text || !out || outSize <= 0)
    return E_INVALIDARG;
  // Length -1 makes the count include the terminator: "abc" needs 4 bytes.
  int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0)
    return E_FAIL;
  if (needed > outSize)
    return E_INVALIDARG;
  if (!WideCharToMultiByte(CP_ACP, 0, text, -1, out, outSize, nullptr, nullptr))
    return E_FAIL;
  return S_OK;
}

HRESULT AnsiToWide(const char* text, wchar_t* out, int outCount)
{
  if (!text || !out || outCount <= 0)
    return E_INVALIDARG;
  int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (needed <= 0)
    return E_FAIL;
  // Both counts are in wide characters, not bytes.
  if (needed > outCount)
    return E_INVALIDARG;
  if (!MultiByteToWideChar(CP_ACP, 0, text, -1, out, outCount))
    return E_FAIL;
  return S_OK;
}
