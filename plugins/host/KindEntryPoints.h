// The 64 fixed creation entry points of each factory kind: entry point i
// of a kind makes an object from factory slot i of that kind.
#pragma once

#include "plugins/host/FactoryTables.h"

DsCreateObjectFn GetKindEntryPoint(EFactoryKind kind, int slot);
