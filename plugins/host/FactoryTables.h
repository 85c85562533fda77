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
  static const int kMaxClasses = 192;
  static const int kMaxOfKind = 64;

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
  // The factory in slot of kind, null when there is none.
  static void* GetFactory(EFactoryKind kind, int slot);
  static int GetKindCount(EFactoryKind kind);
};

// The module whose image holds address (the owner of a static factory).
HMODULE ModuleOfAddress(const void* address);
