// Songs saved into memory files that grow as they are written: a song of
// about 1,000,000 events copied to the Windows clipboard as the program
// renders it (the work-file format) and saved as a bundle (its work-file
// image is written into memory, then appended to the file), each beside
// writing the same work file into a block allocated once at its full size.
// In ms, the best of a few rounds, with the ratio to the plain write.
// Usage: bench_memory_saves [events]  (1000000 by default).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchTiming.h"
#include "bench/seqeng/BenchSong.h"
#include "src32/wnx/shell/bundle/BundleSong.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "util/files/MemFile.h"

namespace {

const int kRounds = 3;

// The work file of song written into one block of size bytes allocated
// beforehand (it never grows); the bytes written, or -1.
long SaveIntoOneBlock(CSeq* song, long size)
{
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
    unsigned char* block = handle ? static_cast<unsigned char*>(::GlobalLock(handle)) : nullptr;
    if (!block)
        return -1;
    CMemFile file(256);
    file.Open(block, size);
    song->SetFileType(CSeq::WorkFile);
    const bool saved = song->Save(file) == CSeq::Ok;
    const long written = file.GetPosition();
    long handedSize = 0;
    file.Close(&block, &handedSize);
    handle = ::GlobalHandle(block);
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return saved && handedSize == size ? written : -1;
}

// The clipboard song rendered as the program renders it for another
// program; the bytes on the clipboard, or -1.
long CopyToClipboard(CSeq* song)
{
    if (!::OpenClipboard(nullptr))
        return -1;
    ::EmptyClipboard();
    ClipboardSong.song = song;
    const UINT format = ClipboardFormatId(ClipWorkFile);
    RenderClipboardFormat(format);
    ClipboardSong.song = nullptr;
    HANDLE data = ::GetClipboardData(format);
    const long size = data ? static_cast<long>(::GlobalSize(data)) : -1;
    ::EmptyClipboard();
    ::CloseClipboard();
    return size;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int events = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (events < 1000 || events > 10000000)
    {
        std::fprintf(stderr, "usage: bench_memory_saves [events 1000..10000000]\n");
        return 2;
    }
    CSeq* song = BenchSong::Make(events);
    if (!song)
        return 1;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string bundle = std::string(temp) + "vlw_bench_" + std::to_string(::GetCurrentProcessId()) + ".nvb";

    // The image's size, from a first write into a block large enough.
    long bytes = SaveIntoOneBlock(song, 64L * events + 65536);
    if (bytes <= 0)
    {
        std::printf("the song could not be saved into memory\n");
        return 1;
    }
    long clipboardBytes = -1;
    const double plain = BestSecondsOfRuns(kRounds, [&] { return SaveIntoOneBlock(song, bytes) == bytes; });
    const double clipboard = BestSecondsOfRuns(kRounds, [&] { return (clipboardBytes = CopyToClipboard(song)) > 0; });
    const double bundled =
        BestSecondsOfRuns(kRounds, [&] { return WriteBundleSong(song, bundle.c_str()) == BundleWritten; });
    ::DeleteFileA(bundle.c_str());

    std::printf("A song of %d events, its work file %ld bytes (ms, best of %d)\n", events, bytes, kRounds);
    std::printf("%-38s %10s %14s\n", "save", "ms", "ms/plain write");
    const struct
    {
        const char* name;
        double seconds;
    } rows[] = {
        {"into a block allocated once (plain)", plain},
        {"copied to the clipboard", clipboard},
        {"saved as a bundle", bundled},
    };
    int failures = 0;
    for (const auto& row : rows)
    {
        if (row.seconds < 0)
        {
            std::printf("%-38s failed\n", row.name);
            ++failures;
            continue;
        }
        std::printf("%-38s %10.1f %14.1f\n", row.name, row.seconds * 1000.0, Ratio(row.seconds, plain));
    }
    if (clipboardBytes >= 0 && clipboardBytes != bytes)
    {
        std::printf("the clipboard holds %ld bytes, not the %ld written\n", clipboardBytes, bytes);
        ++failures;
    }
    CSeq::Destroy(song);
    return failures ? 1 : 0;
}
