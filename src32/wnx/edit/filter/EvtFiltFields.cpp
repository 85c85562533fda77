// The event filter page's field table and its copy to and from a record.
#include <cstdint>

#include "src32/wnx/edit/filter/EvtFiltDialog.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// What a table entry shows of the record.
enum Item
{
    Include, // include flag of a kind
    Exclude, // exclude flag of a range
    Low,     // low bound of a range
    High     // high bound of a range
};

// Ties one table entry to one word of the record. The entry at position i of kMap describes the
// field at position i of g_eventFilterFields.
struct FieldMap
{
    Item item;
    // Which of the two it is depends on item: Include counts in flag words, the other three in
    // ranges.
    int index;  // the kind or the range
    int shift;  // shown value = stored bound + shift
};

// clang-format off
DialogField g_eventFilterFields[EvtFiltFieldCount] = {
    {IDC_EF_NOTE, Check, 0, 0, 0},
    {IDC_EF_NOTE_KEY_EXCL, Check, 0, 0, 0}, {IDC_EF_NOTE_KEY_LOW, Pitch, 0, 0, 0}, {IDC_EF_NOTE_KEY_HIGH, Pitch, 0, 0, 0},
    {IDC_EF_NOTE_VEL_EXCL, Check, 0, 0, 0}, {IDC_EF_NOTE_VEL_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_NOTE_VEL_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_NOTE_DUR_EXCL, Check, 0, 0, 0}, {IDC_EF_NOTE_DUR_LOW, Duration16, 0, 0, 65535}, {IDC_EF_NOTE_DUR_HIGH, Duration16, 0, 0, 65535},
    {IDC_EF_KEYAFT, Check, 0, 0, 0},
    {IDC_EF_KA_KEY_EXCL, Check, 0, 0, 0}, {IDC_EF_KA_KEY_LOW, Pitch, 0, 0, 0}, {IDC_EF_KA_KEY_HIGH, Pitch, 0, 0, 0},
    {IDC_EF_KA_PRES_EXCL, Check, 0, 0, 0}, {IDC_EF_KA_PRES_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_KA_PRES_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_CONTROL, Check, 0, 0, 0},
    {IDC_EF_CTRL_NUM_EXCL, Check, 0, 0, 0}, {IDC_EF_CTRL_NUM_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_CTRL_NUM_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_CTRL_VAL_EXCL, Check, 0, 0, 0}, {IDC_EF_CTRL_VAL_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_CTRL_VAL_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_PATCH, Check, 0, 0, 0},
    {IDC_EF_BANK_EXCL, Check, 0, 0, 0}, {IDC_EF_BANK_LOW, Unsigned16, 0, 0, 16384}, {IDC_EF_BANK_HIGH, Unsigned16, 0, 0, 16384},
    {IDC_EF_PATCH_EXCL, Check, 0, 0, 0}, {IDC_EF_PATCH_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_PATCH_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_CHANAFT, Check, 0, 0, 0},
    {IDC_EF_CA_PRES_EXCL, Check, 0, 0, 0}, {IDC_EF_CA_PRES_LOW, Unsigned16, 0, 0, 127}, {IDC_EF_CA_PRES_HIGH, Unsigned16, 0, 0, 127},
    {IDC_EF_WHEEL, Check, 0, 0, 0},
    {IDC_EF_WHEEL_EXCL, Check, 0, 0, 0}, {IDC_EF_WHEEL_LOW, Integer, 0, -8192, 8191}, {IDC_EF_WHEEL_HIGH, Integer, 0, -8192, 8191},
    {IDC_EF_CHAN_LOW, Unsigned16, 0, 1, 16}, {IDC_EF_CHAN_HIGH, Unsigned16, 0, 1, 16},
    {IDC_EF_BEAT_LOW, Unsigned16, 0, 1, 99}, {IDC_EF_BEAT_HIGH, Unsigned16, 0, 1, 99},
    {IDC_EF_TICK_LOW, Unsigned16, 0, 0, 1919}, {IDC_EF_TICK_HIGH, Unsigned16, 0, 0, 1919},
    {IDC_EF_SYSXBANK, Check, 0, 0, 0}, {IDC_EF_TEXT, Check, 0, 0, 0}, {IDC_EF_LYRIC, Check, 0, 0, 0},
    {IDC_EF_AUDIO, Check, 0, 0, 0}, {IDC_EF_MCI, Check, 0, 0, 0}, {IDC_EF_EXPRESSION, Check, 0, 0, 0},
    {IDC_EF_CHORD, Check, 0, 0, 0}, {IDC_EF_HAIRPIN, Check, 0, 0, 0},
    {IDC_EF_RPN, Check, 0, 0, 0},
    {IDC_EF_RPN_NUM_EXCL, Check, 0, 0, 0}, {IDC_EF_RPN_NUM_LOW, Unsigned16, 0, 0, 16383}, {IDC_EF_RPN_NUM_HIGH, Unsigned16, 0, 0, 16383},
    {IDC_EF_RPN_VAL_EXCL, Check, 0, 0, 0}, {IDC_EF_RPN_VAL_LOW, Unsigned16, 0, 0, 16383}, {IDC_EF_RPN_VAL_HIGH, Unsigned16, 0, 0, 16383},
    {IDC_EF_NRPN, Check, 0, 0, 0},
    {IDC_EF_NRPN_NUM_EXCL, Check, 0, 0, 0}, {IDC_EF_NRPN_NUM_LOW, Unsigned16, 0, 0, 16383}, {IDC_EF_NRPN_NUM_HIGH, Unsigned16, 0, 0, 16383},
    {IDC_EF_NRPN_VAL_EXCL, Check, 0, 0, 0}, {IDC_EF_NRPN_VAL_LOW, Unsigned16, 0, 0, 16383}, {IDC_EF_NRPN_VAL_HIGH, Unsigned16, 0, 0, 16383},
    {IDC_EF_SYSXDATA, Check, 0, 0, 0},
};

// Expands to three neighbouring entries in the order exclude, low, high, matching the order of the
// controls in the field table. The shift applies to the bounds only, as the exclude flag is not a
// shifted value.
#define RANGE(r, shift) {Exclude, r, 0}, {Low, r, shift}, {High, r, shift}
// Must stay in step with g_eventFilterFields entry by entry; a row added or moved in just one of
// them would tie every later control to the wrong word. Channel, beat and tick are written out
// without RANGE because the page has no exclude box for them. Bank comes before patch here
// although its range number is higher, following the page's order and not the record's.
const FieldMap kMap[EvtFiltFieldCount] = {
    {Include, FilterKindNote, 0}, RANGE(FilterRangeNoteKey, 0), RANGE(FilterRangeNoteVel, 0), RANGE(FilterRangeNoteDur, 0),
    {Include, FilterKindKeyAft, 0}, RANGE(FilterRangeKeyAftKey, 0), RANGE(FilterRangeKeyAftPressure, 0),
    {Include, FilterKindControl, 0}, RANGE(FilterRangeCtrlNum, 0), RANGE(FilterRangeCtrlVal, 0),
    {Include, FilterKindPatch, 0}, RANGE(FilterRangeBank, 0), RANGE(FilterRangePatch, 0),
    {Include, FilterKindChanAft, 0}, RANGE(FilterRangeChanAft, 0),
    {Include, FilterKindWheel, 0}, RANGE(FilterRangeWheel, -8192),
    {Low, FilterRangeChannel, 1}, {High, FilterRangeChannel, 1},
    {Low, FilterRangeBeat, 0}, {High, FilterRangeBeat, 0},
    {Low, FilterRangeTick, 0}, {High, FilterRangeTick, 0},
    {Include, FilterKindSysxBank, 0}, {Include, FilterKindText, 0}, {Include, FilterKindLyric, 0},
    {Include, FilterKindAudio, 0}, {Include, FilterKindMci, 0}, {Include, FilterKindExpression, 0},
    {Include, FilterKindChord, 0}, {Include, FilterKindHairpin, 0},
    {Include, FilterKindRpn, 0}, RANGE(FilterRangeRpnNum, 0), RANGE(FilterRangeRpnVal, 0),
    {Include, FilterKindNrpn, 0}, RANGE(FilterRangeNrpnNum, 0), RANGE(FilterRangeNrpnVal, 0),
    {Include, FilterKindSysxData, 0},
};
#undef RANGE
// clang-format on

} // namespace

// There is one table for the whole process, so whoever holds this pointer sees the values of the
// latest load or edit.
DialogField* GetEvtFiltFields()
{
    return g_eventFilterFields;
}

// Overwrites the value of all 68 entries and leaves the record untouched. Range bounds are shown
// with their shift added: a stored wheel of 8192 shows as 0, and stored channel 0 shows as 1.
void LoadEvtFiltFields(const int32_t* record, int keySignature)
{
    for (int i = 0; i < EvtFiltFieldCount; ++i)
    {
        const FieldMap& m = kMap[i];
        DialogField& f = g_eventFilterFields[i];
        // Means something only for the range items. For an Include entry the index is a kind, and
        // this pointer goes unused.
        const int32_t* range = record + EventFilterFirstRangeWord + 3 * m.index;
        switch (m.item)
        {
        // Flags may hold other nonzero numbers, since a script can store any value it likes in its
        // 16-bit range; the check box gets a plain 0 or 1.
        case Include: f.value = record[m.index] ? 1 : 0; break;
        case Exclude: f.value = range[2] ? 1 : 0; break;
        case Low: f.value = range[0] + m.shift; break;
        case High: f.value = range[1] + m.shift; break;
        }
        // A key field keeps the low 16 bits, which hold the key byte and the spelling code above
        // it. Its min is not a limit: it carries the key signature used to name the key, so it has
        // to be refreshed with each load.
        if (f.kind == Pitch)
        {
            f.value &= 0xFFFF;
            f.min = keySignature;
        }
    }
}

// The reverse of LoadEvtFiltFields, writing only words that kMap names. The exclude words of
// channel, beat and tick have no entry and therefore keep what the record already held.
void StoreEvtFiltFields(int32_t* record)
{
    for (int i = 0; i < EvtFiltFieldCount; ++i)
    {
        const FieldMap& m = kMap[i];
        const INT_PTR value = g_eventFilterFields[i].value;
        int32_t* range = record + EventFilterFirstRangeWord + 3 * m.index;
        switch (m.item)
        {
        case Include: record[m.index] = static_cast<uint16_t>(value); break;
        case Exclude: range[2] = static_cast<uint16_t>(value); break;
        // The shift is removed before the value is cut to 16 bits, so a negative wheel position is
        // back in its stored form by then: -8192 becomes 0, -100 becomes 8092 and 8191 becomes
        // 16383. The bounds are stored as entered, without sorting, which matching allows for.
        case Low: range[0] = static_cast<uint16_t>(value - m.shift); break;
        case High: range[1] = static_cast<uint16_t>(value - m.shift); break;
        }
    }
}
