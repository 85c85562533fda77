/*
 * Compares names only once the flag and raw time already match.
 */
#include "seqeng/model/maps/Marker.h"

#include <cstring>

bool CMarker::operator==(const CMarker& other) const
{
    return m_bLocked == other.m_bLocked && m_lRawTime == other.m_lRawTime &&
           strcmp(GetName(), other.GetName()) == 0;
}
