// Puts the program folder of the vendor's audio hardware at the front of the
// search path of the audio edition of the main program.
#include <cstring>

#include "audio/engine/registry/AudRegistry.h"

namespace {

// Bytes read of either value.
const DWORD ValueSize = 520;

// The REG_SZ value name of key into text (ValueSize + 1 bytes, always
// terminated); false when the key has no such string.
bool ReadString(HKEY key, const char* name, char* text)
{
  DWORD type = 0;
  DWORD size = ValueSize;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    text[0] = '\0';
    return false;
  }
  text[size < ValueSize ? size : ValueSize] = '\0';
  return true;
}

} // namespace

HRESULT UpdateHardwarePathIn(HKEY machineRoot)
{
  char home[ValueSize + 1];
  HKEY vendorKey = nullptr;
  if (RegOpenKeyExA(machineRoot, AUD_V8_KEY, 0, KEY_READ, &vendorKey) != ERROR_SUCCESS)
    return E_FAIL;
  bool haveHome = ReadString(vendorKey, "Home", home);
  RegCloseKey(vendorKey);
  if (!haveHome)
    return E_FAIL;

  HKEY appKey = nullptr;
  if (RegCreateKeyExA(machineRoot, AUD_APP_PATH_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &appKey, nullptr) != ERROR_SUCCESS)
    return E_FAIL;
  char path[ValueSize + 1];
  ReadString(appKey, "Path", path);

  size_t homeLength = std::strlen(home);
  if (_strnicmp(path, home, homeLength) != 0) {
    char joined[2 * ValueSize + 2];
    std::strcpy(joined, home);
    std::strcat(joined, ";");
    std::strcat(joined, path);
    RegSetValueExA(appKey, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(joined),
                   static_cast<DWORD>(std::strlen(joined) + 1));
  }
  RegCloseKey(appKey);
  return S_OK;
}

HRESULT UpdateHardwarePath()
{
  return UpdateHardwarePathIn(HKEY_LOCAL_MACHINE);
}
