#include "src32/wnx/views/audio/frame/AudioViewRecord.h"

#include "util/module/MulDiv32.h"

namespace
{
bool ratioUsable(int32_t num, int32_t den)
{
    return num > 0 && den > 0;
}
} // namespace

long RescaleSnapTicks(long savedTicks, long savedPpq, long songPpq)
{
    // "Measure" is kept as the song's PPQ x 4000, "Events" and no snap as
    // they are.
    if (savedTicks <= 1)
        return savedTicks;
    if (static_cast<long long>(savedTicks) == static_cast<long long>(savedPpq) * 4000)
        return songPpq * 4000;
    return MulDiv32(songPpq, savedTicks, savedPpq);
}

bool ReadAudioViewRecordHead(const AudioViewRecordHead& head, long songPpq, AudioViewLoaded* loaded)
{
    if (head.trackCount < 0 || head.trackCount > AudioMaxTracks)
        return false;
    loaded->formatValid = head.timeFormat >= 0 && head.timeFormat <= 2;
    loaded->timeFormat = head.timeFormat;
    loaded->timeZoomValid = ratioUsable(head.timeZoomNum, head.timeZoomDen);
    loaded->timeZoomNum = head.timeZoomNum;
    loaded->timeZoomDen = head.timeZoomDen;
    loaded->rowZoomValid = ratioUsable(head.rowZoomNum, head.rowZoomDen);
    loaded->rowZoomNum = head.rowZoomNum;
    loaded->rowZoomDen = head.rowZoomDen;
    // A snap length in the dialog's range (or "Measure" at the saved PPQ)
    // under a positive PPQ; anything else keeps the view's grid.
    const bool ppqValid = head.snapPpq > 0 && head.snapPpq <= 15360 && songPpq > 0;
    const bool measure = ppqValid && static_cast<long long>(head.snapTicks) == static_cast<long long>(head.snapPpq) * 4000;
    const bool ticksValid = head.snapTicks >= -1 && head.snapTicks <= 32767;
    loaded->gridValid = ppqValid && (measure || ticksValid);
    if (loaded->gridValid)
        loaded->grid = RescaleSnapTicks(head.snapTicks, head.snapPpq, songPpq);
    loaded->flagsValid = (head.flags & ~(AudioRecordSnapOn | AudioRecordSnapToZero)) == 0;
    loaded->snapOn = (head.flags & AudioRecordSnapOn) != 0;
    loaded->snapToZero = (head.flags & AudioRecordSnapToZero) != 0;
    loaded->toolId = head.toolId >= 5 && head.toolId <= 8 ? head.toolId : -1;
    return true;
}
