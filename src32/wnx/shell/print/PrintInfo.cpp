/*
 * Describes a printer from its device context: size and resolution from device capabilities, the
 * unprintable margins from an escape or, failing that, from capabilities too.
 */
#include "src32/wnx/shell/print/PrintCallback.h"

void FillPrintInfo(HDC hdc, PrintInfo* info)
{
    info->hdc = hdc;
    info->pageWidth = ::GetDeviceCaps(hdc, HORZRES);
    info->pageHeight = ::GetDeviceCaps(hdc, VERTRES);
    info->pixelsPerInchX = ::GetDeviceCaps(hdc, LOGPIXELSX);
    info->pixelsPerInchY = ::GetDeviceCaps(hdc, LOGPIXELSY);
    POINT offset = {};
    int escape = GETPRINTINGOFFSET;
    // The driver is asked for the offset only after it reports the escape; failure of either call
    // falls through to the capabilities.
    if (::Escape(hdc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0 &&
        ::Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0)
    {
        info->printOffsetX = offset.x;
        info->printOffsetY = offset.y;
        return;
    }
    // A driver without the escape: the same margins as device capabilities.
    info->printOffsetX = ::GetDeviceCaps(hdc, PHYSICALOFFSETX);
    info->printOffsetY = ::GetDeviceCaps(hdc, PHYSICALOFFSETY);
}
