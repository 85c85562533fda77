// The metronome records (47 current, 43 read only, 17 older) and the MIDI
// echo record (16). Each metronome form is applied only when read whole.
#include "seqeng/files/work/WorkSongRecords.h"

#include "seqeng/files/work/WorkBytes.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"

using namespace WorkBytes;
using namespace WorkFile;

namespace
{
// Payload sizes in bytes: 13 fields of 16 bits, 14 such fields, and for the older metronome 5
// fields and 4 unused bytes. The echo is a 16-bit mode, 4 single bytes and 6 bytes that its reader
// ignores.
enum
{
    MetronomeSize = 26,
    MetronomeFullSize = 28,
    MetronomeOldSize = 14,
    EchoSize = 12
};

// The i-th 16-bit field of a block, signed or not.
int Field(const uint8_t* block, int i)
{
    return Get16(block + 2 * i);
}

// Keeps negative values: 0xFFFF gives -1 here, where Field gives 65535.
int SignedField(const uint8_t* block, int i)
{
    return static_cast<int16_t>(Get16(block + 2 * i));
}

// Used on reading and writing alike, so a mode past ModeAuto neither enters the song nor reaches a
// file. A negative mode, passed as unsigned, becomes very large and so ends as ModeNone too.
CMidiEcho::Mode EchoModeOf(unsigned mode)
{
    return mode <= CMidiEcho::ModeAuto ? static_cast<CMidiEcho::Mode>(mode) : CMidiEcho::ModeNone;
}

// Where a metronome form keeps each setting: the index of its 16-bit field,
// -1 where the form has none.
struct ClickForm
{
    // Bytes to read from the file; ReadClickForm's buffer holds MetronomeFullSize, so no form may
    // be larger.
    long size;
    int onPlay, onRec, countIn, accent, pcSpeaker, useMidi;
    int hiKey, hiVel, loKey, loVel, duration, port, chan;
};
// These indexes must match the order of the fields array in WriteMetronomeRecord.
const ClickForm g_currentForm = {MetronomeSize, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Two words between the accent and the speaker are not used; no duration.
const ClickForm g_fullForm = {MetronomeFullSize, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11, -1, 12, 13};

// Reads a whole form and applies it; nothing changes when it is short.
void ReadClickForm(CWorkLoad& load, const ClickForm& form)
{
    uint8_t b[MetronomeFullSize];
    if (!load.m_in.Read(b, form.size))
        return;
    // Starts from the song's current settings, so what a form does not carry, such as the duration
    // in the full form, keeps its value.
    CMetronome click = *load.m_pSong->GetMetronome();
    click.SetIsOnDuringPlay(Field(b, form.onPlay));
    click.SetIsOnDuringRec(Field(b, form.onRec));
    click.SetCountInMeasures(Field(b, form.countIn));
    click.SetAccentFirstBeat(Field(b, form.accent));
    click.SetUsePCSpeaker(Field(b, form.pcSpeaker));
    click.SetUseMIDI(Field(b, form.useMidi));
    click.SetMidiHiKey(SignedField(b, form.hiKey));
    click.SetMidiHiVel(SignedField(b, form.hiVel));
    click.SetMidiLoKey(SignedField(b, form.loKey));
    click.SetMidiLoVel(SignedField(b, form.loVel));
    if (form.duration >= 0)
        click.SetMidiDurF8(SignedField(b, form.duration));
    click.SetPort(SignedField(b, form.port));
    click.SetChan(SignedField(b, form.chan));
    *load.m_pSong->GetMetronome() = click;
}
}

void ReadMetronomeRecord(CWorkLoad& load)
{
    ReadClickForm(load, g_currentForm);
}

void WriteMetronomeRecord(CWorkWriter& out, CSeq* song)
{
    const CMetronome& click = *song->GetMetronome();
    // The order is the file format: each value's place here is its index in g_currentForm. The
    // port, for example, is eleventh counting from 0, so it lands at bytes 22 and 23.
    const int fields[MetronomeSize / 2] = {
        click.GetIsOnDuringPlay(), click.GetIsOnDuringRec(), click.GetCountInMeasures(), click.GetAccentFirstBeat(),
        click.GetUsePCSpeaker(),   click.GetUseMIDI(),       click.GetMidiHiKey(),       click.GetMidiHiVel(),
        click.GetMidiLoKey(),      click.GetMidiLoVel(),     click.GetMidiDurF8(),       click.GetPort(),
        click.GetChan()};
    out.Record(RecMetronome, MetronomeSize);
    for (int field : fields)
        out.I16(field);
}

void ReadMetronomeFullRecord(CWorkLoad& load)
{
    ReadClickForm(load, g_fullForm);
}

void ReadMetronomeOldRecord(CWorkLoad& load)
{
    // All 14 bytes must be there, though only the first 10 are used.
    uint8_t b[MetronomeOldSize];
    if (!load.m_in.Read(b, MetronomeOldSize))
        return;
    CMetronome click = *load.m_pSong->GetMetronome();
    click.SetPort(SignedField(b, 0));
    click.SetChan(SignedField(b, 1));
    // The older form has one key and one velocity, which go to both the high and the low click.
    click.SetMidiHiKey(SignedField(b, 2));
    click.SetMidiLoKey(SignedField(b, 2));
    click.SetMidiHiVel(SignedField(b, 3));
    click.SetMidiLoVel(SignedField(b, 3));
    click.SetMidiDurF8(Field(b, 4));
    *load.m_pSong->GetMetronome() = click;
}

void WriteMetronomeOldRecord(CWorkWriter& out, CSeq* song)
{
    const CMetronome& click = *song->GetMetronome();
    out.Record(RecMetronomeOld, MetronomeOldSize);
    // The older version's port range is narrower, so the port is converted first.
    out.I16(OlderVersionPort(click.GetPort()));
    out.I16(click.GetChan());
    // Only one key and velocity fit, and the low click's are kept. A high click that differs is
    // lost: reading the record back gives both clicks the low values.
    out.I16(click.GetMidiLoKey());
    out.I16(click.GetMidiLoVel());
    out.U16(static_cast<unsigned>(click.GetMidiDurF8()));
    out.Zeros(4);
}

void ReadMidiEchoRecord(CWorkLoad& load)
{
    uint8_t b[EchoSize];
    if (!load.m_in.Read(b, EchoSize))
        return;
    CMidiEcho* echo = load.m_pSong->GetMidiEcho();
    echo->SetMode(EchoModeOf(Get16(b)));
    // These four are single signed bytes, so 0xFF reads as -1.
    echo->SetPort(static_cast<int8_t>(b[2]));
    echo->SetChan(static_cast<int8_t>(b[3]));
    echo->SetKeyPlus(static_cast<int8_t>(b[4]));
    echo->SetVelPlus(static_cast<int8_t>(b[5]));
}

void WriteMidiEchoRecord(CWorkWriter& out, CSeq* song, bool older)
{
    const CMidiEcho& echo = *song->GetMidiEcho();
    out.Record(RecMidiEcho, EchoSize);
    out.U16(EchoModeOf(static_cast<unsigned>(echo.GetMode())));
    out.I8(older ? OlderVersionPort(echo.GetPort()) : echo.GetPort());
    out.I8(echo.GetChan());
    out.I8(echo.GetKeyPlus());
    out.I8(echo.GetVelPlus());
    // With this word and the 4 zeros the payload reaches its 12 bytes: 2 + 4 × 1 + 2 + 4.
    // ReadMidiEchoRecord looks at none of these last 6.
    out.U16(0xFFFF);
    out.Zeros(4);
}
