// Writes the seed corpus of the RIFF wave fuzzer into the folder given as the
// first argument: hand-made forms from the tests' generators (PCM, extended
// and float formats, chunks between and after, a form at an offset, a
// bundle's form with the song's chunk after it) and
// files written by CRiffWaveFile itself, buffered and unbuffered.
#include <cstdio>
#include <string>

#include "audio/engine/tests/WaveFileTestSupport.h"
#include "audio/engine/wave/RiffWaveFile.h"

namespace {

bool Put(const std::string& folder, const char* name, const std::string& bytes)
{
    return CTestFolder::WriteBytes(folder + "/" + name, bytes);
}

// A file the engine writes: its header block, PAD chunks and audio.
bool PutWritten(const std::string& folder, const char* name, int mode, WORD channels, WORD bits, long frames)
{
    const std::string path = folder + "/" + name;
    CRiffWaveFile file;
    if (FAILED(file.Open(path.c_str(), AUD_FILE_CREATE | mode, frames)))
        return false;
    const WAVEFORMATEX format = PcmFormat(channels, 22050, bits);
    if (FAILED(file.SetWaveFormat(&format)))
        return false;
    std::string audio = Ramp16(static_cast<size_t>(frames) * format.nBlockAlign / 2 + 1);
    file.Write(&audio[0], frames);
    return SUCCEEDED(file.Close());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_riff_wave FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 44100, 16, 2));
    const std::string fmt18 = Chunk("fmt ", FormatBody(1, 2, 48000, 16, 4, 18));
    const std::string fmtExtra = Chunk("fmt ", FormatBody(0xFFFE, 2, 44100, 24, 6, 40));
    const std::string fmtFloat = Chunk("fmt ", FormatBody(3, 1, 44100, 32, 4, 18));
    const std::string data = Chunk("data", Ramp16(300, 7));
    const std::string list = Chunk("LIST", "INFOICMT" + LE32(5) + std::string("tags\0\0", 6));

    bool ok = Put(folder, "pcm16", RiffWave(fmt16 + data)) &&
              Put(folder, "stereo18", RiffWave(fmt18 + data)) &&
              Put(folder, "extensible", RiffWave(fmtExtra + Chunk("fact", LE32(50)) + data)) &&
              Put(folder, "float", RiffWave(fmtFloat + data)) &&
              Put(folder, "list-between", RiffWave(fmt16 + list + data)) &&
              Put(folder, "data-first", RiffWave(data + fmt16)) &&
              Put(folder, "odd-chunk", RiffWave(fmt16 + Chunk("junk", "abc") + data)) &&
              Put(folder, "at-offset", std::string(5, 'x') + RiffWave(fmt16 + data)) &&
              Put(folder, "two-forms", RiffWave(fmt16) + RiffWave(fmt16 + data)) &&
              // A bundle: the song's image follows the form as a top-level chunk.
              Put(folder, "bundle", RiffWave(fmt16 + data) + Chunk("wrk4", "song"));
    CWaveSettingsGuard settings;
    ok = ok && PutWritten(folder, "written-buffered", 0, 1, 16, 1000) &&
         PutWritten(folder, "written-unbuffered", AUD_FILE_UNBUFFERED, 2, 16, 3000) &&
         PutWritten(folder, "written-8bit", 0, 1, 8, 777);
    if (!ok) {
        std::fprintf(stderr, "seed_riff_wave: could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
