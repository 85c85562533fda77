/*
 * Edits the name, colour and start of the selected clips as one undo step. EditClipProperties
 * walks the selection to fill a Gathered, then shows a dialog whose procedure reaches the same
 * Gathered through g_gathered. After OK it builds one CClipProperties per clip, runs it at once
 * and adds it to a composite that goes to the undo history. Each action swaps its values with the
 * clip's, so a single exchange serves Do, Undo and Redo, and the state checks keep these in turn.
 */
#include "src32/wnx/edit/clips/ClipProperties.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/clips/ClipIds.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorSettings.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Marks a clip without a colour of its own. A COLORREF from the colour picker has a zero top byte,
// so no picked colour can equal this value.
const uint32_t kDefaultColor = 0xFFFFFFFFu;
const int kNameLength = 128;

// What the selected clips have in common, and the dialog's choices.
struct Gathered
{
    // In visiting order and not owned; the first clip supplies the name, colour, start and length
    // that the dialog shows.
    std::vector<CStream*> clips;
    char name[kNameLength] = "";
    uint32_t color = kDefaultColor;
    long start = 0, length = 0;
    bool single = true, startEditable = true, namesEqual = true, colorsEqual = true;
    int linked = 0;
    bool audioTrack = false;
    bool changeColors = false;
};

// Set only while DoFieldDialog runs, which is how propertiesProc gets at the data. It holds one
// Gathered, so two of these dialogs cannot be open together.
Gathered* g_gathered = nullptr;

class CGatherClips : public IForEachStream
{
public:
    explicit CGatherClips(Gathered* gathered) : m_gathered(gathered) {}
    int Visit(CSelection*, CStream* clip) override
    {
        Gathered& g = *m_gathered;
        const char* name = clip->GetName() ? clip->GetName() : "";
        // The list is empty only for the first clip, because push_back comes last. That clip sets
        // the pattern and later ones can only clear flags.
        if (g.clips.empty())
        {
            std::snprintf(g.name, sizeof g.name, "%s", name);
            g.color = clip->GetColor();
            g.start = clip->GetStartTime();
            g.length = clip->GetEndTime() - g.start;
            g.linked = clip->GetSiblingsInSameSeqCount();
            // A negative port counts as an audio track here, which makes the default colour
            // element 18 instead of 17.
            g.audioTrack = clip->GetParentTrack() && clip->GetParentTrack()->GetPort() < 0;
        }
        else
        {
            g.single = false;
            // A link count describes one clip, so with several it becomes 0 and the dialog
            // disables the count and its label.
            g.linked = 0;
            // One start can be offered only if all clips share it: starts of 480, 480 and 960
            // clear the flag at the third clip, and each then keeps its own.
            if (clip->GetStartTime() != g.start)
                g.startEditable = false;
            if (std::strcmp(name, g.name) != 0)
                g.namesEqual = false;
            if (clip->GetColor() != g.color)
                g.colorsEqual = false;
        }
        g.clips.push_back(clip);
        return VisitNext;
    }

private:
    Gathered* m_gathered;
};

COLORREF defaultColor(const Gathered& g)
{
    return GetElementColor(g.audioTrack ? 18 : 17);
}

COLORREF effectiveColor(const Gathered& g)
{
    return g.color == kDefaultColor ? defaultColor(g) : static_cast<COLORREF>(g.color);
}

enum
{
    FieldNameCheck,
    FieldName,
    FieldStart,
    FieldLength,
    ClipPropertiesFieldCount
};

INT_PTR CALLBACK propertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Gathered* g = g_gathered;
    if (!g)
        return CommonDlgHandler(dialog, message, wParam, lParam);
    switch (message)
    {
    case WM_INITDIALOG:
    {
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_NAME), g->namesEqual || g->single);
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_START), g->startEditable);
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_LENGTH), FALSE);
        ::SetDlgItemInt(dialog, IDC_CLIP_LINKED_COUNT, static_cast<UINT>(g->linked), FALSE);
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_LINKED_COUNT), g->single);
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_LINKED_LABEL), g->single);
        // With mixed colours the box starts unchecked, so pressing OK without touching it leaves
        // each clip its own colour.
        g->changeColors = g->colorsEqual;
        ::CheckDlgButton(dialog, IDC_CLIP_CHANGE_COLORS, g->changeColors ? BST_CHECKED : BST_UNCHECKED);
        ::CheckRadioButton(dialog, IDC_CLIP_DEFAULT_COLOR, IDC_CLIP_SPECIFIC_COLOR,
                           g->color == kDefaultColor ? IDC_CLIP_DEFAULT_COLOR : IDC_CLIP_SPECIFIC_COLOR);
        break;
    }
    case WM_DRAWITEM:
        if (wParam == IDC_CLIP_SWATCH)
        {
            const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The colour is worked out at each paint, so the handlers below only need to set
            // g->color and invalidate the swatch.
            HBRUSH brush = ::CreateSolidBrush(effectiveColor(*g));
            ::FillRect(item->hDC, &item->rcItem, brush);
            ::DeleteObject(brush);
            ::FrameRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            return TRUE;
        }
        break;
    case WM_CONTEXTMENU: return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_CLIP_NAME_CHECK:
            ::EnableWindow(::GetDlgItem(dialog, IDC_CLIP_NAME),
                           ::IsDlgButtonChecked(dialog, IDC_CLIP_NAME_CHECK) == BST_CHECKED);
            break;
        // The flag is flipped, not read from the box, so it has to start equal to the box, as
        // WM_INITDIALOG arranges.
        case IDC_CLIP_CHANGE_COLORS: g->changeColors = !g->changeColors; break;
        case IDC_CLIP_DEFAULT_COLOR:
            g->color = kDefaultColor;
            ::InvalidateRect(::GetDlgItem(dialog, IDC_CLIP_SWATCH), nullptr, TRUE);
            break;
        case IDC_CLIP_SPECIFIC_COLOR:
            // Stores the present default as an explicit colour: the swatch looks the same, but the
            // clip no longer counts as default coloured.
            g->color = defaultColor(*g);
            ::InvalidateRect(::GetDlgItem(dialog, IDC_CLIP_SWATCH), nullptr, TRUE);
            break;
        case IDC_CLIP_CHOOSE_COLOR:
        {
            COLORREF custom[16] = {};
            LoadCustomColors(custom, 16);
            CHOOSECOLORA choose = {};
            choose.lStructSize = sizeof choose;
            choose.hwndOwner = dialog;
            // The picker starts from the colour on display, since the default marker itself is not
            // a real colour.
            choose.rgbResult = effectiveColor(*g);
            choose.lpCustColors = custom;
            choose.Flags = CC_FULLOPEN | CC_RGBINIT;
            if (::ChooseColorA(&choose))
            {
                g->color = choose.rgbResult;
                // Without this flag the picked colour would be dropped on OK, so flag, check box
                // and radio button are brought into line together.
                g->changeColors = true;
                ::CheckDlgButton(dialog, IDC_CLIP_CHANGE_COLORS, BST_CHECKED);
                ::CheckRadioButton(dialog, IDC_CLIP_DEFAULT_COLOR, IDC_CLIP_SPECIFIC_COLOR, IDC_CLIP_SPECIFIC_COLOR);
                ::InvalidateRect(::GetDlgItem(dialog, IDC_CLIP_SWATCH), nullptr, TRUE);
            }
            // Reached after Cancel too, so whatever the picker left in the custom colours is kept.
            SaveCustomColors(custom, 16);
            return TRUE;
        }
        default: break;
        }
        break;
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

// Hint 14 for every track of the current song holding a clip of the body.
void hintBodyTracks(CStream* clip)
{
    std::vector<int> tracks;
    const CStreamPtrSet& siblings = clip->GetSiblings();
    for (int i = 0; i < siblings.GetCount(); ++i)
    {
        CStream* sibling = siblings.GetAt(i);
        CTrack* track = sibling->GetParentTrack();
        if (track && track->GetParentSeq() == CurrentSeq)
            tracks.push_back(track->GetTrackNumber());
    }
    // The clip's own track is added whether or not the siblings included it; a double entry goes
    // below.
    if (clip->GetParentTrack())
        tracks.push_back(clip->GetParentTrack()->GetTrackNumber());
    // std::unique drops only neighbouring duplicates, hence the sort first: tracks 5, 2, 5 become
    // 2, 5 and each gets one hint.
    std::sort(tracks.begin(), tracks.end());
    tracks.erase(std::unique(tracks.begin(), tracks.end()), tracks.end());
    for (int number : tracks)
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
}

} // namespace

const char* CClipProperties::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_CLIP_PROPERTIES);
}

// Swaps values between action and clip. If the clip is "A" at 0 and the action holds "B" at 480,
// the clip ends as "B" at 480 and the action holds "A" at 0, ready for the way back.
void CClipProperties::exchange()
{
    // Copied into a string before SetName, as the pointer from GetName may not outlive the change.
    const std::string name = m_clip->GetName() ? m_clip->GetName() : "";
    const uint32_t color = m_clip->GetColor();
    const long start = m_clip->GetStartTime();
    m_clip->SetName(m_name.c_str());
    m_clip->SetColor(m_color);
    // A change of name or colour alone skips the pauser. When the start does move, the pauser
    // lives to the end of this block and so spans the move.
    if (start != m_start)
    {
        CSeq* song = m_clip->GetParentTrack() ? m_clip->GetParentTrack()->GetParentSeq() : nullptr;
        CPauser pauser(song);
        m_clip->SetStartTime(m_start);
    }
    m_name = name;
    m_color = color;
    m_start = start;
    hintBodyTracks(m_clip);
}

// The states run New, Done, Undone, Done. The checks matter because exchange is its own inverse: a
// second call in the same direction would silently reverse the first.
bool CClipProperties::Do()
{
    if (m_nState != StateNew)
        return false;
    exchange();
    m_nState = StateDone;
    return true;
}

bool CClipProperties::Undo()
{
    if (m_nState != StateDone)
        return false;
    exchange();
    m_nState = StateUndone;
    return true;
}

bool CClipProperties::Redo()
{
    if (m_nState != StateUndone)
        return false;
    exchange();
    m_nState = StateDone;
    return true;
}

// Returns 0 with nothing changed for a null selection, no clips or a cancelled dialog, and 0 after
// rolling back if the step cannot be recorded.
int EditClipProperties(CSelection* selection)
{
    if (!selection)
        return 0;
    Gathered gathered;
    CGatherClips gather(&gathered);
    if (!selection->ForEachStream(&gather, 1) || gathered.clips.empty())
        return 0;
    // The order must match the Field enum, which indexes this array after the dialog. The name is
    // edited in the buffer of gathered, so gathered must outlive the dialog.
    DialogField fields[ClipPropertiesFieldCount] = {
        {IDC_CLIP_NAME_CHECK, Check, gathered.namesEqual ? 1 : 0, 0, 0},
        {IDC_CLIP_NAME, Text, reinterpret_cast<INT_PTR>(gathered.name), 0, kNameLength},
        {IDC_CLIP_START, Time, gathered.start, 0, 0},
        {IDC_CLIP_LENGTH, Time, gathered.length, 0, 0},
    };
    g_gathered = &gathered;
    const INT_PTR ok = DoFieldDialog(MessageOwner(), "CLIP_PROPERTIES", fields, ClipPropertiesFieldCount, propertiesProc);
    g_gathered = nullptr;
    if (ok != 1)
        return 0;
    const bool names = fields[FieldNameCheck].value != 0;
    const long start = static_cast<long>(fields[FieldStart].value);

    CUndoComposite* composite = new CUndoComposite(IDS_UNDO_CLIP_PROPERTIES);
    for (CStream* clip : gathered.clips)
    {
        // A value not being changed is passed as the clip's current one, so its exchange has no
        // effect. Linked clips share name and colour: the second one's action finds the new name
        // already set and stores that as its old value, so undoing must run from the last action
        // to the first to bring the old name back.
        CClipProperties* action = new CClipProperties(clip, names ? gathered.name : (clip->GetName() ? clip->GetName() : ""),
                                                      gathered.changeColors ? gathered.color : clip->GetColor(),
                                                      gathered.startEditable ? start : clip->GetStartTime());
        // A clip whose action cannot be kept is left out.
        if (!action->Do())
            delete action;
        else if (!composite->Add(action))
        {
            // Do has already changed the clip, so it is put back before the action is deleted.
            action->Undo();
            delete action;
        }
    }
    // On refusal the composite still belongs to this function: the clips are restored first, then
    // it is deleted.
    if (!AddUndoAction(composite))
    {
        composite->UndoAndClear();
        delete composite;
        return 0;
    }
    return 1;
}
