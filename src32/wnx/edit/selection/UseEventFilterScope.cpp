/*
 * Sets the flag at construction and writes 0, not the earlier value, at destruction.
 */
#include "src32/wnx/edit/selection/UseEventFilterScope.h"

#include "src32/wnx/edit/selection/TrkEvtSelection.h"

CUseEventFilterScope::CUseEventFilterScope(int use)
{
    CTrkEvtSelection::SetUseEventFilter(use);
}

CUseEventFilterScope::~CUseEventFilterScope()
{
    CTrkEvtSelection::SetUseEventFilter(0);
}
