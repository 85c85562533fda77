// NxTestPlugIn.DLL, the test plug-in module: one in-place filter and one
// page, under class ids of the loading process (slots below).
#pragma once

const int kModuleFilterSlot = 0x100;
const int kModulePageSlot = 0x101;
