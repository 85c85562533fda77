/*
 * Keeps one row per registered class across parallel arrays, and one slot table per factory kind.
 * Add fills a row and claims a slot, whose number picks the creation function stored in the
 * template; that function later asks GetFactory for what the slot holds at that moment. Withdraw
 * closes gaps between rows but never moves a slot, because the creation functions are tied to slot
 * numbers.
 */
#include "plugins/host/FactoryTables.h"

#include "plugins/host/KindEntryPoints.h"

namespace {

struct SKindTable
{
  // One past the highest filled slot, not the number of factories: lower slots may be null after a
  // Withdraw.
  int count;
  void* factories[CFactoryTables::kMaxOfKind];
};

// One set per process, filled as modules register at their load. No lock:
// modules register from their entry functions, which the loader serialises.
CDsFactoryTemplate g_templates[CFactoryTables::kMaxClasses];
IPlugInInfo* g_info[CFactoryTables::kMaxClasses];
HMODULE g_owners[CFactoryTables::kMaxClasses];
// Where each template entry's factory sits in its kind table.
EFactoryKind g_entryKind[CFactoryTables::kMaxClasses];
int g_entrySlot[CFactoryTables::kMaxClasses];
int g_templateCount = 0;
SKindTable g_kinds[FactoryKindCount];

}  // namespace

HMODULE ModuleOfAddress(const void* address)
{
  // For an address inside a loaded image, the allocation base is the image's base, which is also
  // its HMODULE.
  MEMORY_BASIC_INFORMATION info = {};
  if (!address || VirtualQuery(address, &info, sizeof info) == 0)
    return nullptr;
  return static_cast<HMODULE>(info.AllocationBase);
}

HMODULE ModuleOfObject(const void* object)
{
  // The virtual table lies in the image of the module whose class it is,
  // wherever the object itself was made.
  return object ? ModuleOfAddress(*static_cast<const void* const*>(object)) : nullptr;
}

HRESULT CFactoryTables::Add(EFactoryKind kind, void* factory, IPlugInInfo* info, const wchar_t* name,
                            const CLSID* clsid, HMODULE module)
{
  SKindTable& table = g_kinds[kind];
  // Both limits are tested before anything is written, so a refused Add leaves rows and slots as
  // they were.
  if (g_templateCount >= kMaxClasses)
    return E_UNEXPECTED;
  // A slot freed by a withdrawn module is taken again before a new one.
  int slot = 0;
  // With slots 0 and 2 filled and count 3, this stops at 1 and count stays 3; with 0 to 2 filled
  // it stops at 3 and count becomes 4.
  while (slot < table.count && table.factories[slot])
    ++slot;
  if (slot >= kMaxOfKind)
    return E_UNEXPECTED;
  const int n = g_templateCount;
  g_templates[n].m_Name = name;
  g_templates[n].m_ClsID = clsid;
  g_templates[n].m_lpfnNew = GetKindEntryPoint(kind, slot);
  g_templates[n].m_lpfnInit = nullptr;
  g_info[n] = info;
  g_owners[n] = module;
  g_entryKind[n] = kind;
  g_entrySlot[n] = slot;
  table.factories[slot] = factory;
  if (slot == table.count)
    ++table.count;
  ++g_templateCount;
  return S_OK;
}

void CFactoryTables::Withdraw(HMODULE module)
{
  // With owners A, B, A, withdrawing A empties two slots and moves B's row from 1 to 0. Row
  // indexes held from before are then out of date.
  int kept = 0;
  for (int i = 0; i < g_templateCount; ++i) {
    if (g_owners[i] == module) {
      g_kinds[g_entryKind[i]].factories[g_entrySlot[i]] = nullptr;
      continue;
    }
    g_templates[kept] = g_templates[i];
    g_info[kept] = g_info[i];
    g_owners[kept] = g_owners[i];
    g_entryKind[kept] = g_entryKind[i];
    g_entrySlot[kept] = g_entrySlot[i];
    ++kept;
  }
  g_templateCount = kept;
  // Only empty slots at the end are trimmed. A gap below a live factory stays counted, or
  // GetFactory would refuse that factory's slot.
  for (SKindTable& table : g_kinds) {
    while (table.count > 0 && !table.factories[table.count - 1])
      --table.count;
  }
}

void CFactoryTables::Clear()
{
  g_templateCount = 0;
  for (SKindTable& table : g_kinds) {
    // The factories are only forgotten, not deleted, as their modules own them.
    for (void*& factory : table.factories)
      factory = nullptr;
    table.count = 0;
  }
}

const CDsFactoryTemplate* CFactoryTables::GetTemplates()
{
  return g_templates;
}

int CFactoryTables::GetTemplateCount()
{
  return g_templateCount;
}

IPlugInInfo* CFactoryTables::GetInfo(int entry)
{
  return entry >= 0 && entry < g_templateCount ? g_info[entry] : nullptr;
}

HMODULE CFactoryTables::GetOwner(int entry)
{
  return entry >= 0 && entry < g_templateCount ? g_owners[entry] : nullptr;
}

bool CFactoryTables::Owns(HMODULE module)
{
  for (int entry = 0; entry < g_templateCount; ++entry) {
    if (g_owners[entry] == module)
      return true;
  }
  return false;
}

HMODULE CFactoryTables::GetSoleOwner()
{
  // Each later row is compared with row 0, so a single row passes without a comparison.
  for (int entry = 1; entry < g_templateCount; ++entry) {
    if (g_owners[entry] != g_owners[0])
      return nullptr;
  }
  return g_templateCount > 0 ? g_owners[0] : nullptr;
}

void* CFactoryTables::GetFactory(EFactoryKind kind, int slot)
{
  const SKindTable& table = g_kinds[kind];
  return slot >= 0 && slot < table.count ? table.factories[slot] : nullptr;
}

int CFactoryTables::GetKindCount(EFactoryKind kind)
{
  return g_kinds[kind].count;
}
