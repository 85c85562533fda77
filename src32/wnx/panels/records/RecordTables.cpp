/*
 * Keeps one shared set of id tables for the record in hand: writing gives pictures their ids, and
 * reading looks those ids up.
 */
#include "src32/wnx/panels/records/RecordTables.h"

#include "src32/wnx/panels/widgets/WidgetFactory.h"

void PanelRecordTables::Clear()
{
    writeIds.clear();
    writeTable.clear();
    readTable.clear();
    widgetIds.clear();
    nesting = 0;
}

PanelRecordTables& GetPanelRecordTables()
{
    static PanelRecordTables tables;
    return tables;
}

int32_t RegisterBitmap(const CSharedBitmap& bitmap)
{
    PanelRecordTables& tables = GetPanelRecordTables();
    const CSharedBitmap::CImp* imp = bitmap.GetImp();
    auto found = tables.writeIds.find(imp);
    if (found != tables.writeIds.end())
        return found->second;
    // Numbering starts at 1 because 0 stands for no picture. A default face gets an id too but no
    // table entry, so the reader misses it and puts in its own default.
    const int32_t id = static_cast<int32_t>(tables.writeIds.size()) + 1;
    tables.writeIds.emplace(imp, id);
    if (!IsLoadedPanelFace(bitmap) && bitmap.HasImage())
        tables.writeTable.emplace(id, bitmap);
    return id;
}

int ResolveBitmap(int32_t id, CSharedBitmap* face)
{
    if (id == 0)
        return 1;
    PanelRecordTables& tables = GetPanelRecordTables();
    auto found = tables.readTable.find(id);
    if (found == tables.readTable.end())
        return 0;
    *face = found->second;
    return 1;
}
