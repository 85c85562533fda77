// Registration of audio drivers (COM in-process servers), the per-user list
// of driver classes, and the hardware vendor's program folder in the search
// path of the audio edition of the main program.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// Key of the registered drivers under HKEY_LOCAL_MACHINE (one subkey per
// class) and of the per-user list under HKEY_CURRENT_USER.
#define AUD_DRIVERS_KEY "SOFTWARE\\Norvanta Music Software\\Audio Drivers"
// The vendor's key (read only) and the program's search path key, both
// under HKEY_LOCAL_MACHINE.
#define AUD_V8_KEY "SOFTWARE\\Digital Audio Labs\\V8 API\\CurrentVersion"
#define AUD_APP_PATH_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\NORVAUD.EXE"

extern "C" {

// Writes HKCR\CLSID\{clsid} (description, InprocServer32 = path) and the
// class key under the drivers key of HKLM (description). E_FAIL when a key
// cannot be opened or created.
VLWAUD_API HRESULT AudRegisterDriver(GUID clsid, const char* description, const char* path);
// Deletes both class keys; 0 also when they did not exist.
VLWAUD_API HRESULT AudUnregisterDriver(GUID clsid);
// The per-user list of driver classes: a string value named by the decimal
// index under the drivers key of HKCU.
VLWAUD_API HRESULT AudGetDriverCLSID(int index, GUID* clsid);
VLWAUD_API HRESULT AudSetDriverCLSID(int index, GUID clsid);

// Puts the vendor's "Home" folder at the front of the program's "Path"
// unless it is there already. E_FAIL, nothing changed, without the vendor's
// key or value.
VLWAUD_API HRESULT UpdateHardwarePath();
// The same with both keys taken under machineRoot instead of
// HKEY_LOCAL_MACHINE (tests use a private key of their own).
VLWAUD_API HRESULT UpdateHardwarePathIn(HKEY machineRoot);

// The class in registry form ("{XXXXXXXX-XXXX-...}"), into out (64 bytes
// hold it).
VLWAUD_API HRESULT AudGuidToRegistryForm(REFGUID clsid, char* out, int outSize);

// Conversions in the system's ANSI code page: E_INVALIDARG for a null text
// or an output too small for the text and its terminator, E_FAIL when the
// conversion fails.
VLWAUD_API HRESULT WideToAnsi(const wchar_t* text, char* out, int outSize);
VLWAUD_API HRESULT AnsiToWide(const char* text, wchar_t* out, int outCount);

} // extern "C"
