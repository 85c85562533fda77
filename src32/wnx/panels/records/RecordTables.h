// The module tables that live while one panel record is written or read:
// the pictures to write (by bitmap id), the pictures read (by id) and the
// widgets read (by their stored id). All are emptied after each record.
#pragma once

#include <cstdint>
#include <map>

#include "src32/wnx/panels/bitmaps/SharedBitmap.h"

class CWidget;

struct PanelRecordTables
{
    std::map<const CSharedBitmap::CImp*, int32_t> writeIds;
    std::map<int32_t, CSharedBitmap> writeTable;
    std::map<int32_t, CSharedBitmap> readTable;
    std::map<int32_t, CWidget*> widgetIds;
    // The clusters being read inside each other.
    int nesting = 0;

    void Clear();
};

PanelRecordTables& GetPanelRecordTables();

// The id a widget record stores for a picture (distinct and nonzero within
// one record); the picture enters the write table unless it is one of the
// loaded default faces or has no image data.
int32_t RegisterBitmap(const CSharedBitmap& bitmap);
// Gives the widget's face the picture read under id: 1 (0: nothing to do),
// 0 when the id is not in the read table.
int ResolveBitmap(int32_t id, CSharedBitmap* face);

// The deepest nesting of clusters a record may hold.
constexpr int kPanelClusterNestingMax = 32;
