// The stream and persistence interfaces and the memory stream on global
// memory (see compat/CompatStream.h).
#pragma once

#include <windows.h>

#include "compat/CompatStream.h"
