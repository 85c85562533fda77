// The COM library calls the engine makes when it opens and closes (see
// compat/CompatCom.h), with IUnknown and IClassFactory.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "compat/CompatCom.h"
