// The track view with a song of clips at 120 ticks per quarter note in 4/4
// (a measure is 480 ticks, 40 pixels at the first zoom), the grid on whole
// measures, and helpers that press, move and release the mouse in the clips
// pane and paint it into a bitmap whose pixels the tests read.
#pragma once

#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"

#include <functional>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "tests/support/shots/PaintedPicture.h"

class TrackClipsFixture : public TrackViewFixture
{
protected:
    void SetUp() override
    {
        TrackViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_oldOptions = DragDropOptions;
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
        DragDropOptions.createClipsInTrackView = 0;
        CurrentSeq->SetPPQ(120);
    }
    void TearDown() override
    {
        SetKeys(false, false, false);
        DragDropOptions = m_oldOptions;
        TrackViewFixture::TearDown();
    }

    // A clip of notes on track number (made when missing): one note of
    // length dur at each time.
    static CStream* AddClip(int number, const std::vector<long>& times, int dur = 100, int key = 60)
    {
        CTrack* track = nullptr;
        if (!CurrentSeq->GetTracks()->Lookup(number, &track))
            track = CTrack::Create(CurrentSeq, number);
        CStream* clip = CStream::Create(track, static_cast<int>(times.size()), CStream::RecordInTrack);
        for (long t : times)
        {
            CEvent note(CEvent::Note);
            note.SetKey(key);
            note.SetVel(100);
            note.SetTime(t);
            note.SetDur(static_cast<uint16_t>(dur));
            clip->Append(note);
        }
        return clip;
    }

    // Opens the view on the song, maximised, at zoom 10 and the grid on
    // whole measures.
    CTrackView* Open()
    {
        CTrackView* view = OpenView();
        if (!view)
            return nullptr;
        ::SendMessageA(MdiClientWindow, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
        UpdateAllViews(nullptr, HINT_SONG_NEW, 0);
        view->m_nZoomTime = 10;
        view->m_tLeft = 0;
        view->m_snap.grid = 480;
        view->m_snap.ppq = 120;
        view->m_snap.on = true;
        Pump();
        return view;
    }

    // Key state as GetKeyState reads it (Alt for the press, Ctrl for the
    // hold timer).
    static void SetKeys(bool ctrl, bool shift, bool alt)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    static WPARAM Flags(bool ctrl, bool shift) { return (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0); }

    static void Press(CTrackView* v, int x, int y, WPARAM flags = 0)
    {
        ::SendMessageA(v->m_hwndClips, WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(x, y));
    }
    static void Move(CTrackView* v, int x, int y, WPARAM flags = 0)
    {
        ::SendMessageA(v->m_hwndClips, WM_MOUSEMOVE, MK_LBUTTON | flags, MAKELPARAM(x, y));
    }
    static void Release(CTrackView* v, int x, int y, WPARAM flags = 0)
    {
        ::SendMessageA(v->m_hwndClips, WM_LBUTTONUP, flags, MAKELPARAM(x, y));
        Pump();
    }
    // The middle of track's row.
    static int RowMiddle(CTrackView* v, int track) { return v->RowTop(track) + v->RowHeight() / 2; }

    // The pane painted whole into a 32-bit bitmap: pixel (x, y) as 0xRRGGBB.
    struct Picture
    {
        int width = 0, height = 0;
        std::vector<uint32_t> bits;
        uint32_t At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    };
    static Picture Paint(CTrackView* v, const std::function<void(HDC)>& after = nullptr)
    {
        Picture picture;
        RECT client = {};
        ::GetClientRect(v->m_hwndClips, &client);
        picture.width = client.right;
        picture.height = client.bottom;
        picture.bits = vlwtest::PaintedPixels(picture.width, picture.height, [&](HDC dc) {
            v->PaintClipsOn(dc, client, true);
            if (after)
                after(dc);
        });
        return picture;
    }

    DragDropOptionValues m_oldOptions;
};
