// The events of a song as the sorted lines that the host-side MIDI file
// checks print for a file (scripts/smf-dump.py): notes with their lengths,
// controllers (parameter changes as the four controllers that carry them),
// patch changes (after the bank selects they carry), pressures, wheels,
// system-exclusive messages, texts, lyrics, markers, tempos and the meter
// and key changes, times in ticks. A track's set-up values (its patch,
// volume and pan properties, which the song sends before the music) print
// as the messages at tick 0 that a file read into them held.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoConvert.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

namespace SmfTest
{
// Every conversion in format must be %ld, because all values are passed as long; arguments beyond
// those the format names are ignored. The buffer cuts a line at 95 characters, so text of free
// length must not go through here.
inline std::string Line(const char* format, long a, long b = 0, long c = 0, long d = 0, long e = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

// line carries a message that the data leaves open into the next data of
// the same stream (a long recorded message is kept as several events).
inline void DumpMessages(std::vector<std::string>& lines, long time, const BYTE* data, unsigned long length,
                         std::string& line)
{
    for (unsigned long i = 0; i < length; ++i)
    {
        // F0 starts a new line even when a message is still open, dropping the unfinished one. The
        // time is taken here, so F0 43 at 10 followed by 10 F7 at 20 gives "sysex 10 F0 43 10 F7".
        // With no message open, another byte ends the whole call, not just its own step.
        if (data[i] == 0xF0)
            line = Line("sysex %ld", time);
        else if (line.empty())
            return; // bytes outside any message
        // Room for a space, two hex digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", data[i]);
        line += hex;
        if (data[i] == 0xF7)
        {
            // Only F7 puts a message into lines. Clearing the line marks that none is open, so the
            // next byte has to be F0.
            lines.push_back(line);
            line.clear();
        }
    }
}

// For data that holds whole messages, such as a bank: a message still open at the end is lost with
// the local line.
inline void DumpMessages(std::vector<std::string>& lines, long time, const BYTE* data, unsigned long length)
{
    std::string line;
    DumpMessages(lines, time, data, length, line);
}

// The text is appended after formatting, so its length is not bound by the buffer in Line and a
// percent sign in it stays as it is.
inline std::string TextLine(const char* kind, long time, const char* text)
{
    return std::string(kind) + Line(" %ld ", time) + text;
}

inline void DumpPatch(std::vector<std::string>& lines, long time, long chan, const CEvent& patch)
{
    // One event can become three: up to two bank selects and the patch itself. Bank 130 with the
    // normal method is controller 0 at 1 and controller 32 at 2, as 1 * 128 + 2 = 130. Time and
    // channel come from the caller, not from the split events.
    CEvent split[3];
    const unsigned count = CInstrument::SeparateBankAndPatch(patch, split);
    for (unsigned k = 0; k < count; ++k)
    {
        if (split[k].GetType() == CEvent::Patch)
            lines.push_back(Line("patch %ld %ld %ld", time, chan, split[k].GetPatch()));
        else
            lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, split[k].GetCtrlNum(), split[k].GetCtrlVal()));
    }
}

inline void DumpTrackSetup(std::vector<std::string>& lines, const CTrack* track)
{
    // A track without a single channel of its own, such as one at -1, has no channel to print its
    // values under and gives no lines.
    const long chan = track->GetChan();
    if (chan < 0 || chan > 15)
        return;
    // -1 means that a property is not set; 0 is a real value and is printed. The bank is printed
    // only along with a patch.
    if (track->GetPatch() != -1)
    {
        CEvent patch(CEvent::Patch, track->GetBank(), track->GetPatch());
        // The method has to go along with the bank, since the event is split into bank selects
        // again in DumpPatch.
        patch.SetBankSelectMethod(track->GetBankSelectMethod());
        DumpPatch(lines, 0, chan, patch);
    }
    if (track->GetVolume() != -1)
        lines.push_back(Line("ctrl 0 %ld 7 %ld", chan, track->GetVolume()));
    if (track->GetPan() != -1)
        lines.push_back(Line("ctrl 0 %ld 10 %ld", chan, track->GetPan()));
}

// withSetup: the tracks' set-up values are printed too (a song read from a
// file, against the file's events).
inline std::string DumpSong(CSeq* song, bool withSetup = false)
{
    // Lines are collected bank by bank, then track by track, then map by map, and put in order
    // only at the end.
    std::vector<std::string> lines;
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    // Only the banks sent on opening belong at tick 0. The others print where an event names them,
    // at that event's time.
    for (int i = 0; i < banks->GetCount(); ++i)
        if (banks->GetAt(i)->GetIsAutoSend())
            DumpMessages(lines, 0, banks->GetAt(i)->GetData(), banks->GetAt(i)->GetLength());
    for (int t = 0; t < song->GetTracks()->GetCount(); ++t)
    {
        if (withSetup)
            DumpTrackSetup(lines, song->GetTracks()->GetAt(t));
        const CStreamPtrArray* streams = song->GetTracks()->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            // One open message per stream, so that data of another stream can never continue it.
            std::string openMessage;
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long time;
                const CEvent& e = stream->GetRefAt(i, &time);
                const long chan = e.GetMidiChan();
                // Only directly following SysxData events continue a message. After a note in
                // between, the rest of the message finds no open line and is dropped up to the
                // next SysxData event that starts with F0.
                if (e.GetType() != CEvent::SysxData)
                    openMessage.clear();
                switch (e.GetType())
                {
                case CEvent::Note:
                    lines.push_back(Line("note %ld %ld %ld %ld %ld", time, chan, e.GetKey(), e.GetVel(), e.GetDur()));
                    break;
                case CEvent::Control:
                    lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, e.GetCtrlNum(), e.GetCtrlVal()));
                    break;
                case CEvent::Patch:
                    DumpPatch(lines, time, chan, e);
                    break;
                case CEvent::RPN:
                case CEvent::NRPN:
                {
                    // Number and value are 14-bit and go out as two 7-bit halves, high half first.
                    // RPN 0 with value 256 gives controllers 101 at 0, 100 at 0, 6 at 2 and 38 at
                    // 0; an NRPN uses 99 and 98 for its number.
                    const bool registered = e.GetType() == CEvent::RPN;
                    const long number = e.GetCtrlNum();
                    const long value = e.GetCtrlVal();
                    lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, registered ? 101 : 99, number >> 7));
                    lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, registered ? 100 : 98, number & 127));
                    lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, 6, value >> 7));
                    lines.push_back(Line("ctrl %ld %ld %ld %ld", time, chan, 38, value & 127));
                    break;
                }
                case CEvent::Text:
                    lines.push_back(TextLine("text", time, e.GetText()));
                    break;
                case CEvent::Lyric:
                    lines.push_back(TextLine("lyric", time, e.GetText()));
                    break;
                case CEvent::Wheel:
                    lines.push_back(Line("wheel %ld %ld %ld", time, chan, e.GetWheel()));
                    break;
                case CEvent::ChanAft:
                    lines.push_back(Line("chanaft %ld %ld %ld", time, chan, e.GetPressure()));
                    break;
                case CEvent::KeyAft:
                    lines.push_back(Line("keyaft %ld %ld %ld %ld", time, chan, e.GetKey(), e.GetPressure()));
                    break;
                case CEvent::SysxData:
                    DumpMessages(lines, time, e.GetSysxData(), static_cast<unsigned long>(e.GetSysxDataLength()),
                                 openMessage);
                    break;
                case CEvent::SysxBank:
                {
                    // The event holds only the bank's number. A number that is not in the
                    // dictionary prints nothing.
                    CSysxBank* bank = nullptr;
                    if (banks->Lookup(e.GetSysxBank(), &bank))
                        DumpMessages(lines, time, bank->GetData(), bank->GetLength());
                    break;
                }
                // Events of other types leave no line, so a difference in them does not show in
                // the dump.
                default:
                    break;
                }
            }
        }
    }
    const CMarkerMap* markers = song->GetMarkerMap();
    // A locked marker prints as a cue. Its time is asked of the map, which gives it in ticks like
    // the other lines.
    for (int i = 0; i < markers->GetLength(); ++i)
        lines.push_back(TextLine(markers->GetAt(i).GetIsLocked() ? "cue" : "marker",
                                 markers->GetTickTime(markers->GetAt(i)), markers->GetAt(i).GetName()));
    const CTempoMap* tempo = song->GetTempoMap();
    // The number printed is the result of SmfTempoConvert, not the value that GetBPM returns.
    for (int i = 0; i < tempo->GetLength(); ++i)
        lines.push_back(Line("tempo %ld %ld", tempo->GetAt(i).GetTime(),
                             static_cast<long>(SmfTempoConvert(static_cast<unsigned long>(tempo->GetAt(i).GetBPM())))));
    const CMeterMap* meter = song->GetMeterMap();
    for (int i = 0; i < meter->GetLength(); ++i)
    {
        // One entry holds both meter and key, so each is printed only where it differs from the
        // entry before. If 4/4 in key 0 is followed at 1920 by 4/4 in key 2, that entry gives just
        // "key 1920 2". The test for i == 0 must come first: it prints both starting values and
        // keeps GetAt from being asked for -1.
        const CMeterKey key = meter->GetAt(i);
        if (i == 0 || key.GetTop() != meter->GetAt(i - 1).GetTop() || key.GetBottom() != meter->GetAt(i - 1).GetBottom())
            lines.push_back(Line("meter %ld %ld %ld", key.GetTime(), key.GetTop(), key.GetBottom()));
        if (i == 0 || key.GetKeySig() != meter->GetAt(i - 1).GetKeySig())
            lines.push_back(Line("key %ld %ld", key.GetTime(), key.GetKeySig()));
    }
    // Sorting makes the result independent of how events are spread over tracks and streams. The
    // order is that of text, not of time: "note 100" comes before "note 20". Equal lines are all
    // kept, so a doubled or lost event still shows. Text to compare with must be sorted the same
    // way.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
}
