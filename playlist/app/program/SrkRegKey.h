// A key of the playlist program's own registry tree under
// HKEY_CURRENT_USER, opened for one read or write sequence.
#pragma once

#include "util/settings/RegKeyBase.h"

extern const char kSrkKeyPath[]; // "Software\Norvanta Music Software\Norvanta Songrack\6.0"

class CRegKey : public CRegKeyBase
{
public:
    CRegKey(const char* subKey, Mode mode, Context context = CurrentUser, int force = 0)
        : CRegKeyBase(kSrkKeyPath, subKey, mode, context, force)
    {
    }
};
