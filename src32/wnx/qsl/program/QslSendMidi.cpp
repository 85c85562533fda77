/*
 * Sends a script's message straight to the output ports without storing it in the song.
 * QslSendMidi reads port, channel and kind, leaves system-exclusive data to sendSysx and packs the
 * rest into short messages. Ports without a device are skipped, and the answer is 1 even so; 0
 * means that the system-exclusive buffer could not be had.
 */
#include "src32/wnx/qsl/program/QslExternal.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslEventKinds.h"
#include "src32/wnx/qsl/core/QslRunState.h"

namespace qslprogram {

using namespace qsl;

namespace {

// The system-exclusive buffer: global memory, locked while it is filled
// and sent, freed whatever happens.
class CSysxBuffer
{
public:
    // m_block is declared before m_bytes and so is set by the time it is locked. If either step
    // fails bytes() is null, and the destructor releases only what was obtained.
    explicit CSysxBuffer(size_t size)
        : m_block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size)),
          m_bytes(m_block ? static_cast<BYTE*>(::GlobalLock(m_block)) : nullptr)
    {
    }
    ~CSysxBuffer()
    {
        if (m_bytes)
            ::GlobalUnlock(m_block);
        if (m_block)
            ::GlobalFree(m_block);
    }
    BYTE* bytes() const { return m_bytes; }

private:
    HGLOBAL m_block;
    BYTE* m_bytes;
};

// The ports of a call: every port from 0 up for -1, else the given one.
std::vector<int> portsOf(int port)
{
    std::vector<int> ports;
    if (port >= 0)
        ports.push_back(port);
    else
        for (int p = 0; p < CTheOutPorts::GetMidiPortCount(); ++p)
            ports.push_back(p);
    return ports;
}

QslValue sendSysx(int n, char** args, QslScope* scope, int port)
{
    // Large enough in both modes: at most n - 4 data bytes and two framing bytes.
    CSysxBuffer buffer(static_cast<size_t>(n) + 1);
    if (!buffer.bytes())
        return QslValue::OfInt(0);
    const bool raw = QslLanguageSettings().sendMidiRaw != 0;
    unsigned long length = 0;
    if (!raw)
        buffer.bytes()[length++] = 0xF0;
    for (int i = 4; i < n; ++i)
    {
        const int32_t byte = GetQslIntArg(args[i], scope, 0, 255);
        // Without raw mode the frame is added here, so the script's own F0 in front and F7 at the
        // end are dropped, and other bytes from 0x80 up are refused. F0 7E F7 and a bare 7E both
        // go out as F0 7E F7.
        if (raw || byte < 0x80)
            buffer.bytes()[length++] = static_cast<BYTE>(byte);
        else if (!((byte == 0xF0 && i == 4) || (byte == 0xF7 && i == n - 1)))
            ThrowQslError(QslErrRange, args[i]);
    }
    if (!raw)
        buffer.bytes()[length++] = 0xF7;
    for (int p : portsOf(port))
        if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(p))
            device->SendSysx(buffer.bytes(), length);
    return QslValue::OfInt(1);
}

} // namespace

QslValue QslSendMidi(int n, char** args, QslScope* scope)
{
    if (n < 4)
        ThrowQslError(QslErrArgCount, nullptr);
    const int32_t port = GetQslIntArg(args[1], scope, -1, 15);
    const int32_t channel = GetQslIntArg(args[2], scope, -1, 15);
    const int kind = GetQslIntArg(args[3], scope, -32768, 32767) & 0xFF;
    if (QslKindToEventType(kind) == 0xF0 || kind == 0xF0)
        return sendSysx(n, args, scope, port);

    // Every value is checked before the first message goes out.
    DWORD data = 0;
    switch (kind)
    {
    case 0x90:
    case 0xA0:
    case 0xB0:
    {
        if (n != 6)
            ThrowQslError(QslErrArgCount, nullptr);
        const int32_t second = GetQslIntArg(args[5], scope, 0, 127);
        const int32_t first = GetQslIntArg(args[4], scope, 0, 127);
        // A short message has its status in the low byte and the data bytes above it: controller 7
        // with value 100 on the first channel becomes 0x6407B0.
        data = static_cast<DWORD>(first) << 8 | static_cast<DWORD>(second) << 16;
        break;
    }
    case 0xC0:
    case 0xD0:
        if (n != 5)
            ThrowQslError(QslErrArgCount, nullptr);
        data = static_cast<DWORD>(GetQslIntArg(args[4], scope, 0, 127)) << 8;
        break;
    case 0xE0:
    {
        if (n != 5)
            ThrowQslError(QslErrArgCount, nullptr);
        // The shift makes the centre 8192, which splits into a low part of 0 and a high part of
        // 64.
        const int32_t value = GetQslIntArg(args[4], scope, -8192, 8191) + 8192;
        data = static_cast<DWORD>(value & 0x7F) << 8 | static_cast<DWORD>((value & 0x3F80) >> 7) << 16;
        break;
    }
    default: ThrowQslError(QslErrRange, "Event.Kind");
    }
    for (int p : portsOf(port))
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(p);
        if (!device)
            continue;
        // Channel -1 sends the message on all sixteen channels. The kinds let through end in a
        // zero nibble, so adding the channel gives the status byte: 0x90 + 9 = 0x99.
        for (int c = channel < 0 ? 0 : channel; c <= (channel < 0 ? 15 : channel); ++c)
            device->Send(static_cast<DWORD>(kind + c) | data);
    }
    return QslValue::OfInt(1);
}

} // namespace qslprogram
