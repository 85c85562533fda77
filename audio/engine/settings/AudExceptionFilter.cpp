// The fault report: the message composed from the library's strings and the
// module section that holds the faulting address.
#include "audio/engine/settings/AudExceptionFilter.h"

#include <cstdio>
#include <cstring>

#include "audio/engine/entry/AudModule.h"
#include "audio/engine/entry/AudStringIds.h"

namespace {

// Turns a structured exception into a message for the user and the answer into a filter result.
// AudExceptionFilter has AudFormatExceptionMessage compose the text, shows it and maps the button
// pressed. The text is built in order from string resources: code and name, module file, address
// with section and offset, then the advice. FindSection supplies the module and section by reading
// the PE headers of the image in memory.
struct ExceptionName
{
  DWORD code;
  int stringId;
};

// Each number is the id of a string resource, so the table and the library's string table must
// change together.
const ExceptionName ExceptionNames[] = {
  {EXCEPTION_ACCESS_VIOLATION, 30},       {EXCEPTION_IN_PAGE_ERROR, 31},
  {STATUS_NO_MEMORY, 32},                 {EXCEPTION_ILLEGAL_INSTRUCTION, 33},
  {EXCEPTION_NONCONTINUABLE_EXCEPTION, 34}, {EXCEPTION_INVALID_DISPOSITION, 35},
  {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, 36},  {EXCEPTION_FLT_DENORMAL_OPERAND, 37},
  {EXCEPTION_FLT_DIVIDE_BY_ZERO, 38},     {EXCEPTION_FLT_INEXACT_RESULT, 39},
  {EXCEPTION_FLT_INVALID_OPERATION, 40},  {EXCEPTION_FLT_OVERFLOW, 41},
  {EXCEPTION_FLT_STACK_CHECK, 42},        {EXCEPTION_FLT_UNDERFLOW, 43},
  {EXCEPTION_INT_DIVIDE_BY_ZERO, 44},     {EXCEPTION_INT_OVERFLOW, 45},
  {EXCEPTION_PRIV_INSTRUCTION, 46},       {EXCEPTION_STACK_OVERFLOW, 47},
  {STATUS_CONTROL_C_EXIT, 48},
};

int NameStringOf(DWORD code)
{
  for (const ExceptionName& name : ExceptionNames)
    if (name.code == code)
      return name.stringId;
  return IDS_AUD_FAULT_UNKNOWN;
}

// Clearing the buffer first makes a missing string read as empty text. LoadStringA cuts longer
// strings to the buffer.
void LoadText(int id, char* buffer, int size)
{
  buffer[0] = '\0';
  LoadStringA(AudGetInstance(), id, buffer, size);
}

// The module holding address, its 1-based section number and the offset
// inside that section (0 and 0 when no section holds it).
HMODULE FindSection(const void* address, unsigned long* section, unsigned long* offset)
{
  *section = 0;
  *offset = 0;
  MEMORY_BASIC_INFORMATION memory;
  if (!VirtualQuery(address, &memory, sizeof memory) || !memory.AllocationBase)
    return nullptr;
  // For code in a loaded image the allocation base is the module's load address, which is also its
  // HMODULE. Memory without the DOS and NT signatures belongs to no module, and null is returned.
  const BYTE* base = static_cast<const BYTE*>(memory.AllocationBase);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE)
    return nullptr;
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE)
    return nullptr;
  DWORD_PTR rva = reinterpret_cast<DWORD_PTR>(address) - reinterpret_cast<DWORD_PTR>(base);
  const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
    DWORD start = sections[i].VirtualAddress;
    // Takes the larger of the two sizes, since the raw size is rounded up to the file alignment
    // and the virtual size can exceed it through zero-filled data.
    DWORD extent = sections[i].Misc.VirtualSize > sections[i].SizeOfRawData
                       ? sections[i].Misc.VirtualSize
                       : sections[i].SizeOfRawData;
    // The end is exclusive. With a first section at 0x1000 of extent 0x500, an rva of 0x1234 gives
    // section 1 and offset 0x234.
    if (rva >= start && rva < static_cast<DWORD_PTR>(start) + extent) {
      *section = i + 1u;
      *offset = static_cast<unsigned long>(rva - start);
      break;
    }
  }
  // Reached without a match too, as for an address inside the headers: the module is still
  // returned, with section and offset 0.
  return reinterpret_cast<HMODULE>(const_cast<BYTE*>(base));
}

} // namespace

int AudFormatExceptionMessage(const EXCEPTION_POINTERS* info, char* buffer, int size)
{
  if (!info || !info->ExceptionRecord || !buffer || size <= 0)
    return 0;
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  char format[256];
  char name[64];
  char text[1024];
  char part[512];

  LoadText(NameStringOf(record->ExceptionCode), name, sizeof name);
  LoadText(IDS_AUD_FAULT_CODE, format, sizeof format);
  // The format comes from the resources and must take an unsigned long followed by a string, in
  // that order.
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(record->ExceptionCode), name);

  unsigned long section = 0;
  unsigned long offset = 0;
  HMODULE module = FindSection(record->ExceptionAddress, &section, &offset);
  char moduleName[MAX_PATH] = "";
  if (module)
    GetModuleFileNameA(module, moduleName, MAX_PATH);
  // strncat's limit does not count the terminator it adds, hence the extra 1. Once text is full,
  // the later parts add nothing.
  std::strncat(text, moduleName, sizeof text - std::strlen(text) - 1);

  // The product is 32-bit: the address is shown in 8 digits (a 64-bit test
  // build shows its low half).
  LoadText(IDS_AUD_FAULT_ADDRESS, format, sizeof format);
  // This format must take three unsigned longs: address, section and offset.
  std::snprintf(part, sizeof part, format,
                static_cast<unsigned long>(reinterpret_cast<DWORD_PTR>(record->ExceptionAddress)),
                section, offset);
  std::strncat(text, part, sizeof text - std::strlen(text) - 1);
  LoadText(IDS_AUD_FAULT_UNSTABLE, part, sizeof part);
  std::strncat(text, part, sizeof text - std::strlen(text) - 1);
  LoadText(IDS_AUD_FAULT_CHOICE, part, sizeof part);
  std::strncat(text, part, sizeof text - std::strlen(text) - 1);

  lstrcpynA(buffer, text, size);
  return 1;
}

int AudExceptionFilter(EXCEPTION_POINTERS* info)
{
  char text[1024];
  // Without a message the box still appears, with empty text, so the user can choose.
  if (!AudFormatExceptionMessage(info, text, sizeof text))
    text[0] = '\0';
  char caption[64];
  LoadText(IDS_AUD_FAULT_CAPTION, caption, sizeof caption);
  int choice = MessageBoxA(nullptr, text, caption, MB_OKCANCEL | MB_ICONEXCLAMATION);
  // Only OK stops the operation. Cancel, closing the box and a box that could not be shown all
  // give AudFilterContinue.
  return choice == IDOK ? AudFilterHandle : AudFilterContinue;
}
