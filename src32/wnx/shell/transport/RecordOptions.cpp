#include "src32/wnx/shell/transport/RecordOptions.h"

int g_bReplaceMode = 0;
int g_bAutoPunch = 0;
