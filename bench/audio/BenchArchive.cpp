// Times the audio archive: the chunk of a song's clip bodies and their event
// records written into memory, and read back into clips, in MB of archive a
// second. The engine runs on the tests' driver library (VLWAUDTD.DLL, built
// with the tests) beside this program, whose file system keeps the wave
// files in a scratch folder.
// Usage: bench_archive [clips] [regions per clip]  (default 2000, 16).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/testdriver/TestDriverControl.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchTestDriver.h"
#include "util/files/MemFile.h"

namespace {

// Builds a song of clips over scratch wave files, writes it to a memory image, reads it back and
// compares the two before it times anything. The archive calls are static and work on one current
// chunk, so their order matters: create the chunk, add every clip, save it, then write the clips'
// own records. Reading follows the same order, chunk first. Timing starts only when the check
// finds no difference, and main then takes everything down in reverse dependency order.
const int kFiles = 8;
const long kFileSamples = 44100;

// Writes one second of mono 16-bit sound. The chained calls stop at the first failure, so true
// means that the format, all samples and the close went through.
bool WriteWave(const std::string& path)
{
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    std::vector<int16_t> samples(kFileSamples);
    // The product passes 32767 from i = 4682 on, and the cast wraps it, which gives a sawtooth.
    for (long i = 0; i < kFileSamples; ++i)
        samples[i] = static_cast<int16_t>(i * 7);
    CRiffWaveFile file;
    return SUCCEEDED(file.Open(path.c_str(), AUD_FILE_CREATE, kFileSamples)) &&
           SUCCEEDED(file.SetWaveFormat(&format)) &&
           file.Write(reinterpret_cast<char*>(samples.data()), kFileSamples) == kFileSamples &&
           SUCCEEDED(file.Close());
}

// Clips of regions over the files and silence; every fourth clip shares the
// body of the one before.
std::vector<CAudEvent*> MakeSong(const std::vector<CFileRef*>& files, int clips, int regions)
{
    std::vector<CAudEvent*> song;
    for (int c = 0; c < clips; ++c) {
        // Clips 3, 7, 11 and so on are clones, which gives the archive shared bodies to handle.
        // Clip 0 is never one, so song.back() has a clip to return.
        if (c % 4 == 3) {
            song.push_back(song.back()->CreateClone());
            continue;
        }
        CAudEvent* clip = CAudEvent::Create();
        CAudEventImp::AllocImp(clip->GetImpRef());
        for (int r = 0; r < regions; ++r) {
            CRegion region;
            // Every third region gets no file and stays silent.
            if (r % 3 != 2)
                region.SetFileRef(files[(c + r) % kFiles]);
            // The offset is at most 39999 and the length at most 599, so a region ends by sample
            // 40598, inside the 44100 of its file.
            region.SetOffset((c * 37 + r * 101) % 40000);
            region.SetLength(100 + (c + r) % 500);
            // Pasting at the current duration appends the region to the clip.
            clip->GetImp()->PasteRegion(region, clip->GetDuration());
        }
        song.push_back(clip);
    }
    return song;
}

// Rewinds first, so repeated calls overwrite the same image instead of extending it. Once a step
// fails, ok skips the rest. Returns the end position as the archive's size in bytes, or -1.
long WriteSong(CMemFile& file, const std::vector<CAudEvent*>& song)
{
    file.Seek(0, CFile::FromStart);
    int ok = CAudArchive::CreateChunk(file);
    for (CAudEvent* clip : song)
        ok = ok && CAudArchive::AddToChunk(clip);
    ok = ok && CAudArchive::SaveChunk();
    for (CAudEvent* clip : song)
        ok = ok && CAudArchive::Write(file, clip);
    return ok ? file.GetPosition() : -1;
}

// Reads the song back; the clips made go to made (destroyed by the caller).
bool ReadSong(CMemFile& file, size_t count, std::vector<CAudEvent*>& made)
{
    file.Seek(0, CFile::FromStart);
    if (!CAudArchive::ReadChunk(file))
        return false;
    for (size_t i = 0; i < count; ++i) {
        CAudEvent* clip = nullptr;
        // Clips read before a failure stay in made, so the caller still has to destroy them.
        if (!CAudArchive::Read(file, &clip))
            return false;
        made.push_back(clip);
    }
    return true;
}

// Also empties the vector, because ReadSong appends and the same vector is used for the next read.
void DestroyAll(std::vector<CAudEvent*>& clips)
{
    for (CAudEvent* clip : clips)
        CAudEvent::Destroy(clip);
    clips.clear();
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max raises that to 1.
    const int clips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int regions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 16;

    HMODULE driver = BenchOpenEngineOnTestDriver(16);
    if (!driver)
        return 1;

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time out of each other's folder.
    const std::string folder = std::string(temp) + "vlw_bench_archive_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
    std::vector<std::string> paths;
    std::vector<CFileRef*> files;
    for (int i = 0; i < kFiles; ++i) {
        paths.push_back(folder + "\\file" + std::to_string(i) + ".wav");
        // A null ref covers both a file that could not be written and one that could not be opened
        // as a reference.
        CFileRef* ref = WriteWave(paths.back()) ? CFileRef::CreateExisting(paths.back().c_str(), 0) : nullptr;
        if (!ref) {
            std::printf("cannot make %s\n", paths.back().c_str());
            return 1;
        }
        files.push_back(ref);
    }
    std::vector<CAudEvent*> song = MakeSong(files, clips, regions);
    for (CFileRef* ref : files)
        ref->Release();  // the clips hold the files now

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    CMemFile image(1 << 20);
    image.Open(static_cast<unsigned char*>(GlobalLock(block)), 1);

    int failures = 0;
    const long bytes = WriteSong(image, song);
    std::vector<CAudEvent*> made;
    if (bytes < 0 || !ReadSong(image, song.size(), made)) {
        std::printf("the archive failed\n");
        ++failures;
    }
    for (size_t i = 0; i < made.size(); ++i) {
        // Checks that sharing survives: clip 3 must have the same body as clip 2 in both songs,
        // and clip 2 a different one from clip 1. Clip 0 is compared with itself, which holds on
        // both sides.
        const bool sameShare = (made[i]->GetImp() == made[i > 0 ? i - 1 : 0]->GetImp()) ==
                               (song[i]->GetImp() == song[i > 0 ? i - 1 : 0]->GetImp());
        if (made[i]->GetDuration() != song[i]->GetDuration() || !sameShare)
            ++failures;
    }
    DestroyAll(made);

    if (!failures) {
        const double write = SecondsPerCall([&] { WriteSong(image, song); });
        // Destroying the clips is part of the timed work, since otherwise they would pile up from
        // call to call.
        const double read = SecondsPerCall([&] {
            ReadSong(image, song.size(), made);
            DestroyAll(made);
        });
        std::printf("%d clips of %d regions over %d files: %ld bytes of archive\n", clips, regions, kFiles, bytes);
        std::printf("%-26s %10.1f MB/s\n", "archive write", bytes / write / 1e6);
        std::printf("%-26s %10.1f MB/s\n", "archive read", bytes / read / 1e6);
    } else {
        std::printf("%d clips read back differ\n", failures);
    }

    DestroyAll(song);
    unsigned char* data = nullptr;
    long size = 0;
    image.Close(&data, &size);
    // The handle is looked up from the pointer that Close gives back, not taken from block,
    // because the memory may have moved while the image grew.
    HGLOBAL held = GlobalHandle(data);
    GlobalUnlock(held);
    GlobalFree(held);
    // Comes after the clips are destroyed and before the wave files are deleted; the driver
    // library the engine runs on is unloaded last.
    AudClose();
    for (const std::string& path : paths)
        DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    FreeLibrary(driver);
    return failures ? 1 : 0;
}
