// Ids of the clip strings (ClipStrings.rc): the material type names, one
// string-table block of their own, type n at IDS_AUD_MATERIAL_FIRST + n.
#pragma once

#define IDS_AUD_MATERIAL_FIRST 31232
