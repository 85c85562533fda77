// The native build's stand-in for the platform header: the kernel32 services
// the engine code uses, and nothing that makes a window. Product sources
// include it unchanged; only the native build has this folder on its
// include path.
#pragma once

#include <cstring>

#include "compat/CompatTypes.h"
#include "compat/CompatErrors.h"
#include "compat/CompatFiles.h"
#include "compat/CompatMemory.h"
#include "compat/CompatMessageBox.h"
#include "compat/CompatModule.h"
#include "compat/CompatSync.h"
