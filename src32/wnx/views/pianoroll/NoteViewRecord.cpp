/*
 * Brings a saved record within the view's limits, field by field and in place, and converts its
 * snap grid to the song's time base. The snap fields are checked only on conversion.
 */
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"

#include "src32/wnx/views/pianoroll/NoteGeometry.h"

void SanitizeNoteViewRecord(NoteViewRecord& record)
{
    if (!IsNoteZoomTime(record.zoomTime))
        record.zoomTime = kNoteDefaultZoomTime;
    if (!IsNoteZoomKeys(record.zoomKeys))
        record.zoomKeys = kNoteDefaultZoomKeys;
    if (record.topKey < 0 || record.topKey > 127)
        record.topKey = kNoteDefaultTopKey;
    if (record.ctrlPaneHeight < 0)
        record.ctrlPaneHeight = 0;
    if (record.ctrlPaneHeight > kNoteMaxCtrlPaneHeight)
        record.ctrlPaneHeight = kNoteMaxCtrlPaneHeight;
    if (record.ctrlKind < 0 || record.ctrlKind > 5)
        record.ctrlKind = 0;
}

long SnapGridFromRecord(const NoteViewRecord& record, int songPpq)
{
    if (record.snapGrid < 2 || record.snapPpq < 1)
        return 1;
    if (record.snapPpq == songPpq)
        return record.snapGrid;
    // The product is taken in 64 bits, then divided with truncation: grid 120 saved at 480 gives
    // 30 at 120.
    return static_cast<long>(static_cast<long long>(record.snapGrid) * songPpq / record.snapPpq);
}
