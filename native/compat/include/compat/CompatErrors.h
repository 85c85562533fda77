// Result codes: the HRESULT values and system error numbers the engine code
// names, with the values they have on the platform (files and results keep
// them), and the calling thread's last error.
#pragma once

#include "compat/CompatTypes.h"

// The sign bit is the severity, so any value that is not negative counts as success, S_FALSE
// included.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// Severity goes to bit 31, the facility to bit 16 and up, the code to the low 16 bits: 1, 7 and 5
// give 0x80070005, which is E_ACCESSDENIED.
#define MAKE_HRESULT(severity, facility, code)                                                     \
    (static_cast<HRESULT>((static_cast<ULONG>(severity) << 31) |                           \
                          (static_cast<ULONG>(facility) << 16) |                           \
                          static_cast<ULONG>(code)))
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
// The mask also removes the severity bit and the copies of it that the shift of a negative value
// brings in: 0x80070005 gives 7.
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1FFF)
// Zero and negative values pass through unchanged, so success stays S_OK and a value already
// converted is not altered; 2 becomes 0x80070002. The argument is evaluated more than once, so it
// should have no side effects.
#define HRESULT_FROM_WIN32(error)                                                                  \
    (static_cast<HRESULT>(error) <= 0 ? static_cast<HRESULT>(error)                                \
                                      : static_cast<HRESULT>((static_cast<ULONG>(error) & 0xFFFF) | 0x80070000UL))

#define S_OK (static_cast<HRESULT>(0L))
// Passes SUCCEEDED just as S_OK does; code that must tell the two apart has to compare with S_OK.
#define S_FALSE (static_cast<HRESULT>(1L))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001UL))
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002UL))
#define E_POINTER (static_cast<HRESULT>(0x80004003UL))
#define E_ABORT (static_cast<HRESULT>(0x80004004UL))
#define E_FAIL (static_cast<HRESULT>(0x80004005UL))
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFFUL))
// This and the next three are system errors in HRESULT form, facility 7:
// HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), 87 or 0x57, equals E_INVALIDARG.
#define E_ACCESSDENIED (static_cast<HRESULT>(0x80070005UL))
#define E_HANDLE (static_cast<HRESULT>(0x80070006UL))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000EUL))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057UL))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110UL))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111UL))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154UL))
#define CO_E_NOTINITIALIZED (static_cast<HRESULT>(0x800401F0UL))
#define CO_E_DLLNOTFOUND (static_cast<HRESULT>(0x800401F8UL))
#define STG_E_INVALIDFUNCTION (static_cast<HRESULT>(0x80030001UL))
#define STG_E_INVALIDPOINTER (static_cast<HRESULT>(0x80030009UL))
#define STG_E_MEDIUMFULL (static_cast<HRESULT>(0x80030070UL))

// From here on the values are plain system error numbers, not HRESULTs. SUCCEEDED would accept
// ERROR_FILE_NOT_FOUND, since 2 is positive, so convert with HRESULT_FROM_WIN32 before returning
// one as a result.
#define NO_ERROR 0L
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_NOT_OWNER 288L
#define ERROR_FILE_INVALID 1006L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_NOT_LOCKED 158L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_BAD_EXE_FORMAT 193L

// Read this directly after the failed call, before another call on the same thread can replace the
// value.
DWORD GetLastError();
void SetLastError(DWORD error);

// A line for the debugger's log; the native programs write it to standard
// error, where a test run's log keeps it.
void OutputDebugStringA(LPCSTR text);
