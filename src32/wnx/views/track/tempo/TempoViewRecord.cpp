/*
 * Replaces each unsupported zoom with its default, one independently of the other, and leaves the
 * remaining fields as loaded.
 */
#include "src32/wnx/views/track/tempo/TempoViewRecord.h"

#include "src32/wnx/views/track/grid/GridMapping.h"

void SanitizeTempoViewRecord(TempoViewRecord& record)
{
    if (!IsGridZoomTime(record.zoomTime))
        record.zoomTime = kTempoDefaultZoom;
    if (!IsGridValuePerPixel(record.valuePerPixel))
        record.valuePerPixel = kTempoDefaultValueStep;
}
