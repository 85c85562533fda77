// The engine's last error.
#include "audio/engine/entry/AudErrors.h"

long theAudHR = 0;
