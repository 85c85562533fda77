// Panic: silences every open MIDI output: note-offs for every note and
// channel when "PanicStrength" asks for them, then the pitch wheel, the
// pedals and the controllers reset on every channel, under the
// percent-done box so a slow port can be cancelled.
#include "src32/wnx/shell/transport/TransportCommands.h"

#include "audio/engine/transport/AudChannels.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

const char kPanicCaption[] = "Panic Button";

struct ResetMessage
{
    BYTE status, data1, data2;
};

// Wheel to centre, modulation 0, volume 127, pan centre, sustain,
// sostenuto and soft pedal off, reset all controllers, all notes off.
const ResetMessage kResets[] = {
    {0xE0, 0x00, 0x40}, {0xB0, 0x01, 0x00}, {0xB0, 0x07, 0x7F}, {0xB0, 0x0A, 0x40}, {0xB0, 0x40, 0x00},
    {0xB0, 0x42, 0x00}, {0xB0, 0x43, 0x00}, {0xB0, 0x79, 0x00}, {0xB0, 0x7B, 0x00},
};
const int kResetCount = sizeof kResets / sizeof kResets[0];

void sendOnEveryChannelOfEveryPort(BYTE status, BYTE data1, BYTE data2)
{
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    if (!devices)
        return;
    for (int d = 0; d < devices->GetCount(); ++d)
    {
        CMidiOutDev* device = devices->GetAt(d);
        if (!device || !device->IsOpen())
            continue;
        for (DWORD chan = 0; chan < 16; ++chan)
            device->Send(status | chan, data1, data2);
    }
}

void statusLine(const char* text)
{
    if (TransportStatusLine)
        TransportStatusLine(text);
}

} // namespace

void Panic()
{
    StopPlayback();
    const bool noteOffsFirst = GetIniInt(nullptr, "PanicStrength", 0) != 0;
    const long steps = noteOffsFirst ? 128 + kResetCount : kResetCount;
    if (noteOffsFirst)
    {
        statusLine("Panic: Sending Note Off Messages...");
        for (int note = 0; note < 128; ++note)
        {
            if (note % 16 == 0 && !UpdatePctDone(FrameWindow, note, steps, kPanicCaption, 1))
            {
                statusLine(nullptr);
                return;
            }
            sendOnEveryChannelOfEveryPort(0x80, static_cast<BYTE>(note), 0);
        }
    }
    statusLine("Panic: Wheels, Pedals, Controllers...");
    for (int i = 0; i < kResetCount; ++i)
    {
        if (!UpdatePctDone(FrameWindow, (noteOffsFirst ? 128 : 0) + i, steps, kPanicCaption, 1))
        {
            statusLine(nullptr);
            return;
        }
        sendOnEveryChannelOfEveryPort(kResets[i].status, kResets[i].data1, kResets[i].data2);
    }
    CAudChannels::ResetControllers();
    UpdatePctDone(FrameWindow, 0, 0, kPanicCaption, 1);
    statusLine(nullptr);
}
