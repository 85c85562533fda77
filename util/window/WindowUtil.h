// Every window, drawing and menu utility of the library in one include.
#pragma once

#include "util/window/BitmapButton.h"
#include "util/window/CenterWindow.h"
#include "util/window/CheckerDimmer.h"
#include "util/window/DisplayColors.h"
#include "util/window/Draw3dRect.h"
#include "util/window/DrawTextNF.h"
#include "util/window/MatchingFont.h"
#include "util/window/Menu.h"
#include "util/window/MouseMoveGenerator.h"
#include "util/window/SysColorBitmap.h"
#include "util/window/ToolTip.h"
#include "util/window/WindowRects.h"
