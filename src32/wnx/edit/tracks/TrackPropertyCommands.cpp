/*
 * Supplies the concrete property commands and their ways in from the menu and from scripts. Each
 * command pairs a constant spec with a Visit that writes one property; name, port and channel also
 * obtain their values in their own way. A menu id or a built-in's name is turned into a new
 * command, which then runs on the selection given or the active one. The enable functions decide
 * from the same selection and current track whether the menu items are available.
 */
#include "src32/wnx/edit/tracks/TrackPropertyCommands.h"

#include <climits>
#include <cstring>

#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/edit/tracks/TrackPortDialog.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// Goes with a starting value of -1, which flagFor reads as a toggle.
const int kNoPrompt = -1;
const int kNoHint = -1;
// Counts characters without the terminating null.
const int kTrackPropertyCommandsNameLength = 127;

// clang-format off
const TrackPropertySpec kName =    {371, IDS_PROMPT_TRACK_NAME, Text, 0, kTrackPropertyCommandsNameLength, 0, 0, 0, "(TrackName \"%s\" -1)", HINT_TRACK_NAME};
const TrackPropertySpec kMute =    {372, 0, kNoPrompt, 0, 0, -1, -1, 1, "(TrackActive -1 %d)", kNoHint};
const TrackPropertySpec kArchive = {373, 0, kNoPrompt, 0, 0, -1, -1, 1, "(TrackArchive -1 -1)", kNoHint};
const TrackPropertySpec kTime =    {375, IDS_PROMPT_TIME_PLUS, TickOffset, LONG_MIN, LONG_MAX, 0, LONG_MIN, LONG_MAX, "(TrackTime+ %ld -1)", kNoHint};
const TrackPropertySpec kKey =     {376, IDS_PROMPT_KEY_PLUS, Semitones, -127, 127, 0, -127, 127, "(TrackKey+ %d -1)", HINT_TRACK_KEY};
const TrackPropertySpec kVel =     {377, IDS_PROMPT_VEL_PLUS, Semitones, -127, 127, 0, -127, 127, "(TrackVel+ %d -1)", kNoHint};
// Scripts may give any long here, because ReadScriptValue wraps the number onto an existing port.
const TrackPropertySpec kPort =    {379, 0, Custom, 0, 0, 0, LONG_MIN, LONG_MAX, "(TrackPort %d -1)", HINT_TRACK_PORT};
// The two ranges differ by one: the prompt takes 0 to 16, while scripts and the track use -1 to
// 15. CCmdTrackChan::AskValue converts.
const TrackPropertySpec kChan =    {380, IDS_PROMPT_CHANNEL, Integer, 0, 16, 0, -1, 15, "(TrackChannel %d -1)", HINT_TRACK_PORT};
const TrackPropertySpec kBank =    {381, IDS_PROMPT_BANK, Integer, -1, 16383, -1, -1, 16383, "(TrackBank %d -1)", HINT_TRACK_BANK};
const TrackPropertySpec kPatch =   {382, IDS_PROMPT_PATCH, Integer, -1, 127, -1, -1, 127, "(TrackPatch %d -1)", HINT_TRACK_PATCH};
const TrackPropertySpec kVolume =  {383, IDS_PROMPT_VOLUME, Integer, -1, 127, -1, -1, 127, "(TrackVolume %d -1)", HINT_TRACK_VOLPAN};
const TrackPropertySpec kPan =     {384, IDS_PROMPT_PAN, Integer, -1, 127, -1, -1, 127, "(TrackPan %d -1)", HINT_TRACK_VOLPAN};
// clang-format on

// 0 sets the flag, 1 clears it, -1 toggles it; anything else stops.
int flagFor(long value, int current)
{
    // Zero sets the flag because the script value states the opposite: TrackActive 0 mutes the
    // track and TrackActive 1 unmutes it.
    switch (value)
    {
    case 0: return 1;
    case 1: return 0;
    case -1: return current ? 0 : 1;
    default: return -1;
    }
}

struct ScriptBuiltin
{
    const char* name;
    UINT id;
};

// The ids must agree with the specs above and with the switch in CreateTrackPropertyCommand; a
// name whose id is not in that switch yields no command.
const ScriptBuiltin kBuiltins[] = {
    {"TrackName", 371},   {"TrackActive", 372}, {"TrackArchive", 373},  {"TrackTime+", 375},
    {"TrackKey+", 376},   {"TrackVel+", 377},   {"TrackPort", 379},     {"TrackChannel", 380},
    {"TrackBank", 381},   {"TrackPatch", 382},  {"TrackVolume", 383},   {"TrackPan", 384},
};

bool hasTargets()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (selection && selection->HasTracks())
        return true;
    // An empty current slot does not count, although DoIt itself would create a track there.
    // Without a song the lookup gives null as well.
    return LookupTrack(CurrentSeq, GetCurrentTrackNumber()) != nullptr;
}

} // namespace

const TrackPropertySpec& CCmdTrackName::GetSpec() const { return kName; }
const TrackPropertySpec& CCmdTrackMute::GetSpec() const { return kMute; }
const TrackPropertySpec& CCmdTrackArchive::GetSpec() const { return kArchive; }
const TrackPropertySpec& CCmdTrackTimePlus::GetSpec() const { return kTime; }
const TrackPropertySpec& CCmdTrackKeyPlus::GetSpec() const { return kKey; }
const TrackPropertySpec& CCmdTrackVelPlus::GetSpec() const { return kVel; }
const TrackPropertySpec& CCmdTrackPort::GetSpec() const { return kPort; }
const TrackPropertySpec& CCmdTrackChan::GetSpec() const { return kChan; }
const TrackPropertySpec& CCmdTrackBank::GetSpec() const { return kBank; }
const TrackPropertySpec& CCmdTrackPatch::GetSpec() const { return kPatch; }
const TrackPropertySpec& CCmdTrackVolume::GetSpec() const { return kVolume; }
const TrackPropertySpec& CCmdTrackPan::GetSpec() const { return kPan; }

// Overridden because the answer is text: it goes into m_name, and m_value plays no part in this
// command. On Cancel the old name stays.
bool CCmdTrackName::AskValue()
{
    // One byte more than the prompt's limit, for the terminating null.
    char name[kTrackPropertyCommandsNameLength + 1] = "";
    if (!DoPromptBox(MessageOwner(), GetCommandMenuTitle(kName.id), MAKEINTRESOURCEA(kName.labelId), name, Text, 0,
                     kTrackPropertyCommandsNameLength, 0))
        return false;
    m_name = name;
    return true;
}

void CCmdTrackName::ReadScriptValue(const IScriptArgs& args)
{
    m_name = GetQslStringArg(args, 1);
}

void CCmdTrackName::RecordEcho()
{
    // The base version would pass the number m_value where this echo's %s needs a string.
    RecordQslText(kName.echo, m_name.c_str());
}

int CCmdTrackName::Visit(CSelection*, CTrack* track)
{
    track->SetName(m_name.c_str());
    return VisitNext;
}

void CCmdTrackMute::RecordEcho()
{
    // The value in this echo is fixed at -1, the toggle; its %d stands in the track argument's
    // place, so the current track's number fills it.
    RecordQslText(kMute.echo, GetCurrentTrackNumber());
}

int CCmdTrackMute::Visit(CSelection*, CTrack* track)
{
    // The toggle goes by each track's own flag, so one muted and one unmuted track exchange their
    // states rather than becoming alike.
    const int mute = flagFor(m_value, track->GetIsMute());
    if (mute < 0)
        return VisitStop;
    track->SetIsMute(mute);
    return VisitNext;
}

int CCmdTrackArchive::Visit(CSelection*, CTrack* track)
{
    const int archived = flagFor(m_value, track->GetIsArchived());
    // A value flagFor does not know ends the walk with this track unchanged.
    if (archived < 0)
        return VisitStop;
    track->SetIsArchived(archived);
    return VisitNext;
}

int CCmdTrackTimePlus::Visit(CSelection*, CTrack* track)
{
    track->SetTimePlus(m_value);
    return VisitNext;
}

int CCmdTrackKeyPlus::Visit(CSelection*, CTrack* track)
{
    track->SetKeyPlus(static_cast<int>(m_value));
    return VisitNext;
}

int CCmdTrackVelPlus::Visit(CSelection*, CTrack* track)
{
    track->SetVelPlus(static_cast<int>(m_value));
    return VisitNext;
}

bool CCmdTrackPort::AskValue()
{
    // Written by the dialog only on OK; the port is already in the track's numbering, so unlike
    // the channel it needs no conversion.
    int port = 0;
    if (!DoTrackPortDialog(&port))
        return false;
    m_value = port;
    return true;
}

void CCmdTrackPort::ReadScriptValue(const IScriptArgs& args)
{
    // The port counts are read when the script runs, so the same argument can name another port
    // once the number of ports changes. With two MIDI ports, 3 becomes 1.
    m_value = WrapScriptPort(GetQslLongArg(args, 1, LONG_MIN, LONG_MAX), CTheOutPorts::GetAudioPortCount(),
                             CTheOutPorts::GetMidiPortCount());
}

int CCmdTrackPort::Visit(CSelection*, CTrack* track)
{
    track->SetPort(static_cast<int>(m_value));
    return VisitNext;
}

bool CCmdTrackChan::AskValue()
{
    if (!CCmdSetTrackProperty::AskValue())
        return false;
    // From the prompt's numbering to the track's: 1 becomes 0, 16 becomes 15, and 0 becomes -1.
    // Script values skip this step, as they already use the track's numbering.
    m_value -= 1;
    return true;
}

int CCmdTrackChan::Visit(CSelection*, CTrack* track)
{
    track->SetChan(static_cast<int>(m_value));
    return VisitNext;
}

int CCmdTrackBank::Visit(CSelection*, CTrack* track)
{
    track->SetBank(static_cast<int>(m_value));
    return VisitNext;
}

int CCmdTrackPatch::Visit(CSelection*, CTrack* track)
{
    track->SetPatch(static_cast<int>(m_value));
    return VisitNext;
}

int CCmdTrackVolume::Visit(CSelection*, CTrack* track)
{
    track->SetVolume(static_cast<int>(m_value));
    return VisitNext;
}

int CCmdTrackPan::Visit(CSelection*, CTrack* track)
{
    track->SetPan(static_cast<int>(m_value));
    return VisitNext;
}

// Makes a fresh command on each call, since a command holds its own value and target track. An id
// without a command gives null.
CCmdSetTrackProperty* CreateTrackPropertyCommand(UINT id)
{
    switch (id)
    {
    case 371: return new CCmdTrackName;
    case 372: return new CCmdTrackMute;
    case 373: return new CCmdTrackArchive;
    case 375: return new CCmdTrackTimePlus;
    case 376: return new CCmdTrackKeyPlus;
    case 377: return new CCmdTrackVelPlus;
    case 379: return new CCmdTrackPort;
    case 380: return new CCmdTrackChan;
    case 381: return new CCmdTrackBank;
    case 382: return new CCmdTrackPatch;
    case 383: return new CCmdTrackVolume;
    case 384: return new CCmdTrackPan;
    default: return nullptr;
    }
}

CCmdSetTrackProperty* CreateTrackPropertyScriptCommand(const char* builtin)
{
    // Names must match exactly, including case and the trailing plus sign of names such as
    // TrackKey+. A null name matches nothing.
    for (const ScriptBuiltin& entry : kBuiltins)
        if (builtin && std::strcmp(entry.name, builtin) == 0)
            return CreateTrackPropertyCommand(entry.id);
    return nullptr;
}

ScriptValue RunTrackPropertyScript(CTrkEvtSelection* selection, const char* builtin, const IScriptArgs& args)
{
    return RunScriptCommand(selection, CreateTrackPropertyScriptCommand(builtin), args);
}

void RunTrackPropertyCommand(HWND, UINT id)
{
    if (CTrkEvtSelection* selection = GetActiveSelection())
        RecordOrDeleteCommand(PromptCommand(CreateTrackPropertyCommand(id), selection));
}

int TrackCommandEnabled(UINT)
{
    return hasTargets() ? 1 : 0;
}

int TrackCommandEnabledWhenStopped(UINT id)
{
    // The conditional applies to both tests together: 1 needs a target track as well as
    // EnabledWhenStopped's consent for this id.
    return hasTargets() && EnabledWhenStopped(id) ? 1 : 0;
}
