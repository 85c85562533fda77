// The event filter page: the session of one open page (its filter, a
// working copy of the record that "All" and "None" reset, the key signature
// that names keys, the page window), its dialog procedure and enabling, the
// preset step, and the script echo of the result.
#include "src32/wnx/edit/filter/EvtFiltDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/catalogue/PresetClassIds.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EventFilterScript.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/edit/filter/EvtFiltPreset.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/strings/ResourceStrings.h"

namespace {

struct Session
{
    int which = -1;
    int32_t work[EventFilterWords] = {};
    int keySignature = 0;
    HWND page = nullptr;
};
Session* g_evtFiltSession = nullptr;

// A kind's include box and the controls of its ranges.
struct KindGroup
{
    int include;
    int first, last;       // a run of ids
    int other = 0;         // one more id outside the run (0: none)
};
const KindGroup kGroups[] = {
    {IDC_EF_NOTE, IDC_EF_NOTE_KEY_EXCL, IDC_EF_NOTE_DUR_HIGH},
    {IDC_EF_KEYAFT, IDC_EF_KA_KEY_EXCL, IDC_EF_KA_PRES_HIGH},
    {IDC_EF_CONTROL, IDC_EF_CTRL_NUM_EXCL, IDC_EF_CTRL_VAL_HIGH},
    {IDC_EF_PATCH, IDC_EF_BANK_EXCL, IDC_EF_PATCH_EXCL},
    {IDC_EF_CHANAFT, IDC_EF_CA_PRES_EXCL, IDC_EF_CA_PRES_HIGH},
    {IDC_EF_WHEEL, IDC_EF_WHEEL_EXCL, IDC_EF_WHEEL_HIGH},
    {IDC_EF_RPN, IDC_EF_RPN_NUM_EXCL, IDC_EF_RPN_VAL_HIGH},
    {IDC_EF_NRPN, IDC_EF_NRPN_NUM_LOW, IDC_EF_NRPN_VAL_HIGH, IDC_EF_NRPN_NUM_EXCL},
};
// The record's include word of each group, in the same order.
const int kGroupKinds[] = {FilterKindNote,    FilterKindKeyAft, FilterKindControl, FilterKindPatch,
                           FilterKindChanAft, FilterKindWheel,  FilterKindRpn,     FilterKindNrpn};

// The controls that Replace never offers: it takes its kinds from Search.
const int kReplaceFixed[] = {IDC_EF_BEAT_LOW, IDC_EF_BEAT_HIGH, IDC_EF_TICK_LOW, IDC_EF_TICK_HIGH, IDC_EF_NONE};

void evtFiltEnable(HWND page, int id, bool on)
{
    if (HWND control = ::GetDlgItem(page, id))
        ::EnableWindow(control, on ? TRUE : FALSE);
}

// Each kind's ranges are enabled when the kind is included, by its box or,
// with a record, by the record's flag.
void updateEnabling(HWND page, int which, const int32_t* record)
{
    const bool replace = which == FilterReplace;
    for (size_t g = 0; g < sizeof kGroups / sizeof kGroups[0]; ++g)
    {
        const KindGroup& group = kGroups[g];
        const bool on = record ? record[kGroupKinds[g]] != 0
                               : ::IsDlgButtonChecked(page, group.include) == BST_CHECKED;
        for (int id = group.first; id <= group.last; ++id)
            evtFiltEnable(page, id, on);
        if (group.other)
            evtFiltEnable(page, group.other, on);
        if (replace)
            evtFiltEnable(page, group.include, false);
    }
    if (!replace)
        return;
    for (int id = IDC_EF_SYSXBANK; id <= IDC_EF_SYSXDATA; ++id)
        evtFiltEnable(page, id, false);
    for (int id : kReplaceFixed)
        evtFiltEnable(page, id, false);
}

void focusKeyBounds(HWND page)
{
    ::SetFocus(::GetDlgItem(page, IDC_EF_NOTE_KEY_HIGH));
    ::SetFocus(::GetDlgItem(page, IDC_EF_NOTE_KEY_LOW));
}

// Shows the working record in the table and the controls.
void showWork(Session* session)
{
    LoadEvtFiltFields(session->work, session->keySignature);
    updateEnabling(session->page, session->which, session->work);
    FillDialogFields(session->page, false, GetEvtFiltFields(), EvtFiltFieldCount);
}

void resetWork(Session* session, int include)
{
    if (session->which == FilterReplace)
        include = -1;
    ResetEventFilterRecord(session->work, include);
    showWork(session);
}

bool isGroupInclude(int id)
{
    for (const KindGroup& group : kGroups)
        if (group.include == id)
            return true;
    return false;
}

INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    Session* session = g_evtFiltSession;
    if (session && message == WM_INITDIALOG)
    {
        session->page = page;
        updateEnabling(page, session->which, nullptr);
        if (session->which == FilterReplace)
        {
            focusKeyBounds(page);
            return FALSE;
        }
    }
    else if (session && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
    {
        const int id = LOWORD(wParam);
        if (isGroupInclude(id))
            updateEnabling(page, session->which, nullptr);
        else if (id == IDC_EF_ALL)
        {
            resetWork(session, 1);
            return 0;
        }
        else if (id == IDC_EF_NONE)
        {
            if (session->which != FilterReplace)
                resetWork(session, 0);
            return 0;
        }
    }
    else if (session && message == WM_DESTROY)
        session->page = nullptr;
    return CommonDlgHandler(page, message, wParam, lParam);
}

// A single key in the Replace filter gets the spelling that the song's key
// signature gives it, as a code relative to seven sharps (or, when that
// gives none, seven flats), so Interpolate spells the notes it makes so.
void spellSingleKey(int32_t* record, int range, int keySignature)
{
    EventFilterRangeWords* r = GetEventFilterRange(record, range);
    if (r->low != r->high || (r->low >> 8) != 0)
        return;
    const int word = NoteToStaffPitch(r->low & 0x7F, keySignature, 0);
    if (word < 0)
        return;
    int code = 0;
    StaffPitchToNote(word & 0x7FFF, 7, &code);
    if (code == 0)
        StaffPitchToNote(word & 0x7FFF, -7, &code);
    r->low = r->high = (r->low & 0xFF) | ((code & 0xFF) << 8);
}

// The script text that would set the filter as it now is.
void echoResult(int which, const int32_t* record)
{
    RecordQslText("(ResetFilter %d %d)", which, 1);
    for (int kind = 0; kind < EventFilterKinds; ++kind)
        if (!record[kind])
            RecordQslText("(SetFilterKind %d %s %d)", which, EventFilterKindScriptName(kind), 0);
    int32_t reset[EventFilterWords];
    ResetEventFilterRecord(reset, 1);
    GetEventFilterRange(reset, FilterRangeBank)->high = 16383;
    static const int kRangeKinds[EventFilterRanges] = {
        FilterKindNote,   FilterKindNote,    FilterKindNote, FilterKindKeyAft, FilterKindKeyAft, FilterKindControl,
        FilterKindControl, FilterKindPatch,  FilterKindChanAft, FilterKindWheel, -1, -1, -1, FilterKindPatch,
        FilterKindRpn,    FilterKindRpn,     FilterKindNrpn, FilterKindNrpn};
    for (int k = 0; k < EventFilterRanges; ++k)
    {
        const int kind = kRangeKinds[k];
        if (kind >= 0 && !record[kind])
            continue;
        const EventFilterRangeWords* r =
            GetEventFilterRange(const_cast<int32_t*>(record), k);
        const EventFilterRangeWords* d = GetEventFilterRange(reset, k);
        if (r->exclude || r->low != d->low || r->high != d->high)
            RecordQslText("(SetFilterRange %d %d %d %u %u)", which, k, r->exclude ? 0 : 1,
                          static_cast<unsigned>(r->low), static_cast<unsigned>(r->high));
    }
}

} // namespace

const char* CEvtFiltPreset::GetPresetClassId()
{
    return PRESET_CLASS_EVENT_FILTER;
}

int CEvtFiltPreset::AfterLoad()
{
    Session* session = g_evtFiltSession;
    if (!session || !session->page)
        return 1;
    if (session->which != FilterReplace)
    {
        updateEnabling(session->page, session->which, nullptr);
        return 1;
    }
    // The loaded ranges stay; the kinds are Search's.
    StoreEvtFiltFields(session->work);
    if (const int32_t* search = GetEventFilter(FilterSearch))
        for (int kind : kGroupKinds)
            session->work[kind] = search[kind];
    showWork(session);
    focusKeyBounds(session->page);
    return 1;
}

int EvtFiltDialog(HWND, int which)
{
    int32_t* record = GetEventFilter(which);
    if (!record || g_evtFiltSession)
        return 0;
    Session session;
    session.which = which;
    std::memcpy(session.work, record, sizeof session.work);
    const CMeterMap* meters = CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr;
    if (meters && meters->GetLength() > 0)
        session.keySignature = meters->GetAt(0).GetKeySig();
    LoadEvtFiltFields(session.work, session.keySignature);

    static const UINT kNames[] = {IDS_EF_SELECT_SOME, IDS_EF_SEARCH, IDS_EF_REPLACE};
    char title[128];
    std::snprintf(title, sizeof title, LoadStringPtr(g_hInstance, IDS_EF_CAPTION),
                  LoadStringPtr(g_hInstance, kNames[which]));

    HWND owner = ActiveViewWindow ? ActiveViewWindow : FrameWindow;
    CEvtFiltPreset preset;
    g_evtFiltSession = &session;
    const int ok = ShowPropPage(&preset, title, "EvtFilt", GetEvtFiltFields(), EvtFiltFieldCount, pageProc, owner);
    g_evtFiltSession = nullptr;
    if (!ok)
        return 0;

    StoreEvtFiltFields(record);
    if (which == FilterReplace)
    {
        spellSingleKey(record, FilterRangeNoteKey, session.keySignature);
        spellSingleKey(record, FilterRangeKeyAftKey, session.keySignature);
    }
    echoResult(which, record);
    return 1;
}
