// The "EvtFilt" page: one event filter edited in the property-pages dialog,
// with the presets of the event filter's collection.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

struct DialogField;

// Edits filter which (0..2) over the active view's window (parent is not
// used): 1 on OK with the record changed, 0 on Cancel or a bad which with
// the record as it was.
int EvtFiltDialog(HWND parent, int which);

// The page's field table: 68 entries whose order is the stored preset
// format.
enum { EvtFiltFieldCount = 68 };
DialogField* GetEvtFiltFields();
// Record to table (key fields name keys in keySignature) and back.
void LoadEvtFiltFields(const int32_t* record, int keySignature);
void StoreEvtFiltFields(int32_t* record);
