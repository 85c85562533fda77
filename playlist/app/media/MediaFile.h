// CMediaFile: what the playback control asks of a player, whether it plays
// a song through the engine's transport or a wave file through MCI.
#pragma once

class CMediaFile
{
public:
    virtual ~CMediaFile() {}
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int Play() = 0;
    virtual int Stop() = 0;
    virtual int Scan(int percent) = 0;
    // The texts live in a buffer of the player until the next call.
    virtual const char* TimeTextAtPercent(int percent) = 0;
    virtual const char* PositionText(int* percent) = 0;
    virtual int FindMediaLength() = 0;
    virtual long FindCurrentPosition() = 0;
    virtual long GetLength() = 0;
    void SetMci(int mci) { m_bMci = mci; }
    int IsMci() const { return m_bMci; }
    // Songs show hours:minutes:seconds:frames when set, else
    // measure:beat:tick.
    void SetHmsf(int hmsf) { m_bHmsf = hmsf; }
    int IsHmsf() const { return m_bHmsf; }

protected:
    int m_bMci = 0;
    int m_bHmsf = 1;
    char m_szText[64] = "";
};
