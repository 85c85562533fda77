/*
 * Saves and loads one panel as a name, a placement block, track numbers, a widget tree and a
 * picture table, in that order. The module's record tables tie the parts together: widgets store
 * only picture ids, and the pictures follow after the tree. On loading, the ids are turned into
 * pointers once both parts are read. LoadPanelRecord wraps the reading, so that a refusal or a
 * lack of memory comes back as 0 with a reason in info.problem.
 */
#include "src32/wnx/panels/records/PanelRecord.h"

#include <cstring>
#include <new>
#include <vector>

#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/records/PanelInput.h"
#include "src32/wnx/panels/records/PanelString.h"
#include "src32/wnx/panels/records/RecordTables.h"
#include "src32/wnx/panels/records/WidgetRecord.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "util/files/File.h"

namespace {

const uint8_t kB2A5[8] = {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D};
const uint8_t kBBF2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};

PanelGuid BitmapEntryGuid()
{
    return MakePanelGuid(0xBCAB9320, 0x6B24, 0x11D0, kBBF2);
}

// The smallest bitmap-table entry: its header, id and an empty picture.
constexpr long kMinBitmapEntry = 20 + 4 + 2;

bool WriteAll(CFile& file, const void* data, long count)
{
    return file.Write(data, count) == count;
}

// Each entry is written with a length of 0, and the length is patched in once the picture's size
// is known. It counts the whole entry: a picture of 100 bytes after the 24 bytes of header and id
// stores 124.
int WriteBitmapTable(CFile& file)
{
    PanelRecordTables& tables = GetPanelRecordTables();
    uint8_t count[4];
    PutLe32(count, static_cast<int32_t>(tables.writeTable.size()));
    WriteAll(file, count, 4);
    const PanelGuid entryGuid = BitmapEntryGuid();
    for (const auto& entry : tables.writeTable)
    {
        const long start = file.GetPosition();
        uint8_t header[24];
        std::memcpy(header, entryGuid.bytes, 16);
        PutLe32(header + 16, 0);
        PutLe32(header + 20, entry.first);
        if (!WriteAll(file, header, 24))
            return 0;
        entry.second.Write(file);
        const long end = file.GetPosition();
        if (end > start)
        {
            PutLe32(header + 16, static_cast<int32_t>(end - start));
            // Only the first 20 bytes are rewritten, which leaves the id in place. The file must
            // then return to the end, or the next entry would land inside this picture.
            if (file.Seek(start, CFile::FromStart) != start || !WriteAll(file, header, 20) ||
                file.Seek(end, CFile::FromStart) != end)
                return 0;
        }
        else if (file.Seek(start, CFile::FromStart) != start)
            return 0;
    }
    return 1;
}

int ReadBitmapTable(PanelInput& in, PanelRecordInfo& info)
{
    int32_t count = 0;
    // Dividing what is left bounds the count before the loop: with 260 bytes left, at most 260 /
    // 26 = 10 entries are accepted.
    if (!in.Read32(&count) || count < 0 || count > in.Left() / kMinBitmapEntry)
        return 0;
    PanelRecordTables& tables = GetPanelRecordTables();
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t header[20];
        int32_t id = 0;
        if (!in.Read(header, 20) || !in.Read32(&id))
            return 0;
        // The picture reads within the record's bytes.
        const long before = in.File().GetPosition();
        CSharedBitmap picture;
        PictureReadProblem problem = PictureReadProblem::None;
        if (!picture.Read(in.File(), in.Left(), &problem))
        {
            if (problem == PictureReadProblem::TooLarge)
                info.problem = PanelRecordProblem::PicturesTooLarge;
            else if (problem == PictureReadProblem::NoMemory)
                info.problem = PanelRecordProblem::NoMemory;
            return 0;
        }
        // The picture reads from the file directly and not through in, so its size is taken from
        // the file position and charged to the record here.
        const long used = in.File().GetPosition() - before;
        if (used < 0 || used > in.Left())
            return 0;
        in.Consumed(used);
        tables.readTable[id] = picture;
    }
    return 1;
}

// Ends the bulk change on every way out of the reader, including the early returns and a thrown
// bad_alloc.
struct BulkChange
{
    explicit BulkChange(CPanelModel& panel) : m_panel(panel) { m_panel.BeginBulkChange(); }
    ~BulkChange() { m_panel.EndBulkChange(); }
    CPanelModel& m_panel;
};

} // namespace

PanelGuid PanelRecordGuid()
{
    return MakePanelGuid(0x8DAE1E00, 0x8003, 0x11D0, kB2A5);
}

PanelGuid PanelRecordGuidNoName()
{
    return MakePanelGuid(0xB8462FA2, 0x2206, 0x11D0, kBBF2);
}

PanelGuid PanelRecordGuidNoBitmaps()
{
    return MakePanelGuid(0xB8462FA1, 0x2206, 0x11D0, kBBF2);
}

PanelGuid PanelRecordGuidFirst()
{
    return MakePanelGuid(0xB8462FA0, 0x2206, 0x11D0, kBBF2);
}

bool IsPanelRecordGuid(const PanelGuid& guid)
{
    return guid == PanelRecordGuid() || guid == PanelRecordGuidNoName() || guid == PanelRecordGuidNoBitmaps() ||
           guid == PanelRecordGuidFirst();
}

// The tables are cleared first so that picture ids start again from 1. The tree must be written
// before the bitmap table, because writing the widgets is what fills that table.
int SavePanelRecord(CPanelModel& panel, CFile& file, PanelRecordInfo& info)
{
    PanelRecordTables& tables = GetPanelRecordTables();
    tables.Clear();
    WritePanelString(file, info.hasName ? info.name.c_str() : "");
    uint8_t block[kPanelPlacementSize];
    std::memcpy(block, info.placement, 44);
    // The first four bytes of the window placement are its own length, so 44 goes there whatever
    // the caller's block held.
    PutLe32(block, 44);
    PutLe32(block + 44, info.recordMode);
    PutLe32(block + 48, info.updateMode);
    PutLe32(block + 52, info.changed);
    PutLe32(block + 56, 0);
    PutLe32(block + 60, 5);
    PutLe32(block + 64, 5);
    PutLe32(block + 68, info.screenWidth);
    PutLe32(block + 72, info.screenHeight);
    PutLe32(block + 76, info.charWidth);
    PutLe32(block + 80, info.charHeight);
    PutLe32(block + 84, static_cast<int32_t>(panel.PanelTracks().size()));
    std::memcpy(info.placement, block, kPanelPlacementSize);
    if (!WriteAll(file, block, kPanelPlacementSize))
    {
        tables.Clear();
        return 0;
    }
    for (const auto& track : panel.PanelTracks())
    {
        uint8_t number[4];
        PutLe32(number, track.first);
        WriteAll(file, number, 4);
    }
    int ok = panel.GetRootCluster()->Write(file);
    if (ok)
        ok = WriteBitmapTable(file);
    tables.Clear();
    return ok;
}

namespace {

int ReadPanelRecordData(CPanelModel& panel, CFile& file, const PanelGuid& guid, long length, int fromLayout,
                        PanelRecordInfo& info)
{
    PanelRecordTables& tables = GetPanelRecordTables();
    tables.Clear();
    PanelInput in(file, length);
    // headerBytes adds up what comes before the widgets, to compare with length further down. A
    // three-letter name takes 4 + 3 bytes and two tracks take 8, so with the 88-byte block the
    // widgets start after 103.
    long headerBytes = kPanelPlacementSize;
    if (guid == PanelRecordGuid())
    {
        std::string name;
        const long before = in.Left();
        if (ReadPanelString(in, true, &name) == PanelStringText)
        {
            const size_t first = name.find_first_not_of(' ');
            info.name = first == std::string::npos ? std::string() : name.substr(first);
            info.hasName = true;
        }
        headerBytes += before - in.Left();
    }
    uint8_t block[kPanelPlacementSize];
    if (!in.Read(block, kPanelPlacementSize))
        return 0;
    std::memcpy(info.placement, block, kPanelPlacementSize);
    info.changed = fromLayout ? 0 : GetLe32(block + 52);
    const int32_t n = GetLe32(block + 84);
    if (n < 0 || n > in.Left() / 4)
        return 0;
    info.applyPlacement = false;
    // With no tracks stored, the panel is not cleared here and its placement is not applied.
    if (n > 0)
    {
        panel.ClearPanel();
        if (!fromLayout)
            panel.PanelTracks().clear();
        const PanelHost& host = GetPanelHost();
        for (int32_t i = 0; i < n; ++i)
        {
            int32_t number = 0;
            if (!in.Read32(&number))
                return 0;
            // The numbers are still read for a layout, since the widget tree starts after them.
            if (fromLayout)
                continue;
            // A number the song lacks is passed over.
            CTrack* track = host.LookupTrack ? host.LookupTrack(number) : nullptr;
            if (track)
                panel.PanelTracks()[number] = track;
        }
        info.applyPlacement = true;
    }
    headerBytes += 4L * n;

    BulkChange bulk(panel);
    if (length > headerBytes)
    {
        tables.widgetIds.clear();
        panel.SetLive(0);
        // The existing root cluster is passed in, so the stored root is read into it and no second
        // root is made.
        CWidget* root = panel.GetRootCluster();
        if (!ReadWidgetRecord(in, &panel, nullptr, &root))
        {
            tables.Clear();
            panel.SetLive(1);
            return 0;
        }
        if (guid != PanelRecordGuidNoBitmaps() && !ReadBitmapTable(in, info))
        {
            tables.Clear();
            panel.SetLive(1);
            return 0;
        }
        // Links and faces can name widgets and pictures that come later in the record, so they are
        // resolved only when everything is read. The ring check follows the resolved pointers, and
        // the tables are cleared last because resolving looks ids up in them.
        panel.GetRootCluster()->ResolveLinks();
        RepairWidgetRings(panel.GetRootCluster());
        tables.Clear();
    }
    panel.RefreshTrackProperties(-1);
    FlushDirtyList(nullptr);
    panel.SetLive(1);
    return 1;
}

} // namespace

int LoadPanelRecord(CPanelModel& panel, CFile& file, const PanelGuid& guid, long length, int fromLayout,
                    PanelRecordInfo& info)
{
    CPictureReadScope pictures;
    // Any refusal is of damaged data unless the reader finds otherwise.
    info.problem = PanelRecordProblem::Damaged;
    // Memory that runs out anywhere in the record (a widget, a text, a
    // picture or a table entry) refuses the record as a damaged one is
    // refused: the failure never leaves the reader.
    try
    {
        const int read = ReadPanelRecordData(panel, file, guid, length, fromLayout, info);
        if (read)
            info.problem = PanelRecordProblem::None;
        return read;
    }
    catch (const std::bad_alloc&)
    {
        // The exception skips the clean-up in the reader, so the tables are emptied and the panel
        // set live again here; a bulk change that was open has already been ended by unwinding.
        GetPanelRecordTables().Clear();
        panel.SetLive(1);
        info.problem = PanelRecordProblem::NoMemory;
        return 0;
    }
}
