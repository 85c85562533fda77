// Names of the engine's temporary audio files.
#include <cstring>
#include <ctime>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/IFileSys.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

namespace {

const int Attempts = 5;
// In milliseconds: a full second moves the time part of the next name on.
const DWORD WaitBetweenAttempts = 1000;

// Raised on every attempt, so names made within one second differ.
unsigned g_tempNameCounter = 0;

// v in base 36 with lower-case letters.
void Base36(unsigned long v, char (&out)[16])
{
  char digits[16];
  int count = 0;
  // The test comes last so that 0 still gives one digit. Digits arrive lowest first and are
  // reversed below: 71 yields 'z' (35), then '1', and becomes "1z".
  do {
    unsigned digit = v % 36;
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    v /= 36;
  } while (v);
  for (int i = 0; i < count; ++i)
    out[i] = digits[count - 1 - i];
  out[count] = '\0';
}

} // namespace

HRESULT AudGetTempName(IFileSys* fs, char* buffer, int size, const char* prefix,
                       const char* extension)
{
  if (!fs || !buffer || size <= 0)
    return AudSetHR(E_INVALIDARG);

  char shortPrefix[3] = "~";
  if (prefix) {
    std::strncpy(shortPrefix, prefix, 2);
    // strncpy adds no terminator when prefix has two or more characters.
    shortPrefix[2] = '\0';
  }
  if (!extension)
    extension = "WA~";

  HRESULT hr = fs->GetWaveFileDir(buffer, size);
  if (FAILED(hr))
    return AudSetHR(hr);
  buffer[size - 1] = '\0';
  CString folder(buffer);
  // A root folder such as "C:\" already ends in a backslash; others get one before the name is
  // joined on.
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
    folder += '\\';

  // The canonical name may be longer than the caller's buffer; it is cut to
  // fit only at the end.
  int canonSize = (size > MAX_PATH ? size : MAX_PATH) + 64;
  char* canon = static_cast<char*>(UtilAlloc(canonSize));
  if (!canon)
    return AudSetHR(E_OUTOFMEMORY);

  hr = E_FAIL;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    unsigned long long seconds = static_cast<unsigned long long>(std::time(nullptr));
    // Each second owns ten consecutive numbers, and the counter's last digit picks one: second
    // 1000 with counter 3 gives 10003 before the constant is added. The mask keeps 32 bits, so the
    // number has at most seven base-36 digits.
    unsigned long v = static_cast<unsigned long>(
        (seconds * 10 + g_tempNameCounter % 10 + 0x1747B200ULL) & 0xFFFFFFFFULL);
    char number[16];
    Base36(v, number);
    ++g_tempNameCounter;

    CString name(folder);
    name += shortPrefix;
    name += number;
    name += '.';
    name += extension;
    HRESULT canonResult = fs->GetCanonName(name, canon, canonSize);
    if (FAILED(canonResult)) {
      // A failed name lookup ends the loop at once and returns its own code in place of E_FAIL.
      hr = canonResult;
      break;
    }
    if (!fs->Exists(canon)) {
      std::strncpy(buffer, canon, size - 1);
      buffer[size - 1] = '\0';
      hr = S_OK;
      break;
    }
    Sleep(WaitBetweenAttempts);
  }
  // Success, failure and running out of attempts all come through here, so the buffer is freed
  // once on each path.
  UtilFree(canon);
  if (FAILED(hr))
    return AudSetHR(hr);
  return S_OK;
}
