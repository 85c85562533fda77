/*
 * Gives the staff tools three shared services: feeding a drag the pointer's present place without
 * waiting for the mouse, sounding notes through the track's port, and taking the settings for new
 * notes over from an element that was picked up. StaffSoundingNotes keeps each note it starts
 * until Stop or StopAll ends it, so a Start needs one of them later.
 */
#include <algorithm>

#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

void CStaffTool::RetrackMouse(HWND pane, CStaffView* view)
{
    if (!view)
        return;
    // The pane or the ruler holds a drag: it sees the pointer where it is.
    for (HWND window : {view->Pane(), view->Ruler()})
        if (window && ::GetCapture() == window)
        {
            POINT p = {};
            ::GetCursorPos(&p);
            ::ScreenToClient(window, &p);
            // The pane belongs to this tool and is called directly; the ruler gets a mouse message
            // of its own, with the button shown as held.
            if (window == view->Pane())
                OnMouseMove(pane, p.x, p.y, MK_LBUTTON);
            else
                ::SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        }
}

void StaffSoundingNotes::Start(CTrack* track, const CEvent& note)
{
    if (!track)
        return;
    // Port, channel and offsets are kept with the note, so Stop sends to the same place even if
    // the track's settings change meanwhile.
    Sent sent{track, track->GetPort(), track->GetChan(), track->GetKeyPlus(), track->GetVelPlus(), note};
    CTheOutPorts::RenderMidiEvent(sent.port, sent.channel, note, sent.keyOffset, sent.velOffset);
    m_notes.push_back(sent);
}

void StaffSoundingNotes::Stop(const CEvent& note)
{
    auto same = [&](const Sent& s) {
        return s.note.GetKey() == note.GetKey() && s.note.GetMidiChan() == note.GetMidiChan() &&
               s.note.GetTime() == note.GetTime();
    };
    auto found = std::find_if(m_notes.begin(), m_notes.end(), same);
    if (found == m_notes.end())
        return;
    CEvent off = found->note;
    // Velocity 0 ends a note in MIDI.
    off.SetVel(0);
    CTheOutPorts::RenderMidiEvent(found->port, found->channel, off, found->keyOffset, found->velOffset);
    m_notes.erase(found);
}

void StaffSoundingNotes::StopAll()
{
    while (!m_notes.empty())
        Stop(m_notes.back().note);
}

void AdoptGrabbedValues(CStaffView* view, int kind, const StaffHit& hit)
{
    StaffEntrySettings& s = view->Entry();
    const int ppq = view->Layout().ppq;
    s.noteAlign = hit.gridPos;
    if (kind != HitNote)
    {
        s.noteLength = 0;
        const int snap = ComputeSnap(s.noteAlign, s.noteLength, ppq, s.noteGrid);
        // A grid in use is only made finer: from 480 an element with a snap of 240 brings it to
        // 240, while a grid of 120 stays.
        if ((s.snapGrid.on && s.snapGrid.grid > snap) || (!s.snapGrid.on && snap == 0))
        {
            s.snapGrid.grid = snap;
            s.snapGrid.on = snap > 1;
        }
        view->ShowEntrySettings();
        return;
    }
    s.noteLength = hit.slot.length;
    s.noteTied = (hit.note.noteFlags & NoteTiedToNext) != 0;
    s.noteTicks = hit.event.GetDur();
    s.noteChannel = hit.event.GetMidiChan();
    s.noteVelocity = hit.event.GetVel() & 0x7F;
    view->SetNoteGrid(hit.slot.grid ? hit.slot.grid : 32);
    // A drum note whose key has no line of its own (it is drawn through the
    // default binding) makes that key the one the default line enters.
    const StaffLayoutView& layout = view->Layout();
    if (hit.staff >= 0 && hit.staff < layout.page.staffCount && IsPercussionClef(layout.page.staves[hit.staff].clef))
        if (CPercLayout* perc = hit.track ? hit.track->GetPercLayout() : nullptr)
        {
            const int key = hit.event.GetKey() & 0x7F;
            if (!perc->IsMappedRealPitch(key))
                perc->SetDefaultRealPitch(key);
        }
    // A note sets the grid outright, finer or coarser, and a snap of 1 or less turns it off.
    s.snapGrid.grid = ComputeSnap(s.noteAlign, s.noteLength, ppq, s.noteGrid);
    s.snapGrid.on = s.snapGrid.grid > 1;
    s.drawKind = NoteValueOf(s.noteLength).button;
    view->ShowEntrySettings();
}
