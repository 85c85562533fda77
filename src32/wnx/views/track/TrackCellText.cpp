/*
 * Turns one property of a track into the text of its list cell. TrackCellText picks the property
 * by column kind, and the two instrument lookups supply names for ports, banks and patches. Where
 * a name is missing the cell falls back to a number or a port name, and unset values show as
 * dashes. A negative port marks an audio track, which has no instrument and reads some columns
 * differently.
 */
#include "src32/wnx/views/track/TrackCellText.h"

#include <cstdio>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/track/TrackColumns.h"
#include "src32/wnx/views/track/TrackViewIds.h"

namespace {

std::string Number(long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

// The instrument of a MIDI track's port and channel; null for an audio
// track, a track without a channel, or no assignment.
CInstrument* AssignedInstrument(const CTrack* track)
{
    if (track->GetPort() < 0 || track->GetChan() < 0)
        return nullptr;
    CInstrument* instrument = CTheInstrMap::Get(track->GetPort(), track->GetChan());
    // The default instrument counts as no assignment, so the port cell shows the port's name
    // instead.
    return instrument == SeqGetTheDefaultInstrument() ? nullptr : instrument;
}

// Unlike AssignedInstrument, this takes a missing channel as channel 0 and accepts the default
// instrument, so bank and patch names can still be found for such tracks.
CInstrument* TrackInstrument(const CTrack* track)
{
    if (track->GetPort() < 0)
        return nullptr;
    return CTheInstrMap::Get(track->GetPort(), track->GetChan() < 0 ? 0 : track->GetChan());
}

} // namespace

bool IsNumericColumn(int kind)
{
    switch (kind)
    {
    case COL_KEY:
    case COL_VEL:
    case COL_TIME:
    case COL_CHANNEL:
    case COL_VOLUME:
    case COL_PAN:
    case COL_SIZE: return true;
    default: return false;
    }
}

std::string TrackCellText(const CTrack* track, int kind)
{
    switch (kind)
    {
    // A null name becomes an empty text, because a std::string must not be built from a null
    // pointer.
    case COL_NAME: return track->GetName() ? track->GetName() : "";
    case COL_KEY: return Number(track->GetKeyPlus());
    case COL_VEL: return Number(track->GetVelPlus());
    case COL_TIME:
    {
        if (track->GetPort() < 0)
            return LoadProgramString(IDS_TV_NOT_APPLICABLE);
        long offset = track->GetTimePlus();
        char text[ValueTextSize] = "";
        // If the offset cannot be formatted, the cell shows the plain tick count.
        if (!FormatValue(&offset, TickOffset, text, 0))
            return Number(offset);
        return text;
    }
    case COL_PORT:
    {
        const int port = track->GetPort();
        const char* portName = CTheOutPorts::GetName(port);
        // An audio port shows its name without a number.
        if (port < 0)
            return portName ? portName : "";
        // Ports count from 0 but are shown from 1, so port 0 starts with "1-". The assigned
        // instrument's name takes precedence over the port's.
        std::string text = Number(port + 1) + "-";
        CInstrument* instrument = AssignedInstrument(track);
        if (instrument && instrument->GetName())
            return text + instrument->GetName();
        return text + (portName ? portName : "");
    }
    case COL_CHANNEL: return track->GetChan() < 0 ? "--" : Number(track->GetChan() + 1);
    case COL_BANK:
    {
        if (track->GetBank() < 0)
            return "---";
        // The bank is shown as stored, without adding 1, and the title follows only when the
        // instrument has a non-empty one: "5-Title" or just "5".
        std::string text = Number(track->GetBank());
        if (CInstrument* instrument = TrackInstrument(track))
            if (CNameList* list = instrument->GetPatchNameList(track->GetBank()))
                if (list->GetTitle() && *list->GetTitle())
                    text += std::string("-") + list->GetTitle();
        return text;
    }
    case COL_PATCH:
    {
        // On an audio track the patch number selects a material type, whose name is shown. This
        // test must come before the check for a negative patch, which applies to the other tracks.
        if (track->GetPort() < 0)
        {
            char name[64] = "";
            CAudEvent::GetMaterialTypeName(track->GetPatch(), name, sizeof name);
            return name;
        }
        if (track->GetPatch() < 0)
            return "---";
        // Instrument, name list and patch name may each be missing; any gap leads on to the bare
        // patch number below.
        if (CInstrument* instrument = TrackInstrument(track))
            if (CNameList* list = instrument->GetPatchNameList(track->GetBank()))
                if (const char* name = list->Get(track->GetPatch()))
                    return name;
        return Number(track->GetPatch());
    }
    case COL_VOLUME: return track->GetVolume() < 0 ? "---" : Number(track->GetVolume());
    case COL_PAN: return track->GetPan() < 0 ? "---" : Number(track->GetPan());
    case COL_SIZE: return Number(track->GetLength());
    default: return "";
    }
}
