/*
 * Starts the enumerator base without an entry: empty name, no attributes.
 */
#include "audio/engine/files/AudEnumFiles.h"

CAudEnumFiles::CAudEnumFiles()
    : m_dwAttributes(0), m_bInternal(0)
{
    m_szName[0] = '\0';
}

CAudEnumFiles::~CAudEnumFiles() = default;
