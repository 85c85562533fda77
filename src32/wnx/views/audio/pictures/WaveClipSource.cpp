/*
 * Forwards the cache's requests to one engine clip and treats a null clip as an empty one, with no
 * body, a length of zero and reads that fail, so GetPicture gives up at its duration test.
 */
#include "src32/wnx/views/audio/pictures/WaveClipSource.h"

#include "audio/engine/clips/AudEvent.h"

const void* EngineClipSource::Body() const
{
    return m_clip ? m_clip->GetImp() : nullptr;
}

long EngineClipSource::RefCount() const
{
    return m_clip ? m_clip->GetRefCount() : 0;
}

long EngineClipSource::Duration() const
{
    return m_clip ? m_clip->GetDuration() : 0;
}

bool EngineClipSource::ReadSamples(long from, long to, int16_t* buffer) const
{
    return m_clip && m_clip->GetWaveData(from, to, buffer) != 0;
}

bool EngineClipSource::ReadPicture(long from, long to, uint32_t* columns, long count, CFileRef** pending) const
{
    return m_clip && m_clip->GetWavePicture(from, to, columns, count, pending) != 0;
}
