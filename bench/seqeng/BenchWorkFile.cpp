// Times work files: saving and loading the song of the song-file benchmarks
// (about 1,000,000 events) as a work file of the current version, through a
// buffered disk file in the temporary folder as the hosts do, and through a
// memory file, in MB of work file a second (the best of a few rounds).
// Usage: bench_work_file [events]  (1000000 by default). Build it optimised.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSong.h"
#include "bench/BenchCount.h"
#include "bench/BenchTiming.h"
#include "util/files/BufDiskFile.h"
#include "util/files/MemFile.h"

namespace
{
const int Rounds = 3;

template <class Work>
double BestSeconds(Work work)
{
    return BestSecondsOfRuns(Rounds, work);
}

void Report(const char* what, long bytes, double seconds)
{
    BenchCountReport();
    if (seconds < 0)
        std::printf("%-34s failed\n", what);
    else
        std::printf("%-34s %10ld %10.3f %10.1f\n", what, bytes, seconds * 1000.0, bytes / seconds / 1e6);
}

// A memory file over a movable block it owns.
class CMemImage
{
public:
    explicit CMemImage(long size)
    {
        m_block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size > 0 ? size : 1));
        m_file.Open(static_cast<unsigned char*>(GlobalLock(m_block)), size);
    }
    ~CMemImage()
    {
        unsigned char* data = nullptr;
        long size = 0;
        m_file.Close(&data, &size);
        m_block = GlobalHandle(data);
        GlobalUnlock(m_block);
        GlobalFree(m_block);
    }
    CMemFile& File() { return m_file; }

private:
    CMemImage(const CMemImage&) = delete;
    CMemImage& operator=(const CMemImage&) = delete;
    HGLOBAL m_block;
    CMemFile m_file;
};
}

int main(int argc, char** argv)
{
    const int events = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (events < 1000 || events > 10000000)
    {
        std::fprintf(stderr, "usage: bench_work_file [events 1000..10000000]\n");
        return 2;
    }
    CSeq* song = BenchSong::Make(events);
    if (!song)
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "vlw_bench_" + std::to_string(GetCurrentProcessId()) + ".wrk";

    long bytes = 0;
    const double save = BestSeconds([&] {
        CBufDiskFile file;
        if (!file.Open(path.c_str(), CFile::OpenCreate))
            return false;
        const bool ok = song->Save(file) == CSeq::Ok;
        bytes = file.GetPosition();
        return file.Close() && ok;
    });
    const double load = BestSeconds([&] {
        CBufDiskFile file;
        if (!file.Open(path.c_str(), CFile::OpenRead))
            return false;
        CSeq* loaded = CSeq::Create();
        const bool ok = loaded && loaded->Load(file, path.c_str()) == CSeq::Ok;
        file.Close();
        CSeq::Destroy(loaded);
        return ok;
    });
    DeleteFileA(path.c_str());

    CMemImage memory(bytes);
    const double saveMemory = BestSeconds([&] {
        memory.File().Seek(0, CFile::FromStart);
        return song->Save(memory.File()) == CSeq::Ok;
    });
    const double loadMemory = BestSeconds([&] {
        memory.File().Seek(0, CFile::FromStart);
        CSeq* loaded = CSeq::Create();
        const bool ok = loaded && loaded->Load(memory.File(), "") == CSeq::Ok;
        CSeq::Destroy(loaded);
        return ok;
    });

    std::printf("work file of %d events\n", events);
    std::printf("%-34s %10s %10s %10s\n", "operation", "bytes", "ms", "MB/s");
    Report("save to a buffered disk file", bytes, save);
    Report("load from a buffered disk file", bytes, load);
    Report("save to memory", bytes, saveMemory);
    Report("load from memory", bytes, loadMemory);
    CSeq::Destroy(song);
    return 0;
}
