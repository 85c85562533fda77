// Helpers of the work-file tests that need audio: the engine open on the
// tests' driver with wave files on the disk, the songs' effects from the
// tests' own factory, clips over hand-made wave files placed in streams, and
// a comparison of saved images that sets aside the audio engine's names of
// its audio bodies (taken from memory addresses, so they differ from one
// load to the next).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FxTestFactory.h"
#include "WorkFileImage.h"
#include "audio/engine/tests/ArchiveTestSupport.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/streams/Stream.h"

namespace WorkTest
{
class AudioFixture : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        CSeqAudBridge::UseFxFactory(&factory);
    }
    void TearDown() override
    {
        // Songs hold clips and effects: they go before the engine closes.
        for (CSeq* song : m_songs)
            CSeq::Destroy(song);
        m_songs.clear();
        CSeqAudBridge::UseAudioEngineFxFactory();
        ArchiveTest::TearDown();
    }

    // A new song of the fixture's.
    CSeq* NewSong(CSeq::FileType type = CSeq::WorkFile)
    {
        CSeq* song = CSeq::Create();
        song->SetFileType(type);
        m_songs.push_back(song);
        return song;
    }
    // A song loaded from the image, kept by the fixture.
    CSeq* LoadSong(const Bytes& image, CSeq::FileResult* result, const char* path = "")
    {
        CSeq* song = Load(image, result, path);
        m_songs.push_back(song);
        return song;
    }

    // A Wave event at time holding a new handle on the clip.
    static void AddWave(CStream* stream, const CAudEvent* clip, long time, int velocity = -1)
    {
        CEvent wave(clip->CreateClone());
        wave.SetTime(time);
        if (velocity >= 0)
            wave.SetVel(velocity);
        stream->InsertAt(stream->IndexForTimeGT(time), wave);
    }

    FxTest::Factory factory;
    std::vector<CSeq*> m_songs;
};

// The image with each audio body's identifier (as the audio chunk lists
// them) replaced by its place in the chunk, wherever the identifier stands.
inline Bytes WithBodiesNumbered(Bytes image)
{
    std::vector<int32_t> ids;
    for (const Record& r : Records(image))
        if (r.id == 33)
            for (const auto& body : ArchiveTestParse(r.payload).bodies)
                ids.push_back(body.id);
    for (size_t n = 0; n < ids.size(); ++n)
    {
        const int32_t marker = static_cast<int32_t>(0x0B0D0000 + n);
        for (size_t at = 0; at + 4 <= image.size(); ++at)
            if (std::memcmp(&image[at], &ids[n], 4) == 0)
                std::memcpy(&image[at], &marker, 4);
    }
    return image;
}
}
