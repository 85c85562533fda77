/*
 * Reads a file against a budget of bytes: a count above what is left is refused before the file is
 * touched, and the budget drops only after a full read.
 */
#include "src32/wnx/panels/records/PanelInput.h"

#include "util/files/File.h"

bool PanelInput::Read(void* buffer, long count)
{
    if (count < 0 || count > m_left)
        return false;
    if (count == 0)
        return true;
    if (m_file.Read(buffer, count) != count)
        return false;
    m_left -= count;
    return true;
}

bool PanelInput::Read32(int32_t* value)
{
    uint8_t bytes[4];
    if (!Read(bytes, 4))
        return false;
    *value = GetLe32(bytes);
    return true;
}

bool PanelInput::Narrow(long count)
{
    if (count < 0 || count > m_left)
        return false;
    m_left = count;
    return true;
}
