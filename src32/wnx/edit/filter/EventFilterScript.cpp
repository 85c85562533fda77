/*
 * Gives scripts access to the event filters: resetting them, setting one include flag, or setting
 * one range. Each built-in checks its argument count, reads its arguments within bounds and then
 * works directly on the record from GetEventFilter. The two setters afterwards have the active
 * selection apply its event filter, but only if the record was really changed. A single table
 * translates kinds both ways, from script code to flag word and from flag word to script name.
 */
#include "src32/wnx/edit/filter/EventFilterScript.h"

#include <cstdint>

#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

struct KindCode
{
    int code;
    const char* name;
    int kind;
};

// Codes from 144 up are the MIDI status bytes of the channel messages, such as 144 (0x90) for a
// note; the small codes cover the other kinds. Each flag word appears once, so both lookups are
// unambiguous.
const KindCode kKindCodes[] = {
    {0, "SYSX", FilterKindSysxBank},   {1, "TEXT", FilterKindText},          {2, "LYRIC", FilterKindLyric},
    {3, "WAVE", FilterKindAudio},      {4, "MCI", FilterKindMci},            {5, "EXPRESSION", FilterKindExpression},
    {6, "HAIRPIN", FilterKindHairpin}, {7, "CHORD", FilterKindChord},        {8, "SYSXDATA", FilterKindSysxData},
    {9, "RPN", FilterKindRpn},         {10, "NRPN", FilterKindNrpn},         {144, "NOTE", FilterKindNote},
    {160, "KEYAFT", FilterKindKeyAft}, {176, "CONTROL", FilterKindControl}, {192, "PATCH", FilterKindPatch},
    {208, "CHANAFT", FilterKindChanAft}, {224, "WHEEL", FilterKindWheel},
};

void checkCount(const IScriptArgs& args, int count)
{
    // The count includes the built-in itself at index 0, so a call with 3 arguments must report 4.
    if (args.GetCount() != count + 1)
        ThrowQslArgCountError();
}

void applyToActiveSelection()
{
    if (CTrkEvtSelection* selection = GetActiveSelection())
        selection->ApplyEventFilter();
}

} // namespace

int EventFilterKindOfScriptCode(int code)
{
    for (const KindCode& k : kKindCodes)
        if (k.code == code)
            return k.kind;
    return -1;
}

const char* EventFilterKindScriptName(int kind)
{
    for (const KindCode& k : kKindCodes)
        if (k.kind == kind)
            return k.name;
    return "";
}

ScriptValue QslResetFilter(const IScriptArgs& args)
{
    checkCount(args, 2);
    // The lower bound lets -1 through, which resets all three filters.
    const int which = GetQslIntArg(args, 1, -32768, 32767);
    const int include = GetQslIntArg(args, 2, -32768, 32767);
    ResetEventFilters(which, include);
    return QslEmptyValue();
}

ScriptValue QslSetFilterKind(const IScriptArgs& args)
{
    checkCount(args, 3);
    const int which = GetQslIntArg(args, 1, -32768, 32767);
    const int code = GetQslIntArg(args, 2, -32768, 32767);
    const int include = GetQslIntArg(args, 3, -32768, 32767);
    int32_t* record = GetEventFilter(which);
    const int kind = EventFilterKindOfScriptCode(code);
    // An unknown filter or kind code is ignored without an error, and the selection is left alone.
    if (record && kind >= 0)
    {
        record[kind] = include;
        applyToActiveSelection();
    }
    return QslEmptyValue();
}

ScriptValue QslSetFilterRange(const IScriptArgs& args)
{
    checkCount(args, 5);
    const int which = GetQslIntArg(args, 1, -32768, 32767);
    const int range = GetQslIntArg(args, 2, -32768, 32767);
    const int inside = GetQslIntArg(args, 3, -32768, 32767);
    // Bounds are taken in stored form, not as the page shows them: the first channel is 0 and a
    // centred wheel is 8192. Their order does not matter, since matching sorts them.
    const long low = GetQslLongArg(args, 4, 0, 65535);
    const long high = GetQslLongArg(args, 5, 0, 65535);
    int32_t* record = GetEventFilter(which);
    if (record && range >= 0 && range < EventFilterRanges)
    {
        EventFilterRangeWords* r = GetEventFilterRange(record, range);
        r->low = static_cast<int32_t>(low);
        r->high = static_cast<int32_t>(high);
        r->exclude = inside == 0 ? 1 : 0;
        applyToActiveSelection();
    }
    return QslEmptyValue();
}
