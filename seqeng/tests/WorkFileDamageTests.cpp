// Work files: damaged files give a file result, never a crash, a hang or a
// huge allocation. Every truncation of a saved song of each version, and
// copies with bytes changed at random (a fixed seed, so each run loads the
// same images).
#include <gtest/gtest.h>

#include <random>

#include "WorkFileAudioSupport.h"

using namespace WorkTest;

namespace
{
class WorkFileDamage : public AudioFixture
{
protected:
    // Loads the image; the result. A song the hosts would keep is saved
    // again, as they would.
    CSeq::FileResult LoadDamaged(const Bytes& image)
    {
        CSeq::FileResult result;
        CSeq* song = Load(image, &result);
        if (result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
            result == CSeq::EffectsLost)
        {
            ByteFile file;
            song->Save(file);
        }
        CSeq::Destroy(song);
        return result;
    }
};

bool IsKeptResult(CSeq::FileResult result)
{
    return result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
           result == CSeq::EffectsLost;
}
}

TEST_F(WorkFileDamage, TruncatedAndAlteredFilesGiveAResult)
{
    const struct
    {
        CSeq::FileType type;
        int flips;
    } cases[] = {{CSeq::WorkFile, 400}, {CSeq::WorkFileV2, 400}};
    std::mt19937 random(20240611);
    for (const auto& c : cases)
    {
        CSeq* song = NewSong(c.type);
        FillWithEveryRecord(song, c.type == CSeq::WorkFile ? "current" : "older");
        const Bytes image = Save(song);
        ASSERT_GT(image.size(), 1000u);

        for (size_t length = 0; length < image.size(); ++length)
        {
            const CSeq::FileResult result = LoadDamaged(Bytes(image.begin(), image.begin() + static_cast<long>(length)));
            ASSERT_FALSE(IsKeptResult(result)) << "cut to " << length << " of " << image.size();
        }

        for (int n = 0; n < c.flips; ++n)
        {
            Bytes damaged = image;
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i)
                damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            const CSeq::FileResult result = LoadDamaged(damaged);
            ASSERT_GE(result, CSeq::OutOfMemory) << n;
            ASSERT_LE(result, CSeq::Ok) << n;
        }
    }
}
