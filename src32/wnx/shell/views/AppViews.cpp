#include "src32/wnx/shell/views/AppViews.h"

HWND ActiveViewWindow = nullptr;
