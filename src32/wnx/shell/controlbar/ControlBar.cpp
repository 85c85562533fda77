#include "src32/wnx/shell/controlbar/ControlBar.h"

HWND ControlBarWindow = nullptr;
