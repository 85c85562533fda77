// Helpers of the Netcaster tests: the library's entry points bound by name
// as the main program binds them, wave files made to measure, the encoder's
// output container read back, a scratch folder per test and a progress bar
// that records the positions it is sent.
#pragma once
#include "netcaster/Netcaster.h"
#include "platform/raenc/tests/ContainerReader.h"
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nctest {

struct NetcasterApi
{
    HMODULE module = nullptr;
    NetcastDoInitProc DoInit = nullptr;
    NetcastDoEncodeProc DoEncode = nullptr;
    NetcastDoAbortProc DoAbort = nullptr;
    NetcastDoEndProc DoEnd = nullptr;
    NetcastGetWaveInfoProc GetWaveInfo = nullptr;
};

// Loaded once per process; all members null when the library is missing.
const NetcasterApi& Api();

using Bytes = std::vector<uint8_t>;

// A chunk: id, 32-bit size, body and a pad byte when the size is odd.
Bytes Chunk(const char* id, const Bytes& body);
// A chunk whose size field says `claimedSize` whatever the body holds.
Bytes ChunkClaiming(const char* id, uint32_t claimedSize, const Bytes& body);
// "RIFF", its size, "WAVE" and the chunks in order.
Bytes RiffWave(const std::vector<Bytes>& chunks);

struct WaveFormat
{
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t chunkSize = 16;  // extra bytes past 16 are zero
};
Bytes FormatChunk(const WaveFormat& format);

// A plain wave file: format chunk, then a data chunk.
Bytes PcmWave(const WaveFormat& format, const Bytes& data);

// Little-endian bytes of 16-bit samples.
Bytes Pcm16(const std::vector<int16_t>& samples);
// `count` distinct samples (a ramp that wraps).
std::vector<int16_t> Ramp(size_t count);

// The encoder library's output, read back.
using raenctest::EncodedFile;
using raenctest::ReadEncodedFile;

// A folder of its own for each test and process, removed with its files.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Path(const std::string& name) const { return m_path + "\\" + name; }
    std::string Write(const std::string& name, const Bytes& bytes) const;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::string m_path;
};

bool FileExists(const std::string& path);

// A hidden progress-bar control whose PBM_SETPOS messages are recorded.
class ProgressBar
{
public:
    ProgressBar();
    ~ProgressBar();
    HWND Handle() const { return m_window; }
    const std::vector<int>& Positions() const { return m_positions; }

    // Called for each position, inside the SendMessage of the library.
    std::function<void(int position)> onPosition;
    // Called when the bar receives WM_APP (posted, so from a message pump).
    std::function<void()> onPosted;

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_window = nullptr;
    WNDPROC m_original = nullptr;
    std::vector<int> m_positions;
};

} // namespace nctest
