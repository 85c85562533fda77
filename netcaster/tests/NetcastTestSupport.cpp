/*
 * Builds wave files byte by byte and gives tests a folder to write them to, the bound library and
 * a progress bar to watch. The builders stack: Put16 serves Put32, both serve the chunk builders,
 * and RiffWave wraps finished chunks, so size fields follow the real bytes except where
 * ChunkClaiming is told otherwise. ScratchFolder turns the bytes into a file whose path can go to
 * the library. ProgressBar subclasses a real control, so messages to its handle reach Proc first.
 */
#include "netcaster/tests/NetcastTestSupport.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <fstream>

#include "tests/support/files/RemoveTestFolder.h"

namespace nctest {

namespace {

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void Put16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

template <typename T>
T Proc(HMODULE module, const char* name)
{
    // An export that is not found gives null here, not an error.
    return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

NetcasterApi Load()
{
    NetcasterApi api;
    api.module = ::LoadLibraryA(NETCASTER_DLL_NAME);
    if (!api.module)
        return api;
    api.DoInit = Proc<NetcastDoInitProc>(api.module, "DoInit");
    api.DoEncode = Proc<NetcastDoEncodeProc>(api.module, "DoEncode");
    api.DoAbort = Proc<NetcastDoAbortProc>(api.module, "DoAbort");
    api.DoEnd = Proc<NetcastDoEndProc>(api.module, "DoEnd");
    api.GetWaveInfo = Proc<NetcastGetWaveInfoProc>(api.module, "GetWaveInfo");
    return api;
}

} // namespace

const NetcasterApi& Api()
{
    static const NetcasterApi api = Load();
    return api;
}

Bytes Chunk(const char* id, const Bytes& body)
{
    return ChunkClaiming(id, static_cast<uint32_t>(body.size()), body);
}

Bytes ChunkClaiming(const char* id, uint32_t claimedSize, const Bytes& body)
{
    Bytes out(id, id + 4);
    Put32(out, claimedSize);
    out.insert(out.end(), body.begin(), body.end());
    // The pad follows the real body length and is not counted in the size field: a 5-byte body
    // takes 6 bytes with size 5.
    if (body.size() & 1)
        out.push_back(0);
    return out;
}

Bytes RiffWave(const std::vector<Bytes>& chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes FormatChunk(const WaveFormat& format)
{
    Bytes body;
    Put16(body, format.tag);
    Put16(body, format.channels);
    Put32(body, format.rate);
    // Bits round up to whole bytes per sample: 16-bit stereo gives 2 * 2 = 4, 4-bit mono gives 1.
    const uint16_t align = static_cast<uint16_t>(format.channels * ((format.bits + 7) / 8));
    Put32(body, format.rate * align);
    Put16(body, align);
    Put16(body, format.bits);
    // Resizing before the Chunk call makes the size field and the pad byte follow chunkSize.
    body.resize(format.chunkSize, 0);
    return Chunk("fmt ", body);
}

Bytes PcmWave(const WaveFormat& format, const Bytes& data)
{
    return RiffWave({FormatChunk(format), Chunk("data", data)});
}

Bytes Pcm16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t sample : samples)
        Put16(out, static_cast<uint16_t>(sample));
    return out;
}

std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> out(count);
    // 7 shares no factor with 65536, so values repeat only after 65536 samples; the first are
    // -20000, -19993, -19986.
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(i * 7 - 20000);
    return out;
}

ScratchFolder::ScratchFolder()
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    // Names of parameterised tests contain a slash, which Windows would take as a folder
    // separator.
    for (char& c : name)
        if (c == '/')
            c = '_';
    m_path = std::string(temp) + "netcaster-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
    ::CreateDirectoryA(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTestFolder(m_path);
}

std::string ScratchFolder::Write(const std::string& name, const Bytes& bytes) const
{
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ProgressBar::ProgressBar()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    m_window = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 200, 20, nullptr,
                                 nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The object pointer is stored before Proc takes over, because Proc reads it on every message.
    m_original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
}

ProgressBar::~ProgressBar()
{
    if (m_window)
        ::DestroyWindow(m_window);
}

LRESULT CALLBACK ProgressBar::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ProgressBar*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // An exception must not unwind through Windows' own frames, so it becomes a test failure here.
    try {
        if (message == PBM_SETPOS) {
            // Recorded before the callback runs, so the callback already finds this position in
            // Positions().
            self->m_positions.push_back(static_cast<int>(wParam));
            if (self->onPosition)
                self->onPosition(static_cast<int>(wParam));
        } else if (message == WM_APP) {
            if (self->onPosted)
                self->onPosted();
            return 0;
        }
    } catch (...) {
        ADD_FAILURE() << "exception in the progress bar";
    }
    return ::CallWindowProcA(self->m_original, window, message, wParam, lParam);
}

} // namespace nctest
