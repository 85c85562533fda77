// DoEncode: one wave file into one output file in the flavor of a slot,
// fed block by block, with progress to the caller's progress bar and the
// caller's messages dispatched after every block.
#include "netcaster/Netcaster.h"
#include "netcaster/NetcastMessages.h"
#include "netcaster/NetcastState.h"
#include "netcaster/SampleBlocks.h"
#include "netcaster/WaveHeaderReader.h"
#include "platform/raenc/RaEncoder.h"
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr UINT kSetProgressPosition = 0x402;  // PBM_SETPOS

// A text field of the settings block, which need not be terminated.
template <size_t N>
std::string Field(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Dispatches every waiting message of the thread; false on WM_QUIT, which
// is taken from the queue and not posted again.
bool PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

uint32_t ReadDataChunkSize(HANDLE file)
{
    uint8_t bytes[4];
    DWORD got = 0;
    if (!::ReadFile(file, bytes, 4, &got, nullptr) || got != 4)
        return 0;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads the data chunk in the block sizes the encoder asks for and hands
// the blocks on, 8-bit samples widened to 16 bits.
void FeedBlocks(HANDLE file, RAencInstance encoder, uint32_t inputBlock, bool eightBit,
                HWND progress)
{
    const uint32_t dataBytes = ReadDataChunkSize(file);
    std::vector<int16_t> samples(inputBlock);             // twice the block, in bytes
    std::vector<uint8_t> bytes(eightBit ? inputBlock : 0);  // half of that
    const uint32_t capacity = eightBit ? inputBlock : inputBlock * 2;
    uint32_t want = eightBit ? inputBlock / 2 : inputBlock;
    uint64_t counted = 0;

    while (netcast::State().encoding && counted < dataBytes) {
        // An encoder asking for more than the buffers hold gets what fits.
        const DWORD toRead = want < capacity ? want : capacity;
        void* into = eightBit ? static_cast<void*>(bytes.data()) : samples.data();
        DWORD got = 0;
        if (!::ReadFile(file, into, toRead, &got, nullptr) || got == 0)
            break;
        if (counted + got > dataBytes)
            got = static_cast<DWORD>(dataBytes - counted);
        counted += got;
        uint32_t byteCount = got;
        if (eightBit) {
            netcast::WidenUnsignedBytes(bytes.data(), got, samples.data());
            byteCount = got * 2;
        }
        uint32_t unused = 0;
        uint32_t next = 0;
        RAenc_Encode(encoder, samples.data(), byteCount, 0, &unused, 0, &next);
        want = eightBit ? next / 2 : next;
        ::SendMessageA(progress, kSetProgressPosition,
                       static_cast<WPARAM>(netcast::ProgressPercent(counted, dataBytes)), 0);
        if (!PumpMessages())
            break;
    }
}

// As FeedBlocks; buffers the encoder's block size can't have end the feed
// like a failed read, so the encoder is still told that it is done.
void EncodeSamples(HANDLE file, RAencInstance encoder, uint32_t inputBlock, bool eightBit,
                   HWND progress)
{
    try {
        FeedBlocks(file, encoder, inputBlock, eightBit, progress);
    } catch (const std::bad_alloc&) {
    }
}

// Steps up to the start of the encoder; false when a message was shown.
bool PrepareEncoder(HANDLE file, RAencInstance encoder, const NetcastSettings& settings,
                    bool& eightBit)
{
    netcast::NetcasterState& state = netcast::State();
    NetcastWaveFormat format{};
    if (!netcast::ReadWaveHeader(file, format))
        return false;

    // No slot table (no DoInit, or after DoAbort or DoEnd), a slot out of
    // range or one no flavor took: no flavor to encode with.
    const uint32_t index = state.slots ? state.slots->At(settings.slot)
                                       : netcast::SlotTable::kEmpty;
    RAencFlavor flavor = 0;
    if (index == netcast::SlotTable::kEmpty ||
        RAenc_GetFlavorByIndex(encoder, static_cast<uint16_t>(index), &flavor) != 0) {
        netcast::ShowMessage(netcast::kMsgBadFlavor);
        return false;
    }
    state.flavor = flavor;

    const void* record = nullptr;
    uint16_t recordSize = 0;
    if (RAenc_GetFlavorProperty(encoder, flavor, RAencPropertyFormat, &record, &recordSize) != 0 ||
        !record || recordSize < 10) {
        netcast::ShowMessage(netcast::kMsgBadFlavor);
        return false;
    }
    uint16_t flavorChannels = 0;
    std::memcpy(&flavorChannels, static_cast<const uint8_t*>(record) + 8, 2);
    if (flavorChannels > format.channels) {
        netcast::ShowMessage(netcast::kMsgChooseMono);
        return false;
    }

    eightBit = format.bitsPerSample == 8;
    if (eightBit)
        format.bitsPerSample = 16;
    const int32_t code = RAenc_InitializeEncoder(encoder, flavor, &format);
    if (code != 0) {
        netcast::ShowMessage(netcast::kMsgEncoderInitFailed, code);
        return false;
    }

    RAenc_SetDestination(encoder, 1);
    if (RAenc_SetOutputFile(encoder, Field(settings.outputPath).c_str()) != 0) {
        netcast::ShowMessage(netcast::kMsgCannotOpenOutput);
        return false;
    }
    return true;
}

BOOL Encode(HWND progress, const NetcastSettings& settings)
{
    netcast::NetcasterState& state = netcast::State();
    state.encoding = 1;
    const RAencInstance encoder = RAenc_Create();
    state.encoder = encoder;

    const HANDLE file = ::CreateFileA(Field(settings.inputPath).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        netcast::ShowMessage(netcast::kMsgCannotOpenInput);

    bool eightBit = false;
    if (file == INVALID_HANDLE_VALUE || !PrepareEncoder(file, encoder, settings, eightBit)) {
        // Stopped before encoding: no progress message.
        BOOL closed = FALSE;
        if (file != INVALID_HANDLE_VALUE)
            closed = ::CloseHandle(file);
        RAenc_Destroy(encoder);
        state.encoder = 0;
        state.encoding = 0;
        return closed;
    }

    uint32_t inputBlock = 0;
    uint32_t outputBlock = 0;
    uint32_t headerSize = 0;
    RAenc_GetBufferSizes(encoder, &inputBlock, &outputBlock, &headerSize);
    RAenc_Title(encoder, Field(settings.title).c_str());
    RAenc_Author(encoder, Field(settings.author).c_str());
    RAenc_Copyright(encoder, Field(settings.copyright).c_str());
    RAenc_SelRecBit(encoder, settings.selectiveRecord);
    RAenc_PerfPlayBit(encoder, settings.perfectPlay);
    RAenc_Start(encoder);

    EncodeSamples(file, encoder, inputBlock, eightBit, progress);

    RAenc_Done(encoder);
    RAenc_Destroy(encoder);
    state.encoder = 0;
    ::SendMessageA(progress, kSetProgressPosition, 0, 0);
    const BOOL closed = ::CloseHandle(file);
    state.encoding = 0;
    return closed;
}

} // namespace

extern "C" BOOL NETCASTER_CALL DoEncode(HWND progress, NetcastSettings* settings)
{
    if (!settings)
        return FALSE;
    try {
        return Encode(progress, *settings);
    } catch (...) {
        netcast::State().encoding = 0;
        return FALSE;
    }
}
