// Panels follow MIDI input: one observer of the engine's input monitor
// turns what arrives on the input thread into events and whole
// system-exclusive blocks and posts them to the main thread, where every
// registered panel with Update on offers them to its actions.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>

class CPanelView;

// 1 when the view was registered (the observer joins the monitor with the
// first view); 0 when it already was or the monitor refused.
int AddPanelInputView(CPanelView* view);
// 1 when the view was registered (the observer leaves the monitor with the
// last view).
int RemovePanelInputView(CPanelView* view);
// Whether the observer is attached to the monitor.
bool IsPanelInputAttached();

// The largest system-exclusive message a panel assembles; a longer one is
// dropped.
constexpr size_t kPanelSysxLimit = 64 * 1024;
