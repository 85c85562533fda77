// The event list view in the program's frame: the tracks it opens on and
// its title, its stored record, closing and rebuilding on clip hints, the
// cell edits by key with their undo steps, insertion, deletion and the kind
// dialog, and a picture of the view.
#include "src32/wnx/views/tests/eventlist/EventListFixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/effects/patch/PatchChangeDialog.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/tests/InPlaceEditorFeed.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/track/TrackNumbering.h"
#include "src32/wnx/views/track/TrackViewIds.h"
#include "tests/support/shots/WindowShot.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "util/files/MemFile.h"

namespace {

class EventListView : public EventListFixture
{
protected:
    // The view's stored record as the shell would write it.
    static std::string SavedRecord(CEventView* view)
    {
        std::string saved;
        WriteThroughGlobalBlock(
            16, [view](CMemFile* file) { return view->SaveState(file); },
            [&saved](unsigned char* data, long length) {
                saved.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
                return 1;
            });
        return saved;
    }
};

// The bank/patch dialog as a test answers it: bank 7, patch 42, method 2;
// or Cancel.
int ChoosePatch(HWND, int, CEvent* patch)
{
    patch->SetBank(7);
    patch->SetPatch(42);
    patch->SetBankSelectMethod(2);
    return 1;
}
int CancelPatch(HWND, int, CEvent*) { return 0; }

struct PatchDialogScope
{
    explicit PatchDialogScope(PatchChangeDialogProc dialog) { SetPatchChangeDialog(dialog); }
    ~PatchDialogScope() { SetPatchChangeDialog(nullptr); }
};

TEST_F(EventListView, OpensOnTheCurrentTrackAndTheSelectedTracks)
{
    for (int t = 0; t < 5; ++t)
        AddTrack(t, {{60 + t, 0}, {62 + t, 480}});
    ASSERT_TRUE(OpenView());
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    for (int t = 0; t < 3; ++t)
        selection->SelectTrack(t, 1);

    CEventView* several = OpenEventList(4);
    ASSERT_NE(nullptr, several);
    EXPECT_EQ(4, several->m_tracks.GetCount());
    EXPECT_EQ(8, several->m_events.GetLength());
    EXPECT_NE(std::string::npos, Title(several).find("multiple tracks")) << Title(several);

    selection->SelectNone();
    CEventView* one = OpenEventList(3);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(several, one);
    ASSERT_EQ(1, one->m_tracks.GetCount());
    EXPECT_EQ(Track(3), one->m_tracks.GetAt(0));
    EXPECT_NE(std::string::npos, Title(one).find("Track 4")) << Title(one);
    EXPECT_EQ(std::string::npos, Title(one).find("multiple")) << Title(one);
}

TEST_F(EventListView, TheStoredRecordHoldsThePlacementAndTheTrackNumbers)
{
    for (int t = 0; t < 5; ++t)
        AddTrack(t, {{60, 0}});
    ASSERT_TRUE(OpenView());
    for (int t : {0, 2, 3})
        GetAppSelection()->SelectTrack(t, 1);
    CEventView* view = OpenEventList(4);
    ASSERT_NE(nullptr, view);

    const std::string saved = SavedRecord(view);
    ASSERT_EQ(48u + 4 * 4, saved.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(saved.data());
    int32_t words[5] = {};
    std::memcpy(words, bytes + 44, sizeof words);
    uint32_t placementLength = 0;
    std::memcpy(&placementLength, bytes, sizeof placementLength);
    EXPECT_EQ(44u, placementLength);
    EXPECT_EQ(4, words[0]);
    EXPECT_EQ(0, words[1]);
    EXPECT_EQ(2, words[2]);
    EXPECT_EQ(3, words[3]);
    EXPECT_EQ(4, words[4]);

    GetAppSelection()->SelectNone();
    CEventView* other = OpenEventList(1);
    ASSERT_NE(nullptr, other);
    ASSERT_EQ(1, other->m_tracks.GetCount());
    GUID guid = {};
    GetEventViewFactory().GetClassGuid(&guid);

    auto load = [&](const std::string& record, long length, int fromLayout) {
        return ReadThroughGlobalBlock(reinterpret_cast<const unsigned char*>(record.data()),
                                      static_cast<long>(record.size()), [&](CMemFile* file) {
                                          return other->LoadState(file, &guid, length, fromLayout);
                                      });
    };
    // A wrong length is refused before anything changes.
    EXPECT_EQ(0, load(saved, 48 + 4 * 3, 0));
    EXPECT_EQ(1, other->m_tracks.GetCount());
    // A record cut short in its header is refused too.
    EXPECT_EQ(0, load(saved.substr(0, 40), 40, 0));
    EXPECT_EQ(1, other->m_tracks.GetCount());

    // From a layout the record restores the placement only.
    EXPECT_EQ(1, load(saved, 64, 1));
    EXPECT_EQ(1, other->m_tracks.GetCount());

    // From the song's window data it brings the tracks too.
    EXPECT_EQ(1, load(saved, 64, 0));
    ASSERT_EQ(4, other->m_tracks.GetCount());
    EXPECT_EQ(Track(0), other->m_tracks.GetAt(0));
    EXPECT_EQ(Track(4), other->m_tracks.GetAt(3));
    EXPECT_EQ(4, other->m_events.GetLength());
    EXPECT_NE(std::string::npos, Title(other).find("multiple tracks")) << Title(other);

    // A record of no tracks keeps the view's own.
    std::string none = saved.substr(0, 48);
    std::memset(&none[44], 0, 4);
    EXPECT_EQ(1, load(none, 48, 0));
    EXPECT_EQ(4, other->m_tracks.GetCount());
}

TEST_F(EventListView, RemovingTheOnlyClipOfATrackClosesItsList)
{
    AddTrack(1, {{60, 0}, {62, 480}});
    CTrack* two = AddTrack(2, {{64, 0}});
    CStream* second = CStream::Create(two, 1, CStream::RecordInTrack);
    second->Append(Note(65, 960));

    CEventView* single = OpenEventList(1);
    ASSERT_NE(nullptr, single);
    HWND singleWindow = single->GetHwnd();
    CEventView* twoClips = OpenEventList(2);
    ASSERT_NE(nullptr, twoClips);
    HWND twoWindow = twoClips->GetHwnd();
    ASSERT_EQ(2, twoClips->m_events.GetLength());

    UpdateAllViews(nullptr, HINT_STREAM_REMOVING, reinterpret_cast<LPARAM>(Clip(1)));
    Pump();
    EXPECT_FALSE(::IsWindow(singleWindow));
    ASSERT_TRUE(::IsWindow(twoWindow));

    // One of two clips leaves: the list of its track is rebuilt.
    UpdateAllViews(nullptr, HINT_STREAM_REMOVING, reinterpret_cast<LPARAM>(second));
    CStream::Destroy(second);
    Pump();
    ASSERT_TRUE(::IsWindow(twoWindow));
    EXPECT_EQ(1, twoClips->m_events.GetLength());
}

TEST_F(EventListView, PlusOnANoteKeyStepsASemitoneAndOneUndoRevertsIt)
{
    AddTrack(0, {{60, 0}, {67, 480}});
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    Cursor(view, 0, kEventColumnValue1);
    const int steps = GetUndoActionCount();
    Key(view, VK_ADD);
    EXPECT_EQ(61, Clip(0)->GetAt(0).GetKey());
    EXPECT_EQ(steps + 1, GetUndoActionCount());
    EXPECT_EQ(0, view->m_nCurRow);
    ASSERT_TRUE(UndoOneStep());
    Pump();
    EXPECT_EQ(60, Clip(0)->GetAt(0).GetKey());
    EXPECT_EQ(2, view->m_events.GetLength());
}

TEST_F(EventListView, EditingTheTimeOfAnEventAmongEqualTimesKeepsTheCursorOnIt)
{
    AddTrack(0, {{60, 480}, {62, 480}, {64, 480}});
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);

    // The third of three: a tick later it stays third, and Now following
    // does not move the cursor back to the first.
    Cursor(view, 2, kEventColumnMbt);
    Key(view, VK_ADD);
    EXPECT_EQ(481, CurrentSeq->GetNow());
    ::SendMessageA(view->m_hwndPane, WM_UPDATEHINT, HINT_NOW, 481);
    EXPECT_EQ(2, view->m_nCurRow);
    EXPECT_EQ(64, view->m_events.GetAt(view->m_nCurRow).GetKey());
    EXPECT_EQ(481, view->m_events.GetAt(view->m_nCurRow).GetTime());

    // The first of them set to a later time moves, and the cursor with it.
    Cursor(view, 0, kEventColumnMbt);
    Key(view, VK_ADD);
    Key(view, VK_ADD);
    EXPECT_EQ(2, view->m_nCurRow);
    EXPECT_EQ(60, view->m_events.GetAt(2).GetKey());
    EXPECT_EQ(482, view->m_events.GetAt(2).GetTime());
}

TEST_F(EventListView, PlusInTheTrackColumnOfTheLastTrackWrapsToTheFirst)
{
    AddTrack(1, {{60, 0}});
    AddTrack(3, {{70, 480}});
    ASSERT_TRUE(OpenView());
    GetAppSelection()->SelectTrack(1, 1);
    CEventView* view = OpenEventList(3);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(2, view->m_tracks.GetCount());
    Cursor(view, 1, kEventColumnTrack);
    Key(view, VK_ADD);
    EXPECT_EQ(0, Clip(3)->GetLength());
    ASSERT_EQ(2, Clip(1)->GetLength());
    EXPECT_EQ(70, Clip(1)->GetAt(1).GetKey());
    EXPECT_EQ(480, Clip(1)->GetAt(1).GetTime());
}

TEST_F(EventListView, TheTrackColumnOfAOneTrackListRefusesWithAMessage)
{
    AddTrack(1, {{60, 0}});
    CEventView* view = OpenEventList(1);
    ASSERT_NE(nullptr, view);
    Cursor(view, 0, kEventColumnTrack);
    Key(view, VK_ADD);
    EXPECT_TRUE(Shown(IDS_EV_ONE_TRACK));
    EXPECT_EQ(1, Clip(1)->GetLength());
}

TEST_F(EventListView, InsertOnAnEmptyListMakesAQuarterNoteAtNow)
{
    CTrack* track = CTrack::Create(CurrentSeq, 2);
    CStream::Create(track, 1, CStream::RecordInTrack);
    CurrentSeq->SetNow(960);
    CEventView* view = OpenEventList(2);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(0, view->m_events.GetLength());
    Key(view, VK_INSERT);
    ASSERT_EQ(1, Clip(2)->GetLength());
    const CEvent note = Clip(2)->GetAt(0);
    EXPECT_EQ(CEvent::Note, note.GetType());
    EXPECT_EQ(0, note.GetMidiChan());
    EXPECT_EQ(60, note.GetKey());
    EXPECT_EQ(100, note.GetVel());
    EXPECT_EQ(480, note.GetDur());
    EXPECT_EQ(960, note.GetTime());
    EXPECT_EQ(1, view->m_events.GetLength());

    // On the end row the last event is copied to Now.
    CurrentSeq->SetNow(1920);
    Cursor(view, 1, kEventColumnKind);
    Key(view, VK_INSERT);
    ASSERT_EQ(2, Clip(2)->GetLength());
    EXPECT_EQ(1920, Clip(2)->GetAt(1).GetTime());
    EXPECT_EQ(60, Clip(2)->GetAt(1).GetKey());
}

TEST_F(EventListView, InsertWithEveryTrackPickedAwayChangesNothing)
{
    AddTrack(0, {{60, 0}});
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    view->m_tracks.RemoveAll();
    view->Rebuild();
    const int events = SongEventCount(), steps = GetUndoActionCount();
    Key(view, VK_INSERT);
    EXPECT_EQ(events, SongEventCount());
    EXPECT_EQ(steps, GetUndoActionCount());
    CSet<CTrack*> tracks;
    EXPECT_EQ(0, view->CollectTracks(0, &tracks));
    EXPECT_EQ(0, tracks.GetCount());
}

TEST_F(EventListView, DeletingTheLastEventLeavesTheCursorOnTheEndRow)
{
    AddTrack(0, {{60, 0}, {62, 480}});
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    Cursor(view, 1, kEventColumnKind);
    Key(view, VK_DELETE);
    EXPECT_EQ(1, Clip(0)->GetLength());
    EXPECT_EQ(1, view->m_events.GetLength());
    EXPECT_EQ(1, view->m_nCurRow);
    // The end row has nothing to delete.
    const int steps = GetUndoActionCount();
    Key(view, VK_DELETE);
    EXPECT_EQ(1, Clip(0)->GetLength());
    EXPECT_EQ(steps, GetUndoActionCount());
}

TEST_F(EventListView, TypingADigitOnAVelocityOpensTheEditorWithIt)
{
    AddTrack(0, {{60, 0}});
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    Cursor(view, 0, kEventColumnValue2);
    InPlaceEditorFeed feed({{WM_CHAR, '5'}, {WM_KEYDOWN, VK_RETURN}});
    Char(view, '4');
    EXPECT_EQ(45, Clip(0)->GetAt(0).GetVel());
    // A character in the kind column is refused.
    Cursor(view, 0, kEventColumnKind);
    const int steps = GetUndoActionCount();
    Char(view, '7');
    EXPECT_EQ(steps, GetUndoActionCount());
}

struct KindChange
{
    CEvent before;
    int radio;
    int kind;
};

TEST_F(EventListView, TheKindDialogChangesTheKindAsOneUndoStep)
{
    CTrack* track = CTrack::Create(CurrentSeq, 0);
    CStream* clip = CStream::Create(track, 2, CStream::RecordInTrack);
    CEvent note = Note(64, 0);
    note.SetMidiChan(5);
    clip->Append(note);
    clip->Append(CEvent(CEvent::Text, "Coda"));
    clip->GetRefAt(1, nullptr).SetTime(480);
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(2, view->m_events.GetLength());

    // Note to key aftertouch: channel, time and data bytes stay.
    Cursor(view, 0, kEventColumnKind);
    {
        DialogScript script({{"Kind of Event", [](HWND dialog) {
                                  ::CheckRadioButton(dialog, 900, 917, 901);
                                  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
        Char(view, '\r');
        EXPECT_EQ(1u, script.Done());
    }
    const CEvent after = Clip(0)->GetAt(0);
    EXPECT_EQ(CEvent::KeyAft, after.GetType());
    EXPECT_EQ(5, after.GetMidiChan());
    EXPECT_EQ(0, after.GetTime());
    EXPECT_EQ(note.GetPatch(), after.GetPatch());
    EXPECT_EQ(note.GetBankSelectMethod(), after.GetBankSelectMethod());
    EXPECT_EQ(note.GetDur(), after.GetDur());

    // Text to controller: the controller's defaults on the first channel.
    Cursor(view, 1, kEventColumnKind);
    {
        DialogScript script({{"Kind of Event", [](HWND dialog) {
                                  ::CheckRadioButton(dialog, 900, 917, 902);
                                  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
        Char(view, '\r');
        EXPECT_EQ(1u, script.Done());
    }
    const CEvent control = Clip(0)->GetAt(1);
    EXPECT_EQ(CEvent::Control, control.GetType());
    EXPECT_EQ(0, control.GetMidiChan());
    EXPECT_EQ(1, control.GetCtrlNum());
    EXPECT_EQ(0, control.GetCtrlVal());
    EXPECT_EQ(480, control.GetTime());

    // Cancel and the same kind change nothing.
    const int steps = GetUndoActionCount();
    {
        DialogScript script({{"Kind of Event", [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDOK, 0); }}});
        Char(view, '\r');
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ(steps, GetUndoActionCount());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(CEvent::Text, Clip(0)->GetAt(1).GetType());
    EXPECT_STREQ("Coda", Clip(0)->GetAt(1).GetText());
}

TEST_F(EventListView, APictureOfTheListShowsItsColumns)
{
    CTrack* track = AddTrack(0, {{60, 0}, {64, 480}, {67, 960}});
    CStream* clip = Clip(0);
    CEvent wheel(CEvent::Wheel);
    wheel.SetTime(1200);
    clip->Append(wheel);
    clip->Append(CEvent(CEvent::Lyric, "la\nla"));
    clip->GetRefAt(4, nullptr).SetTime(1440);
    track->SetName("Melody");
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    ::ShowWindow(view->GetHwnd(), SW_MAXIMIZE);
    GetAppSelection()->SelectEvent(clip, 1);
    Cursor(view, 2, kEventColumnValue1);
    ::InvalidateRect(view->m_hwndPane, nullptr, TRUE);
    Pump();
    ::UpdateWindow(view->m_hwndPane);
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"eventlist-view").empty());
    // Wide enough for every column: no horizontal bar.
    EXPECT_FALSE(::IsWindowVisible(view->m_hwndHScroll));
    EXPECT_EQ(0, view->m_nFirstCol);
}

} // namespace

namespace {

TEST_F(EventListView, EnterOnAPatchChangesValuesRunsTheBankPatchDialogAsOneUndoStep)
{
    CTrack* track = CTrack::Create(CurrentSeq, 0);
    CStream* clip = CStream::Create(track, 2, CStream::RecordInTrack);
    clip->Append(CEvent(CEvent::Patch, 2, 3));
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    for (int column : {kEventColumnValue1, kEventColumnValue2, kEventColumnValue3})
    {
        SCOPED_TRACE(column);
        Clip(0)->GetRefAt(0, nullptr).SetBank(2);
        Clip(0)->GetRefAt(0, nullptr).SetPatch(3);
        Cursor(view, 0, column);
        const int steps = GetUndoPosition();
        {
            PatchDialogScope cancelled(CancelPatch);
            Char(view, '\r');
        }
        EXPECT_EQ(steps, GetUndoPosition());
        EXPECT_EQ(3, Clip(0)->GetAt(0).GetPatch());
        {
            PatchDialogScope chosen(ChoosePatch);
            Char(view, '\r');
        }
        EXPECT_EQ(7, Clip(0)->GetAt(0).GetBank());
        EXPECT_EQ(42, Clip(0)->GetAt(0).GetPatch());
        EXPECT_EQ(2, Clip(0)->GetAt(0).GetBankSelectMethod());
        EXPECT_EQ(steps + 1, GetUndoPosition());
        ASSERT_TRUE(UndoOneStep());
        Pump();
        EXPECT_EQ(2, Clip(0)->GetAt(0).GetBank());
        EXPECT_EQ(3, Clip(0)->GetAt(0).GetPatch());
    }
}

} // namespace

namespace {

// The list follows its tracks when they are moved to other numbers: the
// title names the new number, and removing the track under its new number
// closes the list, which would otherwise go on showing (and editing) a
// track that has left the song.
TEST_F(EventListView, AMovedTrackIsFollowedToItsNewNumberAndItsRemovalClosesTheList)
{
    AddTrack(2, {{60, 0}, {62, 480}});
    AddTrack(4, {{64, 240}});
    CEventView* view = OpenEventList(2);
    ASSERT_NE(nullptr, view);
    const HWND list = view->GetHwnd();
    ASSERT_NE(std::string::npos, Title(view).find("Track 3"));

    // The track view's row drag of track 2 onto row 5: 3 to 5 move down.
    ASSERT_TRUE(MoveTrackTo(2, 5));
    Pump();
    ASSERT_TRUE(::IsWindow(list));
    EXPECT_NE(std::string::npos, Title(view).find("Track 6")) << Title(view);
    EXPECT_EQ(2, view->m_events.GetLength());
    // The stored record names the track by its new number.
    const std::string saved = SavedRecord(view);
    ASSERT_EQ(48u + 4, saved.size());
    int32_t number = -1;
    std::memcpy(&number, saved.data() + 48, sizeof number);
    EXPECT_EQ(5, number);

    // Delete Track on track 6 (number 5) removes it: the list closes.
    SetTrackViewCurrentTrack(5);
    ::SendMessageA(TheTrackView->GetHwnd(), WM_COMMAND, MAKEWPARAM(CMD_TV_DELETE_TRACK, 0), 0);
    Pump();
    EXPECT_EQ(nullptr, Track(5)) << "nothing moved into the freed number";
    EXPECT_FALSE(::IsWindow(list));
}

} // namespace

namespace {

// The longest system-exclusive message an event holds (255 bytes, which
// fill the in-place editor's buffer after its length byte; longer ones are
// kept as several events) goes through the editor whole: a byte changed in
// the editor's text is written back with every other byte, as one step.
TEST_F(EventListView, TheLongestSystemExclusiveMessageGoesThroughTheEditorWhole)
{
    CTrack* track = CTrack::Create(CurrentSeq, 0);
    CStream* clip = CStream::Create(track, 1, CStream::RecordInTrack);
    std::vector<unsigned char> message(CEvent::MaxSysxLength);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<unsigned char>(i & 0x7F);
    message.front() = 0xF0;
    message.back() = 0xF7;
    CEvent sysx(CEvent::SysxData);
    ASSERT_TRUE(sysx.SetSysxData(message.data(), static_cast<int>(message.size())));
    clip->Append(sysx);
    CEventView* view = OpenEventList(0);
    ASSERT_NE(nullptr, view);
    ClearUndoHistory();
    // "F0 00 01 ...": the second byte's two digits become 7F.
    InPlaceEditorFeed feed({{WM_KEYDOWN, VK_HOME},
                            {WM_KEYDOWN, VK_RIGHT},
                            {WM_KEYDOWN, VK_RIGHT},
                            {WM_KEYDOWN, VK_RIGHT},
                            {WM_KEYDOWN, VK_DELETE},
                            {WM_KEYDOWN, VK_DELETE},
                            {WM_CHAR, '7'},
                            {WM_CHAR, 'F'},
                            {WM_KEYDOWN, VK_RETURN}});
    Cursor(view, 0, kEventColumnValue1);
    Char(view, '\r');
    EXPECT_TRUE(feed.Fed()) << "the editor opened on the message";
    EXPECT_EQ(1, GetUndoActionCount());
    message[1] = 0x7F;
    const CEvent after = clip->GetAt(0);
    ASSERT_EQ(CEvent::SysxData, after.GetType());
    ASSERT_EQ(CEvent::MaxSysxLength, after.GetSysxDataLength());
    EXPECT_EQ(0, std::memcmp(message.data(), after.GetSysxData(), message.size()));
}

} // namespace
