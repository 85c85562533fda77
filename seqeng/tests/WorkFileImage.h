// Work-file images for the tests: the generator and walker of
// WorkFileGenerator.h, a record-by-record comparison, and loading and saving
// through memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "WorkFileGenerator.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"

namespace WorkTest
{
// Compares two images record by record, naming the first record that
// differs and where.
inline ::testing::AssertionResult SameImages(const Bytes& a, const Bytes& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    const std::vector<Record> ra = Records(a), rb = Records(b);
    for (size_t i = 0; i < ra.size() && i < rb.size(); ++i)
    {
        if (ra[i].id != rb[i].id)
            return ::testing::AssertionFailure() << "record " << i << ": id " << ra[i].id << " against " << rb[i].id;
        if (ra[i].payload == rb[i].payload)
            continue;
        size_t at = 0;
        while (at < ra[i].payload.size() && at < rb[i].payload.size() && ra[i].payload[at] == rb[i].payload[at])
            ++at;
        return ::testing::AssertionFailure() << "record " << i << " (id " << ra[i].id << ", lengths "
                                             << ra[i].payload.size() << " and " << rb[i].payload.size()
                                             << ") differs at byte " << at;
    }
    return ::testing::AssertionFailure() << ra.size() << " records against " << rb.size()
                                         << ", sizes " << a.size() << " and " << b.size();
}

inline std::vector<int> RecordIds(const Bytes& image)
{
    std::vector<int> ids;
    for (const Record& r : Records(image))
        ids.push_back(r.id);
    return ids;
}

// The payloads of the records of one id.
inline std::vector<Bytes> Payloads(const Bytes& image, int id)
{
    std::vector<Bytes> payloads;
    for (const Record& r : Records(image))
        if (r.id == id)
            payloads.push_back(r.payload);
    return payloads;
}

inline int32_t Get32(const Bytes& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

inline Bytes Save(CSeq* song, CSeq::FileResult expected = CSeq::Ok)
{
    ByteFile file;
    EXPECT_EQ(expected, song->Save(file));
    return file.data;
}

// A new song loaded from the image (null when Create fails); the result
// through result.
inline CSeq* Load(const Bytes& image, CSeq::FileResult* result, const char* path = "")
{
    CSeq* song = CSeq::Create();
    ByteFile file(image);
    *result = song->Load(file, path);
    return song;
}

// A new song loaded from the image, expected to load Ok.
inline CSeq* LoadOk(const Bytes& image)
{
    CSeq::FileResult result;
    CSeq* song = Load(image, &result);
    EXPECT_EQ(CSeq::Ok, result);
    return song;
}

// The song's track of that number (expected to be there), or null.
inline CTrack* TrackOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    EXPECT_TRUE(song->GetTracks()->Lookup(number, &track)) << number;
    return track;
}

// Frees the song at the end of a scope.
struct SongHolder
{
    explicit SongHolder(CSeq* s = nullptr) : song(s) {}
    ~SongHolder() { CSeq::Destroy(song); }
    SongHolder(const SongHolder&) = delete;
    SongHolder& operator=(const SongHolder&) = delete;
    CSeq* operator->() const { return song; }
    CSeq* song;
};
}
