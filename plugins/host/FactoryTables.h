// The factory tables of the process: the class template table that the
// class factory and unregistration read, the description table beside it,
// the owner module of each entry, and one table per kind of factory whose
// slot i the kind's creation entry point i serves.
#pragma once

#include "platform/dshow/DsClassFactory.h"
#include "plugins/host/PlugInFactories.h"

enum EFactoryKind
{
  FactoryKindInPlace = 0,
  FactoryKindBufToBuf = 1,
  FactoryKindPage = 2,
  FactoryKindCount = 3
};

class CFactoryTables
{
public:
  static constexpr int kMaxClasses = 192;
  static constexpr int kMaxOfKind = 64;

  // Enters factory (of kind, with its description or null) under name and
  // clsid, owned by module: E_UNEXPECTED when the tables are full.
  static HRESULT Add(EFactoryKind kind, void* factory, IPlugInInfo* info, const wchar_t* name, const CLSID* clsid,
                     HMODULE module);
  // Drops every entry of module.
  static void Withdraw(HMODULE module);
  // Empties all tables.
  static void Clear();

  static const CDsFactoryTemplate* GetTemplates();
  static int GetTemplateCount();
  static IPlugInInfo* GetInfo(int entry);
  static HMODULE GetOwner(int entry);
  // Whether module owns an entry.
  static bool Owns(HMODULE module);
  // The module that owns every entry; null when there are none or the
  // entries have several owners.
  static HMODULE GetSoleOwner();
  // The factory in slot of kind, null when there is none.
  static void* GetFactory(EFactoryKind kind, int slot);
  static int GetKindCount(EFactoryKind kind);
};

// The module whose image holds address.
HMODULE ModuleOfAddress(const void* address);
// The module of a polymorphic object's class: the owner of a factory.
HMODULE ModuleOfObject(const void* object);
