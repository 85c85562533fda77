// The COM library calls the engine makes when it opens and closes (see
// compat/CompatCom.h), with IUnknown, IClassFactory and the stream
// interfaces of objidl.h.
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <objidl.h>

#include "compat/CompatCom.h"
