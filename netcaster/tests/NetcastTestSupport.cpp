#include "netcaster/tests/NetcastTestSupport.h"
#include "platform/raenc/RaContainer.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>

namespace nctest {

namespace {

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

uint16_t Get16(const Bytes& in, size_t at)
{
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

uint32_t Get32(const Bytes& in, size_t at)
{
    return Get16(in, at) | static_cast<uint32_t>(Get16(in, at + 2)) << 16;
}

template <typename T>
T Proc(HMODULE module, const char* name)
{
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
    const uint16_t align = static_cast<uint16_t>(format.channels * ((format.bits + 7) / 8));
    Put32(body, format.rate * align);
    Put16(body, align);
    Put16(body, format.bits);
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
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(i * 7 - 20000);
    return out;
}

EncodedFile ReadEncodedFile(const std::string& path)
{
    EncodedFile file;
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < raenc::kFixedHeaderSize ||
        std::memcmp(bytes.data(), raenc::kContainerMagic, sizeof(raenc::kContainerMagic)) != 0)
        return file;
    const uint32_t headerSize = Get32(bytes, 8);
    if (headerSize > bytes.size())
        return file;
    file.flavorIndex = Get16(bytes, 12);
    file.flags = Get16(bytes, 14);
    file.flavorName = std::string(reinterpret_cast<const char*>(&bytes[16]),
                                  strnlen(reinterpret_cast<const char*>(&bytes[16]),
                                          raenc::kFlavorNameField));
    file.rate = Get32(bytes, 64);
    file.channels = Get16(bytes, 68);
    file.bits = Get16(bytes, 70);
    file.frames = Get32(bytes, raenc::kFramesOffset);
    size_t at = raenc::kFixedHeaderSize;
    for (std::string* text : {&file.title, &file.author, &file.copyright}) {
        if (at + 2 > headerSize)
            return file;
        const uint16_t length = Get16(bytes, at);
        if (at + 2 + length > headerSize)
            return file;
        text->assign(reinterpret_cast<const char*>(&bytes[at + 2]), length);
        at += 2 + length;
    }
    for (size_t i = headerSize; i + 1 < bytes.size(); i += 2)
        file.samples.push_back(static_cast<int16_t>(Get16(bytes, i)));
    file.valid = true;
    return file;
}

ScratchFolder::ScratchFolder()
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    for (char& c : name)
        if (c == '/')
            c = '_';
    m_path = std::string(temp) + "netcaster-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
    ::CreateDirectoryA(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder()
{
    WIN32_FIND_DATAA found;
    const HANDLE search = ::FindFirstFileA((m_path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA(Path(found.cFileName).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(m_path.c_str());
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
    try {
        if (message == PBM_SETPOS) {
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
