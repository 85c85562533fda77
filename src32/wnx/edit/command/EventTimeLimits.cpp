/*
 * Shows the message for an edit outside the event time range.
 */
#include "src32/wnx/edit/command/EventTimeLimits.h"

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"

void ReportEventTimeOutOfRange()
{
    ErrorBoxId(IDS_EVENT_TIME_OUT_OF_RANGE);
}
