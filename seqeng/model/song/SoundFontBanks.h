// CSoundFontBanks: the SoundFont file name a song gives each bank number.
#pragma once

#include "util/containers/TypedDict.h"
#include "seqeng/SeqApi.h"

class SEQENG_API CSoundFontBanks
{
public:
    // Without memory for the table the song stores and finds no names.
    CSoundFontBanks();
    ~CSoundFontBanks();

    // 1 and the stored name, or 0.
    int Get(int bank, const char** pName) const;
    // Replaces the bank's name with a copy of name (nothing stored when
    // memory is short).
    void Set(int bank, const char* name);
    void Remove(int bank);

private:
    // A table is never copied: it owns its names.
    CSoundFontBanks(const CSoundFontBanks&) = delete;
    CSoundFontBanks& operator=(const CSoundFontBanks&) = delete;

    CDict<int, char*>* m_pNames;
};
