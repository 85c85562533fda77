// The type information of IPlugInParams, loaded on first need from the
// registered type library (LIBID_PlugInTypeLibrary 1.0, locale 0) and kept
// for the rest of the process, shared by every effect object; when loading
// fails nothing is kept and the next call tries again.
#pragma once

#include <oaidl.h>

// Null when the type library is not registered or cannot be loaded. The
// result holds no reference of the caller's.
ITypeInfo* GetPlugInParamsTypeInfo();
