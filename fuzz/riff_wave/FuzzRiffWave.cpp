// Fuzz target of the RIFF wave reader: each input is a file that CRiffWaveFile
// opens for reading (its chunk reader scans the headers), at the start and at
// a form offset, buffered and unbuffered; an opened file gives its format and
// length, seeks, and reads its audio into buffers on and off block
// boundaries.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/engine/files/IFile.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "fuzz/support/FuzzInputFile.h"

namespace {

// Reads at most this many bytes of audio per open, so that a header that
// claims gigabytes costs no more than a small file.
const long kMaxReadBytes = 1 << 16;

// Reads count frames into a buffer of exactly that size after misalign
// bytes, so that a byte written past the request is a sanitizer report.
void ReadExact(CRiffWaveFile& file, long count, long align, size_t misalign)
{
    if (count <= 0)
        return;
    std::vector<char> buffer(static_cast<size_t>(count * align) + misalign);
    file.Read(buffer.data() + misalign, count);
}

void ReadSome(CRiffWaveFile& file, size_t misalign)
{
    WAVEFORMATEX format = {};
    if (FAILED(file.GetWaveFormat(&format, sizeof format)) || format.nBlockAlign == 0)
        return;
    const long align = format.nBlockAlign;
    const long duration = file.GetDuration();
    file.Seek(0, 0);
    const long frames = kMaxReadBytes / align;
    // Two reads, so the second starts where the first stopped.
    const long first = frames / 3 + 1;
    ReadExact(file, first, align, misalign);
    ReadExact(file, frames - first, align, misalign);
    // Seeks from the end and back past the start are refused or clamped.
    file.Seek(duration > 1 ? duration / 2 : 0, 2);
    ReadExact(file, 1, align, misalign);
    file.Seek(-1, 1);
    ReadExact(file, 2, align, misalign);
}

void OpenAndRead(const std::string& path, int mode, long offset)
{
    for (size_t misalign : {size_t(0), size_t(3)}) {
        CRiffWaveFile file;
        if (SUCCEEDED(file.Open(path.c_str(), mode, offset)))
            ReadSome(file, misalign);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzInputFile input("fuzz-riff-wave");
    input.Store(data, size);
    for (int mode : {int(AUD_FILE_READ), AUD_FILE_READ | AUD_FILE_UNBUFFERED}) {
        OpenAndRead(input.Path(), mode, 0);
        // A form further into the file, as archives hold them.
        if (size > 16)
            OpenAndRead(input.Path(), mode, static_cast<long>(data[0] % 16));
    }
    return 0;
}
