// The panel record: one panel's name, window placement, tracks, widget
// tree and pictures, as a view record of the window-instance stream (the
// song's window data and the layout files).
#pragma once

#include <cstdint>
#include <string>

#include "src32/wnx/panels/widgets/WidgetFactory.h"

class CFile;
class CPanelModel;

// The record GUIDs: the current one (always written) and three older ones.
PanelGuid PanelRecordGuid();
PanelGuid PanelRecordGuidNoName();    // {B8462FA2-...}: no name, a bitmap table
PanelGuid PanelRecordGuidNoBitmaps(); // {B8462FA1-...}: no name, no bitmap table
PanelGuid PanelRecordGuidFirst();     // {B8462FA0-...}: no name, a bitmap table
// Whether the panel view reads records of this GUID.
bool IsPanelRecordGuid(const PanelGuid& guid);

constexpr int kPanelPlacementSize = 88;

// Why LoadPanelRecord refused a record.
enum class PanelRecordProblem
{
    None,
    // The data does not read as a panel record.
    Damaged,
    // Its pictures would decode to more than one file may have decoded
    // (SharedBitmap.h).
    PicturesTooLarge,
    // Memory, or the drawing side's bitmaps, ran out.
    NoMemory,
};

// What the record carries besides the widget tree.
struct PanelRecordInfo
{
    std::string name;
    bool hasName = false;
    // The placement block: the frame's WINDOWPLACEMENT (44 bytes), the
    // modes, sizes and the track count (filled in by the writer).
    uint8_t placement[kPanelPlacementSize] = {};
    int32_t changed = 0;
    int32_t recordMode = 0;
    int32_t updateMode = 1;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t charWidth = 0;
    int32_t charHeight = 0;
    // Set by the reader when the placement is to be applied (n > 0).
    bool applyPlacement = false;
    // Set by the reader: why it refused the record.
    PanelRecordProblem problem = PanelRecordProblem::None;
};

// Writes the record's data (the part after the 20-byte frame). 1 on success.
int SavePanelRecord(CPanelModel& panel, CFile& file, PanelRecordInfo& info);
// Reads length bytes of record data of the given GUID. With fromLayout the
// panel keeps its tracks and the name comes from the caller. 1 on success;
// 0 with info.problem saying why. Its pictures are read in a picture read
// scope (SharedBitmap.h): its own, or the caller's when one is open.
int LoadPanelRecord(CPanelModel& panel, CFile& file, const PanelGuid& guid, long length, int fromLayout,
                    PanelRecordInfo& info);
