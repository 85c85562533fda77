// What one CSeq::Load of a work file keeps while it reads the records, and
// what every record reader is handed: the reader over the file, the song and
// this context. None of it outlives the load.
#pragma once

#include <cstdint>

#include "util/containers/TypedDict.h"

class CSeq;
class CStream;
class CTrack;
class CWorkReader;

// Clip id of a linked-clip record to the stream read for it.
class LinkedClipDict : public CDict<uint32_t, CStream*>
{
public:
    LinkedClipDict() : CDict<uint32_t, CStream*>(16, 0) {}
};

struct LoadContext
{
    // A kind id that record 22 has not assigned.
    enum { KindUnassigned = 255 };

    explicit LoadContext(const char* path)
        : m_pszPath(path),
          m_bAudioMissing(0),
          m_bLoopsTruncated(0),
          m_bRateMismatch(0),
          m_lWaveVelocityScale(0),
          m_nKeySig(0),
          m_loopCounts(16, 0)
    {
        ResetKindIds();
    }
    void ResetKindIds()
    {
        m_kindMciCmd = m_kindText = m_kindLyric = m_kindWave = KindUnassigned;
    }

    // The file being read; the older version's embedded waves are imported
    // from it.
    const char* m_pszPath;
    int m_bAudioMissing;
    int m_bLoopsTruncated;
    int m_bRateMismatch;
    // Record 52: non-zero when the clips' velocities are already scaled.
    int32_t m_lWaveVelocityScale;
    // Record 22: the kind bytes of the older event record 18.
    uint8_t m_kindMciCmd;
    uint8_t m_kindText;
    uint8_t m_kindLyric;
    uint8_t m_kindWave;
    // Record 3's key of the song, for the older meter record 5.
    int m_nKeySig;
    // Record 12: track number to loop count.
    CDict<int, int> m_loopCounts;
    LinkedClipDict m_linkedClips;
};

// A record reader's arguments.
struct CWorkLoad
{
    CWorkReader& m_in;
    CSeq* m_pSong;
    LoadContext& m_context;
};

// The song's track of that number, made when missing; null (OutOfMemory) when
// it cannot be made.
CTrack* GetOrCreateTrack(CWorkLoad& load, int number);
