// CSmfFileReader: tempo, time signature, key signature and SMPTE offset.
// Every chunk of a format 1 file may carry them (only the first chunk of the
// other formats speaks for the song); they wait until the last chunk is read
// and then go into the song's maps in time order, so that a meter from one
// chunk and a key from another each keep the other's value. Where chunks
// give one kind at one tick, the earliest chunk's stands.
#include "seqeng/files/smf/SmfFileReader.h"

#include <algorithm>

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfMetaTypes.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoConvert.h"
#include "seqeng/model/maps/TempoMap.h"

namespace
{
unsigned DataLength(uint8_t type)
{
    switch (type)
    {
    case MetaTempo:
        return 3;
    case MetaSmpteOffset:
        return 5;
    case MetaTimeSignature:
        return 4;
    default:
        return 2;
    }
}
}

void CSmfFileReader::readConductorEvent(uint8_t type)
{
    if (m_nChunk >= 0 && m_nFormat != 1)
    {
        std::string skipped;
        readText(&skipped);
        return;
    }
    ConductorEvent event = {m_ullTime, m_nChunk, type, {0, 0, 0, 0, 0}};
    if (readFixed(event.data, DataLength(type)))
        m_conductor.push_back(event);
}

void CSmfFileReader::applyConductorEvents()
{
    std::stable_sort(m_conductor.begin(), m_conductor.end(), [](const ConductorEvent& a, const ConductorEvent& b) {
        return a.fileTime != b.fileTime ? a.fileTime < b.fileTime : a.chunk < b.chunk;
    });
    size_t group = 0; // the first event of the current tick
    for (size_t i = 0; i < m_conductor.size() && m_result == CSeq::Ok; ++i)
    {
        const ConductorEvent& event = m_conductor[i];
        if (event.fileTime != m_conductor[group].fileTime)
            group = i;
        // The same kind from an earlier chunk at this tick wins.
        bool outranked = false;
        for (size_t j = group; j < i && !outranked; ++j)
            outranked = m_conductor[j].type == event.type && m_conductor[j].chunk < event.chunk;
        if (outranked)
            continue;
        if (event.type == MetaTempo)
            applyTempo(event);
        else if (event.type == MetaSmpteOffset)
            applySmpteOffset(event);
        else
            applyMeterOrKey(event);
    }
    m_conductor.clear();
}

void CSmfFileReader::applyTempo(const ConductorEvent& event)
{
    const uint8_t* data = event.data;
    const unsigned long micros = (static_cast<unsigned long>(data[0]) << 16) | (data[1] << 8) | data[2];
    long bpm = static_cast<long>(SmfTempoConvert(micros));
    if (bpm < CTempo::GetMinBPM())
        bpm = CTempo::GetMinBPM();
    if (bpm > CTempo::GetMaxBPM())
        bpm = CTempo::GetMaxBPM();
    if (!m_pSeq->GetTempoMap()->Add(CTempo(songTime(event.fileTime), static_cast<int>(bpm))))
        fail(CSeq::ReadError);
}

void CSmfFileReader::applySmpteOffset(const ConductorEvent& event)
{
    const uint8_t* data = event.data;
    CTempoMap* map = m_pSeq->GetTempoMap();
    map->SetSmpteFormat(static_cast<CTempoMap::SmpteFormat>((data[0] >> 5) & 3));
    map->SetFrameOffset(map->Hmsf2Frame(data[0] & 31, data[1], data[2], data[3], 1));
}

void CSmfFileReader::applyMeterOrKey(const ConductorEvent& event)
{
    CMeterMap* map = m_pSeq->GetMeterMap();
    const long time = songTime(event.fileTime);
    CMeterKey key = map->GetAt(map->IndexForTime(time));
    key.SetMeasure(map->Tick2Meas(time));
    if (event.type == MetaTimeSignature)
    {
        key.SetTop(event.data[0]);
        key.SetBottom(static_cast<CMeterKey::MeterBottom>(event.data[1]));
    }
    else
    {
        key.SetKeySig(static_cast<int8_t>(event.data[0]));
    }
    // A meter the song cannot hold (no beats, a note value shorter than a
    // 32nd) is passed over instead of failing the whole file.
    if (!key.IsValid())
        return;
    if (!map->Add(key))
        fail(CSeq::ReadError);
}
