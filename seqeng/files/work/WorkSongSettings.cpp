// The records of the song's settings: ticks per quarter note (10), the
// settings block (3), SMPTE format and offset (11), mark MIDI (28) and the
// output properties that the block does not carry (31, 46).
#include "seqeng/files/work/WorkSongRecords.h"

#include <cstring>

#include "seqeng/files/work/WorkBytes.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"

using namespace WorkBytes;
using namespace WorkFile;

namespace
{
// The settings block: offsets of its fields.
enum
{
    // The last field used sits at byte 77; bytes 78 to 88 are written as 0 and not looked at on
    // reading, but they count in the record's length.
    SettingsSize = 89,
    AtNow = 0,
    AtKey = 12,
    AtClock = 13,
    AtLocateDelay = 15,
    AtZeroCtrls = 17,
    AtSongPosition = 18,
    AtSendContinue = 19,
    AtSearchback = 20,
    AtStopAtOn = 21,
    AtStopAtTime = 22,
    AtRewindToOn = 26,
    AtRewindToTime = 27,
    AtClickOnPlay = 31,
    AtClickOnRecord = 32,
    AtClickAccent = 33,
    AtCountIn = 34,
    AtChannelMask = 35,
    AtEchoOn = 37,
    AtEventMask = 38,
    AtChan2TrackOn = 40,
    AtChan2Track = 41,
    AtRestartOn = 57,
    AtWhichRatio = 58,
    AtRatios = 59,
    AtLastEventStart = 73,
    AtMidiSync = 77
};

// The clock sources as the block numbers them (2 is not used).
const uint8_t g_clockCodes[] = {0, 1, 3, 4};

// Sharps (positive) or flats (negative) of the song keys 0 to 11 from C.
const int g_keySignatures[] = {0, -5, 2, -3, 4, -1, -6, 1, -4, 3, -2, 5};

// Undoes g_clockCodes: a clock of value 2 is written as code 3, which comes back as ClockSmpte.
// That holds as long as the CSeq::Clock values run from 0 to 3 in the order internal, MIDI sync,
// SMPTE, audio. Code 2 and unknown codes become ClockInternal.
CSeq::Clock ClockOfCode(uint8_t code)
{
    switch (code)
    {
    case 1:
        return CSeq::ClockMidiSync;
    case 3:
        return CSeq::ClockSmpte;
    case 4:
        return CSeq::ClockAudio;
    default:
        return CSeq::ClockInternal;
    }
}

// The older files' song key; a byte outside the table (which no writer
// makes) reads as C, without sharps or flats.
int KeySignatureOfKey(uint8_t key)
{
    // The size test comes before the lookup, since the byte is straight from the file: key 3 gives
    // -3 (three flats), key 7 gives 1 (one sharp), key 12 gives 0.
    return key < sizeof g_keySignatures / sizeof g_keySignatures[0] ? g_keySignatures[key] : 0;
}

// Frames per second as the SMPTE record stores them, by SMPTE format.
const unsigned g_smpteRates[] = {24, 25, 29, 30};
}

void ReadPpqRecord(CWorkLoad& load)
{
    const int ppq = load.m_in.U16();
    // Leaves before the range test, so that a value from a failed read is neither judged nor
    // stored.
    if (!load.m_in.IsOk())
        return;
    // A resolution the song cannot hold would break every conversion.
    if (ppq < CSeq::GetMinPPQ() || ppq > CSeq::GetMaxPPQ())
        load.m_in.Fail(CSeq::BadData);
    else
        load.m_pSong->SetPPQ(ppq);
}

void WritePpqRecord(CWorkWriter& out, CSeq* song)
{
    out.Record(RecPpq, 2);
    out.U16(static_cast<unsigned>(song->GetPPQ()));
}

// The block is read whole before the song is touched, so a short record changes nothing. The
// output, shuttle and input properties are copied, altered and set back, which keeps the members
// that the block does not carry.
void ReadSettingsRecord(CWorkLoad& load)
{
    uint8_t b[SettingsSize];
    if (!load.m_in.Read(b, SettingsSize))
        return;
    CSeq* song = load.m_pSong;
    song->SetNow(static_cast<int32_t>(Get32(b + AtNow)));
    // The key goes to the load context and not into the song; WriteSettingsRecord leaves this byte
    // 0, which reads as no sharps or flats.
    load.m_context.m_nKeySig = KeySignatureOfKey(b[AtKey]);
    song->SetClockSource(ClockOfCode(b[AtClock]));

    // Starting from a copy keeps the MMC and sync port values, which have records of their own,
    // whichever record comes first.
    CSeqOutputProps output = *song->GetOutputProps();
    output.m_nLocateDelay = Get16(b + AtLocateDelay);
    output.m_bZeroCtrlsOnStop = b[AtZeroCtrls];
    output.m_bSendSongPosition = b[AtSongPosition];
    output.m_bStartNeverContinue = b[AtSendContinue] == 0 ? 1 : 0;
    output.m_bSearchback = b[AtSearchback];
    song->SetOutputProps(output);

    CSeqShuttleProps shuttle = *song->GetShuttleProps();
    shuttle.m_bStopAtOn = b[AtStopAtOn];
    shuttle.m_lStopAtTime = static_cast<int32_t>(Get32(b + AtStopAtTime));
    shuttle.m_bRewindToOn = b[AtRewindToOn];
    shuttle.m_lRewindToTime = static_cast<int32_t>(Get32(b + AtRewindToTime));
    shuttle.m_bRestartOn = b[AtRestartOn];

    CMetronome* click = song->GetMetronome();
    click->SetIsOnDuringPlay(b[AtClickOnPlay]);
    click->SetIsOnDuringRec(b[AtClickOnRecord]);
    click->SetAccentFirstBeat(b[AtClickAccent]);
    click->SetCountInMeasures(b[AtCountIn]);

    CSeqInputProps input = *song->GetInputProps();
    input.m_nChannelMask = Get16(b + AtChannelMask);
    // A zero mask leaves the song's present event mask in place.
    if (Get16(b + AtEventMask) != 0)
        input.m_nEventMask = Get16(b + AtEventMask);
    song->SetInputProps(input);

    CSeqChan2Track* chan2Track = song->GetChan2Track();
    chan2Track->m_bEnabled = b[AtChan2TrackOn];
    // The field has 16 bytes, 41 to 56, before AtRestartOn; a larger m_abTrack would run into the
    // bytes after it, here and in the writer.
    std::memcpy(chan2Track->m_abTrack, b + AtChan2Track, sizeof chan2Track->m_abTrack);
    song->SetShuttleProps(shuttle);

    if (CTempoMap* tempo = song->GetTempoMap())
    {
        const int last = CTempoMap::TempoRatio3;
        // Clamped before the cast, so that a byte such as 200 selects TempoRatio3 and not a value
        // past the last ratio.
        const int which = b[AtWhichRatio] > last ? last : b[AtWhichRatio];
        tempo->SetWhichTempoRatioInEffect(static_cast<CTempoMap::TempoRatio>(which));
        for (int i = 0; i < 3; ++i)
            tempo->SetTempoRatioValue(static_cast<CTempoMap::TempoRatio>(i), b[AtRatios + i]);
    }

    // Older writers left this byte 0: only a byte with bits 1 to 7 set
    // carries the flag.
    if ((b[AtMidiSync] & 0xFE) == 0xFE)
    {
        // Fetched again, since the earlier copy has already been set: 0xFF switches the flag on,
        // 0xFE off, and a byte such as 0x01 leaves it as it was.
        output = *song->GetOutputProps();
        output.m_bSendMidiSync = b[AtMidiSync] & 1;
        song->SetOutputProps(output);
    }
}

// Builds the whole block in memory and writes it in one go, at the offsets ReadSettingsRecord
// uses. The echo byte and the last event's start time are written although that reader takes
// neither.
void WriteSettingsRecord(CWorkWriter& out, CSeq* song)
{
    // Zeroed first, so the gaps between fields, the key byte and, without a tempo map, the ratio
    // bytes go out as 0.
    uint8_t b[SettingsSize] = {};
    Put32(b + AtNow, static_cast<uint32_t>(song->GetNow()));
    const int clock = song->GetClockSource();
    b[AtClock] = clock >= 0 && clock <= 3 ? g_clockCodes[clock] : 0;

    const CSeqOutputProps& output = *song->GetOutputProps();
    Put16(b + AtLocateDelay, static_cast<unsigned>(output.m_nLocateDelay));
    b[AtZeroCtrls] = static_cast<uint8_t>(output.m_bZeroCtrlsOnStop);
    b[AtSongPosition] = static_cast<uint8_t>(output.m_bSendSongPosition);
    b[AtSendContinue] = output.m_bStartNeverContinue == 0 ? 1 : 0;
    b[AtSearchback] = static_cast<uint8_t>(output.m_bSearchback);

    const CSeqShuttleProps& shuttle = *song->GetShuttleProps();
    b[AtStopAtOn] = static_cast<uint8_t>(shuttle.m_bStopAtOn);
    Put32(b + AtStopAtTime, static_cast<uint32_t>(shuttle.m_lStopAtTime));
    b[AtRewindToOn] = static_cast<uint8_t>(shuttle.m_bRewindToOn);
    Put32(b + AtRewindToTime, static_cast<uint32_t>(shuttle.m_lRewindToTime));
    b[AtRestartOn] = static_cast<uint8_t>(shuttle.m_bRestartOn);

    CMetronome* click = song->GetMetronome();
    b[AtClickOnPlay] = static_cast<uint8_t>(click->GetIsOnDuringPlay());
    b[AtClickOnRecord] = static_cast<uint8_t>(click->GetIsOnDuringRec());
    b[AtClickAccent] = static_cast<uint8_t>(click->GetAccentFirstBeat());
    b[AtCountIn] = static_cast<uint8_t>(click->GetCountInMeasures());

    const CSeqInputProps& input = *song->GetInputProps();
    Put16(b + AtChannelMask, static_cast<unsigned>(input.m_nChannelMask));
    b[AtEchoOn] = song->GetMidiEcho()->GetMode() != CMidiEcho::ModeNone ? 1 : 0;
    // The field has two bytes but only the low 8 bits of the mask are kept: 0x1FF is stored as
    // 0x00FF.
    Put16(b + AtEventMask, static_cast<unsigned>(input.m_nEventMask) & 0xFF);

    const CSeqChan2Track* chan2Track = song->GetChan2Track();
    b[AtChan2TrackOn] = static_cast<uint8_t>(chan2Track->m_bEnabled);
    std::memcpy(b + AtChan2Track, chan2Track->m_abTrack, sizeof chan2Track->m_abTrack);

    if (const CTempoMap* tempo = song->GetTempoMap())
    {
        b[AtWhichRatio] = static_cast<uint8_t>(tempo->GetWhichTempoRatioInEffect());
        for (int i = 0; i < 3; ++i)
            b[AtRatios + i] = static_cast<uint8_t>(tempo->GetTempoRatioValue(static_cast<CTempoMap::TempoRatio>(i)));
    }
    Put32(b + AtLastEventStart, static_cast<uint32_t>(song->GetLastEventStartTime()));
    // Bits 1 to 7 are set to mark the flag as present, so off is stored as 0xFE and not as 0,
    // which the reader would ignore.
    b[AtMidiSync] = static_cast<uint8_t>(output.m_bSendMidiSync | 0xFE);

    out.Record(RecSettings, SettingsSize);
    out.Write(b, SettingsSize);
}

void ReadSmpteRecord(CWorkLoad& load)
{
    const unsigned rate = load.m_in.U16();
    const int32_t offset = load.m_in.I32();
    CTempoMap* tempo = load.m_pSong->GetTempoMap();
    if (!tempo)
        load.m_in.Fail(CSeq::OutOfMemory);
    if (!load.m_in.IsOk())
        return;
    // The fallback: 30 and rates not tested below count as 30 frames without drop, while 29 stands
    // for the drop-frame format.
    CTempoMap::SmpteFormat format = CTempoMap::Smpte30;
    if (rate == 24)
        format = CTempoMap::Smpte24;
    else if (rate == 25)
        format = CTempoMap::Smpte25;
    else if (rate == 29)
        format = CTempoMap::Smpte30Drop;
    tempo->SetSmpteFormat(format);
    tempo->SetFrameOffset(offset);
}

void WriteSmpteRecord(CWorkWriter& out, CSeq* song)
{
    const CTempoMap* tempo = song->GetTempoMap();
    // Tested before the record is begun, so that a failure leaves no header without its contents.
    if (!tempo)
    {
        out.Fail(CSeq::OutOfMemory);
        return;
    }
    const int format = tempo->GetSmpteFormat();
    out.Record(RecSmpte, 6);
    // Formats 0 to 2 index the table, giving 24, 25 and 29; any other value, 3 included, is stored
    // as 30.
    out.U16(format >= 0 && format <= 2 ? g_smpteRates[format] : g_smpteRates[3]);
    out.I32(static_cast<int32_t>(tempo->GetFrameOffset()));
}

void ReadMarkMidiRecord(CWorkLoad& load)
{
    // The record repeats its own size: three 16-bit words, this one included, make 6. The second
    // word is read only to get past it.
    const unsigned size = load.m_in.U16();
    load.m_in.U16();
    const unsigned mark = load.m_in.U16();
    if (!load.m_in.IsOk())
        return;
    if (size != 6)
        load.m_in.Fail(CSeq::ReadError);
    else
        load.m_pSong->SetMarkMIDI(static_cast<int>(mark));
}

void WriteMarkMidiRecord(CWorkWriter& out, CSeq* song)
{
    out.Record(RecMarkMidi, 6);
    out.U16(6);
    out.U16(1);
    out.U16(static_cast<unsigned>(song->GetMarkMIDI()));
}

void ReadOutputPropsRecord(CWorkLoad& load)
{
    const unsigned mmcOn = load.m_in.U16();
    const unsigned mmcDevice = load.m_in.U16();
    if (!load.m_in.IsOk())
        return;
    // Changes only the two MMC members of a copy, so the flags set from the settings block stay.
    CSeqOutputProps output = *load.m_pSong->GetOutputProps();
    output.m_bMmcOn = static_cast<int>(mmcOn);
    output.m_nMmcDeviceNumber = static_cast<int>(mmcDevice);
    load.m_pSong->SetOutputProps(output);
}

void WriteOutputPropsRecord(CWorkWriter& out, CSeq* song)
{
    const CSeqOutputProps& output = *song->GetOutputProps();
    out.Record(RecOutputProps, 4);
    out.U16(static_cast<unsigned>(output.m_bMmcOn));
    out.U16(static_cast<unsigned>(output.m_nMmcDeviceNumber));
}

void ReadSyncPortRecord(CWorkLoad& load)
{
    // Read as signed, matching I16 in the writer, so a negative port such as -1 survives the trip.
    const int port = load.m_in.I16();
    if (!load.m_in.IsOk())
        return;
    CSeqOutputProps output = *load.m_pSong->GetOutputProps();
    output.m_nSyncPort = port;
    load.m_pSong->SetOutputProps(output);
}

void WriteSyncPortRecord(CWorkWriter& out, CSeq* song)
{
    out.Record(RecSyncPort, 2);
    out.I16(song->GetOutputProps()->m_nSyncPort);
}
