// The program's module, the libraries built into it, profile (INI) strings,
// the environment and the ANSI string helpers of kernel32.
//
// The native build links every library statically into one program, so the
// program is the module of all product code: GetModuleHandle of null, of any
// address in it or of a product library's name ("VLWUTIL.DLL", ...), and
// GetModuleFileName of that handle, name the running program.
//
// A library that the product loads by path at run time (an audio driver) is
// linked into the program too and registered at start-up under its file name
// with the entry points it exports (CompatRegisterModule). LoadLibraryA of a
// path naming an existing file of that name gives the built-in module, and
// GetProcAddress finds its exports. The program holds one copy of each
// library's code and data: loading the same name from two folders gives the
// same module, and freeing it last does not reset its data.
#pragma once

#include "compat/CompatTypes.h"

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001UL
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002UL
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004UL

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Besides the program, "KERNEL32" (with or without ".DLL") is a module, whose
// GetProcAddress finds the calls that the engine looks up at run time; a
// loaded built-in module is found by its file name.
HMODULE GetModuleHandleA(LPCSTR name);
BOOL GetModuleHandleExA(DWORD flags, LPCSTR nameOrAddress, HMODULE* module);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
typedef int(WINAPI* FARPROC)();
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// One exported entry point of a built-in module.
struct CompatExport
{
    const char* name;
    FARPROC call;
};
// Makes a built-in module of fileName (no folder, matched without regard to
// case) with the count entry points of exports (kept by reference: a static
// table). Gives true, so that a static initialiser can call it.
bool CompatRegisterModule(const char* fileName, const CompatExport* exports, size_t count);
// The built-in module registered under the file name of path, counted as
// loaded once more; null with ERROR_MOD_NOT_FOUND when path names no file,
// and with ERROR_BAD_EXE_FORMAT when no module is registered under its name.
HMODULE LoadLibraryA(LPCSTR path);
// Counts a load of a built-in module off; FALSE with ERROR_INVALID_HANDLE
// for any other handle or a module no longer loaded.
BOOL FreeLibrary(HMODULE module);
// No module entry functions run in the native program: nothing to turn off.
BOOL DisableThreadLibraryCalls(HMODULE module);
// The native program carries no string resources: every id is missing (0,
// an empty buffer).
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size);

// Profile strings follow the platform's rules: sections and keys match
// without regard to case, blanks around names and values are dropped, a
// missing file reads as empty, writing a null value deletes the key and a
// null key deletes the section.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR path);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path);

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);

// Text of the DOS character set (code page 437) in the Windows one (1252);
// from and to may be the same buffer.
BOOL OemToCharA(LPCSTR from, LPSTR to);
// The reverse: characters without a DOS counterpart become '?'.
BOOL CharToOemA(LPCSTR from, LPSTR to);
// The next character of a single-byte text (the terminator stays put).
LPSTR CharNextA(LPCSTR text);

int lstrlenA(LPCSTR text);
LPSTR lstrcpyA(LPSTR to, LPCSTR from);
LPSTR lstrcpynA(LPSTR to, LPCSTR from, int size);
LPSTR lstrcatA(LPSTR to, LPCSTR from);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);

#define LOCALE_INVARIANT 0x007F
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define NORM_IGNORECASE 0x00000001UL
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
// Compares the first lengths (-1: up to the terminator) of a and b, in the
// byte order of ASCII; the only flag known is NORM_IGNORECASE.
int CompareStringA(LCID locale, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB);
